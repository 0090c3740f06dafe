// The merge rule, the failure location at the cursor and at end of input, and the parse entry.
#include <gtest/gtest.h>

#include "kolva-parser/src/error.hpp"
#include "kolva-parser/src/parser/mod.hpp"
#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes.hpp"
#include "kolva-syntax/src/iter.hpp"
#include "tests/parser/token_list.hpp"

namespace kolva_parser {
namespace {

using testing::id;
using testing::kw;
using testing::spanned;
using testing::token_list;

const kolva_syntax::Span kAt3{"top.sv", {30, 31}};
const kolva_syntax::Span kAt5{"top.sv", {50, 51}};

VerboseError at(const kolva_syntax::Span& span, std::string_view label) {
  return VerboseError{id("x"), {Expectation::of_label(label)}, span};
}
VerboseError at_end(std::string_view label) { return VerboseError{std::nullopt, {Expectation::of_label(label)}, {}}; }

std::vector<std::string_view> labels(const VerboseError& e) {
  std::vector<std::string_view> out;
  for (const Expectation& x : e.expected) out.push_back(x.label);
  return out;
}

struct MergeCase {
  const char* name;
  VerboseError a;
  VerboseError b;
  std::vector<std::string_view> expected;
  bool at_end;
};

class Merge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(Merge, KeepsTheFurthestAndJoinsEqualPositions) {
  const MergeCase& c = GetParam();
  const VerboseError merged = VerboseError::or_(c.a, c.b);
  EXPECT_EQ(labels(merged), c.expected);
  EXPECT_EQ(!merged.found.has_value(), c.at_end);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Merge,
    ::testing::Values(MergeCase{"later_wins_whatever_the_order", at(kAt3, "a"), at(kAt5, "b"), {"b"}, false},
                      MergeCase{"earlier_loses", at(kAt5, "a"), at(kAt3, "b"), {"a"}, false},
                      MergeCase{"same_token_joins_in_order", at(kAt3, "a"), at(kAt3, "b"), {"a", "b"}, false},
                      MergeCase{"end_of_input_beats_a_token", at(kAt5, "a"), at_end("b"), {"b"}, true},
                      MergeCase{"end_of_input_is_kept", at_end("a"), at(kAt5, "b"), {"a"}, true},
                      MergeCase{"two_ends_join", at_end("a"), at_end("b"), {"a", "b"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Merge, DuplicatesAreKept) {
  VerboseError a = at(kAt3, "semicolon");
  a.or_in_place(at(kAt3, "semicolon"));
  EXPECT_EQ(labels(a), (std::vector<std::string_view>{"semicolon", "semicolon"}));
}

TEST(Merge, IncludedTextLiesAtItsIncludeDirective) {
  // A token at offset 200 of a file included at offset 40 lies before a top-level token at 50.
  const kolva_syntax::Span directive{"top.sv", {40, 48}};
  const kolva_syntax::Span included{"inc.sv", {200, 201}, nullptr, &directive};
  const VerboseError merged = VerboseError::or_(at(included, "a"), at(kAt5, "b"));
  EXPECT_EQ(labels(merged), (std::vector<std::string_view>{"b"}));
}

TEST(FromInput, NamesTheTokenAtTheCursor) {
  kolva_syntax::Arena arena;
  const auto tokens = token_list({id("a"), kw(TokenKind::SColon)});
  ParserInput in(tokens, arena);
  in.advance();
  const VerboseError e = VerboseError::from_input(in);
  ASSERT_TRUE(e.found.has_value());
  EXPECT_EQ(e.found->kind, TokenKind::SColon);
  EXPECT_EQ(e.span.bytes.start, 10u);
  EXPECT_TRUE(e.expected.empty());
}

TEST(FromInput, EndOfInputIsAnEmptyRangeAfterTheLastToken) {
  kolva_syntax::Arena arena;
  const auto tokens = token_list({id("a"), kw(TokenKind::SColon)});
  ParserInput in(tokens, arena);
  in.advance();
  in.advance();
  const VerboseError e = VerboseError::from_input(in);
  EXPECT_FALSE(e.found.has_value());
  EXPECT_EQ(e.span.file, "top.sv");
  EXPECT_EQ(e.span.bytes.start, 11u);
  EXPECT_EQ(e.span.bytes.end, 11u);
}

TEST(FromInput, EndOfInputAfterAnIncludedFileNamesTheTopLevelFile) {
  kolva_syntax::Arena arena;
  const kolva_syntax::Span directive{"top.sv", {40, 48}};
  const std::vector<SpannedToken> tokens{spanned(id("a"), {"inc.sv", {3, 4}, nullptr, &directive})};
  ParserInput in(tokens, arena);
  in.advance();
  const VerboseError e = VerboseError::from_input(in);
  EXPECT_EQ(e.span.file, "top.sv");
  EXPECT_EQ(e.span.bytes.start, 48u);
  EXPECT_EQ(e.span.included_from, nullptr);
}

TEST(FromInput, EmptyListGivesTheEmptySpan) {
  kolva_syntax::Arena arena;
  ParserInput in({}, arena);
  const VerboseError e = VerboseError::from_input(in);
  EXPECT_TRUE(e.span.file.empty());
}

TEST(Parse, EmptyInputIsAnEmptySourceText) {
  kolva_syntax::Arena arena;
  const ParseOutcome outcome = parse({}, arena);
  ASSERT_NE(outcome.source_text, nullptr);
  const kolva_syntax::Node root(outcome.source_text);
  EXPECT_STREQ(root.name(), "SourceText");
  EXPECT_TRUE(root.children().empty());
  EXPECT_TRUE(root.span().file.empty());
}

TEST(Parse, FailureNamesTheFirstTokenThatCannotBeParsed) {
  kolva_syntax::Arena arena;
  const auto tokens = token_list({kw(TokenKind::Endmodule)});
  const ParseOutcome outcome = parse(tokens, arena);
  EXPECT_EQ(outcome.source_text, nullptr);
  ASSERT_TRUE(outcome.error.found.has_value());
  EXPECT_EQ(outcome.error.found->kind, TokenKind::Endmodule);
  EXPECT_EQ(outcome.error.span.bytes.start, 0u);
}

}  // namespace
}  // namespace kolva_parser
