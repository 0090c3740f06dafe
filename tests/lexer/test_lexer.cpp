// What Python cannot reach of the lexer: the messages of unterminated literals, the include
// parent on every span, token equality, and bytes that are not UTF-8.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kolva-parser/src/lexer/lexer.hpp"

namespace kolva_parser {
namespace {

using namespace std::literals;

struct Step {
  LexResult::Kind kind;
  TokenKind token;
  std::string message;
  size_t start, end;
};

// Lexes from a heap buffer of exactly the text's size, so that a read past the end is caught by
// the sanitizers.
std::vector<Step> steps(std::string_view text) {
  std::vector<char> buffer(text.begin(), text.end());
  kolva_syntax::SpanPlaces places;
  Lexer lexer(std::string_view(buffer.data(), buffer.size()), places, places.place("t.sv", nullptr, nullptr));
  std::vector<Step> out;
  for (;;) {
    const LexResult r = lexer.lex();
    if (r.kind == LexResult::Kind::End) break;
    out.push_back(Step{r.kind, r.token.kind, std::string(r.message), lexer.token_start(), lexer.token_end()});
  }
  return out;
}

struct MessageCase {
  const char* text;
  const char* message;
  size_t end;
};

class UnterminatedMessage : public testing::TestWithParam<MessageCase> {};

TEST_P(UnterminatedMessage, NamesTheKind) {
  const auto [text, message, end] = GetParam();
  const std::vector<Step> s = steps(text);
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s[0].kind, LexResult::Kind::Error);
  EXPECT_EQ(s[0].message, message);
  EXPECT_EQ(s[0].start, 0u);
  EXPECT_EQ(s[0].end, end);
}

INSTANTIATE_TEST_SUITE_P(
    Lexer, UnterminatedMessage,
    testing::Values(MessageCase{"/* a", "Unterminated block comment", 4},
                    MessageCase{"\"a\n", "Unterminated string literal", 2},
                    MessageCase{"\"a\\\t\"", "Unterminated string literal", 2},
                    MessageCase{"\"\"\"a\\\n", "Unterminated multiline string literal", 4},
                    MessageCase{"`\"a", "Unterminated preprocessor string literal", 3},
                    MessageCase{"`\"\"\"a\r", "Unterminated preprocessor multiline string literal", 5}));

TEST(Lexer, UnmatchedInputHasNoMessage) {
  for (const char* text : {"\x01", "`", "`\\ ", "\xC3\xA9"}) {
    const std::vector<Step> s = steps(text);
    ASSERT_FALSE(s.empty()) << text;
    EXPECT_EQ(s[0].kind, LexResult::Kind::Error);
    EXPECT_EQ(s[0].message, "");
  }
}

TEST(Lexer, SpansNameTheFileAndTheIncludeParent) {
  const kolva_syntax::Span directive{"top.sv", {4, 12}, nullptr, nullptr};
  const std::string file = "inc.svh";
  const kolva_syntax::SpanPlace place{file, nullptr, &directive};
  kolva_syntax::SpanPlaces places;
  Lexer lexer("a /**/", places, &place);
  SpannedToken t;
  ASSERT_TRUE(lexer.next(t));
  EXPECT_EQ(t.token(), (Token{TokenKind::SimpleIdentifier, "a"}));
  EXPECT_EQ(t.span.place, &place);
  const kolva_syntax::Span span = t.span;
  EXPECT_EQ(span.file.data(), file.data());
  EXPECT_EQ(span.included_from, &directive);
  EXPECT_EQ(span.expanded_from, nullptr);
  ASSERT_TRUE(lexer.next(t));
  EXPECT_EQ(t.kind(), TokenKind::BlockComment);
  EXPECT_EQ(t.span.bytes().start, 2u);
  EXPECT_EQ(t.span.bytes().end, 6u);
  EXPECT_FALSE(lexer.next(t));
  EXPECT_FALSE(lexer.next(t));
}

TEST(Lexer, ErrorsBecomeErrorTokensWithoutText) {
  const kolva_syntax::SpanPlace place{"t.sv"};
  const kolva_syntax::TokenSpan span{&place, 0, 3};
  kolva_syntax::SpanPlaces places;
  const SpannedToken t =
      map_lex_result(LexResult{LexResult::Kind::Error, Token{}, "Unterminated string literal"}, span, places);
  EXPECT_EQ(t.kind(), TokenKind::Error);
  EXPECT_TRUE(t.text().empty());
  EXPECT_EQ(t.span.bytes().end, 3u);
}

TEST(Lexer, TextsAreViewsIntoTheSource) {
  const std::string source = "`WIDTH \"s\"";
  kolva_syntax::SpanPlaces places;
  Lexer lexer(source, places, nullptr);
  SpannedToken t;
  ASSERT_TRUE(lexer.next(t));
  EXPECT_EQ(t.text().data(), source.data() + 1);
  ASSERT_TRUE(lexer.next(t));
  EXPECT_EQ(t.text().data(), source.data() + 8);
}

TEST(Lexer, BytesThatAreNotUtf8AreErrorsWithinTheText) {
  // A stray continuation byte, a lead byte cut short by the end, and one cut short by ASCII.
  const std::vector<Step> s = steps("\x80" "a\xE2\x80" "b\xF0" "c\xE2");
  std::vector<std::pair<size_t, size_t>> ranges;
  for (const Step& step : s) ranges.push_back({step.start, step.end});
  EXPECT_EQ(ranges, (std::vector<std::pair<size_t, size_t>>{{0, 1}, {1, 2}, {2, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}}));
  EXPECT_EQ(s[3].token, TokenKind::SimpleIdentifier);
}

struct Scanned {
  TokenKind kind;
  const char* text;
  size_t size;
  uint32_t start, end;
  bool touches_number;
  bool operator==(const Scanned&) const = default;
};

Scanned scanned(const SpannedToken& t) {
  return Scanned{t.kind(), t.text().data(), t.text().size(), t.span.start, t.span.end, t.touches_number()};
}

// The tokens of a heap buffer of exactly the text's size, taken in runs of `run` (0: one at a time
// by next).
std::vector<Scanned> scanned_in_runs(const std::vector<char>& buffer, size_t run) {
  kolva_syntax::SpanPlaces places;
  Lexer lexer(std::string_view(buffer.data(), buffer.size()), places, nullptr);
  std::vector<Scanned> out;
  if (run == 0) {
    for (SpannedToken t; lexer.next(t);) out.push_back(scanned(t));
    return out;
  }
  std::vector<SpannedToken> taken(run);
  for (size_t count; (count = lexer.next_run(taken.data(), run)) != 0;) {
    for (size_t i = 0; i < count; ++i) out.push_back(scanned(taken[i]));
    if (count < run) {
      EXPECT_EQ(lexer.next_run(taken.data(), run), 0u) << "a short run comes only at the end";
      break;
    }
  }
  return out;
}

class RunOfTokens : public testing::TestWithParam<std::string_view> {};

// Every kind of token start, and each construct the text may end in.
TEST_P(RunOfTokens, GivesWhatNextGivesWhateverTheRunLength) {
  const std::string_view text = GetParam();
  const std::vector<char> buffer(text.begin(), text.end());
  const std::vector<Scanned> one_at_a_time = scanned_in_runs(buffer, 0);
  for (size_t run : {1, 2, 3, 7, 128}) EXPECT_EQ(scanned_in_runs(buffer, run), one_at_a_time) << "runs of " << run;
}

INSTANTIATE_TEST_SUITE_P(
    Lexer, RunOfTokens,
    testing::Values("\xEF\xBB\xBFmodule m; endmodule"sv, "a"sv, "wire [7:0] w = 8'hff; // c"sv, "1ns 1step x``y ``z"sv,
                    "`define W 4\n`W'b1 \\esc  $display(\"s\");"sv, "always_ff @(posedge clk)\r\n\tq <= #1 d;"sv,
                    "a\0b\xE2\x80\xA8" "c\x80"sv, "x = y /* open"sv, "s = \"open"sv, "`\"\"\"open"sv, "q ::  r"sv,
                    "abcdefghijklmnopq_rstuvwxyz012345678 ab$c_d"sv, ""sv, "   "sv, "a\n"sv, "endmodule"sv,
                    "n_of_a_name_longer_than_the_token_word_holds_0123456789_0123456789_x = 1"sv));

TEST(Tokens, EqualityComparesTextOnlyForTextKinds) {
  const Token one{TokenKind::UnsignedNumber, "1"};
  EXPECT_EQ(one, (Token{TokenKind::UnsignedNumber, "1"}));
  EXPECT_NE(one, (Token{TokenKind::UnsignedNumber, "01"}));
  EXPECT_NE(one, (Token{TokenKind::SimpleIdentifier, "1"}));
  EXPECT_EQ((Token{TokenKind::Module, {}}), (Token{TokenKind::Module, "ignored"}));
  kolva_syntax::SpanPlaces places;
  const SpannedToken spanned{one, {}, places};
  EXPECT_TRUE(spanned == (Token{TokenKind::UnsignedNumber, "1"}));
  EXPECT_FALSE(spanned == (Token{TokenKind::UnsignedNumber, "01"}));
}

// The text's length is packed into 47 bits beside the kind and the mark of a name that touches a
// number: every bit of each reads back, the one never spilling into the other.
TEST(Tokens, TextLengthsKeepAllFortySevenBitsBesideTheMark) {
  const char* text = "abc";
  for (const size_t size : {size_t{0}, size_t{3}, size_t{UINT32_MAX}, size_t{UINT32_MAX} + 1, (size_t{1} << 47) - 1}) {
    for (const bool touches : {false, true}) {
      const Token token{TokenKind::BlockComment, std::string_view(text, size), touches};
      EXPECT_EQ(token.kind, TokenKind::BlockComment) << size;
      EXPECT_EQ(token.text().data(), text) << size;
      EXPECT_EQ(token.text().size(), size);
      EXPECT_EQ(token.touches_number(), touches) << size;
    }
  }
}

// The mark is no part of a token's value: it travels through every copy, the word of a spanned
// token with a short or a kept long text included, and equality ignores it.
TEST(Tokens, TheMarkOfANameTouchingANumberTravelsAndIsNoPartOfEquality) {
  const std::string long_text(SpannedToken::kLongText + 1, 'n');
  kolva_syntax::SpanPlaces places;
  for (const std::string_view text : {std::string_view("ns"), std::string_view(long_text)}) {
    const Token marked{TokenKind::SimpleIdentifier, text, true};
    const Token plain{TokenKind::SimpleIdentifier, text};
    EXPECT_EQ(marked, plain);
    const SpannedToken spanned{marked, {}, places};
    const SpannedToken moved{spanned, {}};
    for (const SpannedToken& t : {spanned, moved}) {
      EXPECT_TRUE(t.touches_number());
      EXPECT_EQ(t.kind(), TokenKind::SimpleIdentifier);
      EXPECT_EQ(t.text(), text);
      EXPECT_TRUE(t.token().touches_number());
      EXPECT_TRUE(t == plain);
    }
    EXPECT_FALSE((SpannedToken{plain, {}, places}).touches_number());
  }
}

struct TouchCase {
  const char* text;
  std::vector<bool> touches;  // of each simple identifier, in order
};

class NameTouchingANumber : public ::testing::TestWithParam<TouchCase> {};

// A name touches a number where the byte before it ends one: a word would have taken a digit or
// "_" before it, so nothing else ends there.
TEST_P(NameTouchingANumber, IsTheByteBeforeIt) {
  const TouchCase& c = GetParam();
  kolva_syntax::SpanPlaces places;
  Lexer lexer(c.text, places, places.place("t.sv", nullptr, nullptr));
  std::vector<bool> touches;
  for (SpannedToken t; lexer.next(t);) {
    if (t.kind() == TokenKind::SimpleIdentifier) touches.push_back(t.touches_number());
    else EXPECT_FALSE(t.touches_number()) << token_kind_name(t.kind());
  }
  EXPECT_EQ(touches, c.touches) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NameTouchingANumber,
    ::testing::Values(TouchCase{"1ns", {true}}, TouchCase{"1 ns", {false}}, TouchCase{"1.5us", {true}},
                      TouchCase{"1_ns", {true}}, TouchCase{"1\tns", {false}}, TouchCase{"1/**/ns", {false}},
                      TouchCase{"1\nns", {false}}, TouchCase{"ns 2s", {false, true}}, TouchCase{"a1 s", {false, false}},
                      TouchCase{"1step s", {false}}, TouchCase{"1e3s", {true}}, TouchCase{"8'hfs", {false}},
                      TouchCase{"'1s", {true}}, TouchCase{"1module", {}}, TouchCase{"`D ns", {false}},
                      TouchCase{"5`U", {}}));

// A spanned token packs its kind and a short text into one word and keeps a long text in the
// store: the kinds at both ends of the table and the lengths on both sides of the limit read
// back, in the token and in its copy at another span.
TEST(Tokens, SpannedTokensReadBackKindAndText) {
  const std::string text(SpannedToken::kLongText + 1, 'x');
  const kolva_syntax::SpanPlace place{"t.sv"};
  kolva_syntax::SpanPlaces places;
  for (const TokenKind kind : {TokenKind::Error, TokenKind::Newline}) {
    for (const size_t size : {size_t{0}, size_t{1}, SpannedToken::kLongText - 1, SpannedToken::kLongText, text.size()}) {
      const SpannedToken token{Token{kind, std::string_view(text).substr(0, size)}, {&place, 3, 9}, places};
      const SpannedToken moved{token, {}};
      for (const SpannedToken& t : {token, moved}) {
        EXPECT_EQ(t.kind(), kind) << size;
        EXPECT_EQ(t.text().data(), text.data()) << size;
        EXPECT_EQ(t.text().size(), size);
      }
      EXPECT_EQ(token.span.place, &place);
      EXPECT_EQ(token.span.end, 9u);
      EXPECT_EQ(moved.span.place, kolva_syntax::SpanPlace::none());
    }
  }
}

TEST(Tokens, NumbersGroupsAndTexts) {
  EXPECT_EQ(static_cast<int>(TokenKind::Module), 44);
  EXPECT_EQ(static_cast<int>(TokenKind::Soft), 248);
  EXPECT_EQ(static_cast<int>(TokenKind::DirUndefineall), 270);
  EXPECT_EQ(static_cast<int>(TokenKind::Bslash), 351);
  EXPECT_EQ(static_cast<int>(TokenKind::SimpleIdentifier), 388);
  EXPECT_EQ(static_cast<int>(TokenKind::Newline), 396);
  EXPECT_EQ(token_group(TokenKind::Uwire), TokenGroup::Keyword);
  EXPECT_EQ(token_group(TokenKind::DollarInfo), TokenGroup::Special);
  EXPECT_EQ((Token{TokenKind::Comma, {}}).as_str(), "a comma");
  EXPECT_EQ((Token{TokenKind::SimpleIdentifier, "foo"}).as_str(), "<simple identifier>");
  EXPECT_EQ((Token{TokenKind::SimpleIdentifier, "foo"}).display(), "identifier 'foo'");
  EXPECT_EQ((Token{TokenKind::UnsignedNumber, "42"}).display(), "number '42' ");
  EXPECT_EQ((Token{TokenKind::Newline, {}}).display(), "newline");
}

// Within each revision group the keywords stand in byte order of their text.
TEST(Tokens, KeywordsAreSortedWithinTheirRevisionGroups) {
  const std::pair<int, int> groups[] = {{1, 102}, {103, 123}, {124, 124}, {125, 221}, {222, 244}, {245, 248}};
  for (const auto& [first, last] : groups) {
    for (int k = first; k < last; ++k) {
      EXPECT_LT((Token{static_cast<TokenKind>(k), {}}).as_str(), (Token{static_cast<TokenKind>(k + 1), {}}).as_str());
    }
  }
}

}  // namespace
}  // namespace kolva_parser
