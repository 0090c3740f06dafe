// The report builder: expansion labels with their ordinals, the include note, and the texts of the
// parse-error report. The Python layer reaches these only through printed output.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "kolva-parser/src/report.hpp"

namespace kolva_parser {
namespace {

using kolva_syntax::Span;

// One call of get_expansion_string with its expected text. `own` changes the wording only for n =
// 1 among the cases below: true gives the bare "Expanded here", false adds "1st".
struct Step {
  uint64_t n;
  bool own;
  const char* text;
};

class ExpansionString : public ::testing::TestWithParam<Step> {};

TEST_P(ExpansionString, NamesTheStep) { EXPECT_EQ(get_expansion_string(GetParam().n, GetParam().own), GetParam().text); }

// Ordinals follow the last digit except after 11, 12 and 13: 21 gives 21st and 101 gives 101st,
// but 11 and 111 take "th". Zero steps mean the original token, whatever `own` is.
INSTANTIATE_TEST_SUITE_P(Ordinals, ExpansionString,
                         ::testing::Values(Step{0, false, "Original token"}, Step{0, true, "Original token"},
                                           Step{1, true, "Expanded here"}, Step{1, false, "Expanded here 1st"},
                                           Step{2, true, "Expanded here 2nd"}, Step{3, false, "Expanded here 3rd"},
                                           Step{4, false, "Expanded here 4th"}, Step{11, false, "Expanded here 11th"},
                                           Step{12, false, "Expanded here 12th"}, Step{13, true, "Expanded here 13th"},
                                           Step{21, false, "Expanded here 21st"}, Step{22, false, "Expanded here 22nd"},
                                           Step{101, false, "Expanded here 101st"},
                                           Step{111, false, "Expanded here 111th"},
                                           Step{112, false, "Expanded here 112th"}));

// The parts of a label that these tests compare, in a form with equality, so a whole list of
// labels can be checked in one expectation, order included. The end of a range is not part of it.
struct Seen {
  std::string file;
  size_t start;
  std::string message;
  Colour colour;
  int priority;

  bool operator==(const Seen&) const = default;
};

std::vector<Seen> seen(const Report& report) {
  std::vector<Seen> out;
  for (const Label& l : report.labels)
    out.push_back(Seen{l.location.file, l.location.bytes.start, l.message, l.colour, l.priority});
  return out;
}

TEST(WithLabel, APlainSpanGetsOnlyItsMainLabel) {
  const Span parent{"other.sv", {1, 2}};
  const Span span{"top.sv", {4, 9}};
  // The report's own location gets both an expansion and an include parent here, yet neither adds
  // a label or a note. Only the span handed to with_label has its chains followed.
  const Report report = Report(ReportKind::warning(), Span{"top.sv", {3, 5}, &parent, &parent}, "W1", "msg")
                            .with_label(span, ReportKind::advice(), "here");
  EXPECT_EQ(report.location.file, "top.sv");
  EXPECT_EQ(report.location.bytes.start, 3u);
  EXPECT_EQ(report.location.bytes.end, 5u);
  EXPECT_EQ(seen(report), (std::vector<Seen>{{"top.sv", 4, "here", Colour::palette(147), 1}}));
  EXPECT_TRUE(report.notes.empty());
}

TEST(WithLabel, MainLabelTakesTheColourOfItsKind) {
  const Span span{"top.sv", {0, 1}};
  const std::pair<ReportKind, Colour> kinds[] = {{ReportKind::error(), Colour::red()},
                                                 {ReportKind::warning(), Colour::yellow()},
                                                 {ReportKind::advice(), Colour::palette(147)},
                                                 {ReportKind::custom("note", Colour::palette(81)), Colour::palette(81)}};
  for (const auto& [kind, colour] : kinds) {
    // The report stays an error while the label's kind varies, so the colour can only come from
    // the label. back() is the main label, which is added last.
    const Report report = Report(ReportKind::error(), span, "E", "m").with_label(span, kind, "x");
    EXPECT_EQ(report.labels.back().colour, colour);
  }
}

TEST(WithLabel, ExpansionChainLabelsEveryStepInBrightGreen) {
  // The chain is built from its end, because each span stores the address of the next: use, first,
  // second, body.
  const Span body{"defs.svh", {50, 51}};
  const Span second{"defs.svh", {30, 32}, &body};
  const Span first{"defs.svh", {10, 12}, &second};
  const Span use{"top.sv", {100, 104}, &first};
  const Colour green = Colour::bright_green();
  const Report report = Report(ReportKind::error(), use, "E1", "m")
                            .with_label(use, ReportKind::custom("note", Colour::palette(81)), "bad");
  // Three expansions lie between the use and the body, so the count starts at 3rd and falls to the
  // original token. These labels have priority 0 and come first; the main label follows with
  // priority 1 and the colour of its kind, at the same place as the first step.
  EXPECT_EQ(seen(report), (std::vector<Seen>{{"top.sv", 100, "Expanded here 3rd", green, 0},
                                             {"defs.svh", 10, "Expanded here 2nd", green, 0},
                                             {"defs.svh", 30, "Expanded here 1st", green, 0},
                                             {"defs.svh", 50, "Original token", green, 0},
                                             {"top.sv", 100, "bad", Colour::palette(81), 1}}));
}

TEST(WithLabel, SingleExpansionIsExpandedHere) {
  const Span body{"defs.svh", {5, 6}};
  const Span use{"top.sv", {7, 9}, &body};
  const Report report = Report(ReportKind::error(), use, "E1", "m").with_label(use, ReportKind::error(), "bad");
  ASSERT_EQ(report.labels.size(), 3u);
  // With a single step there is nothing to number, so the use carries no ordinal. The three labels
  // are the use, the original token and the main label.
  EXPECT_EQ(report.labels[0].message, "Expanded here");
  EXPECT_EQ(report.labels[1].message, "Original token");
}

// A span included through `depth` files: inc1.svh is the file of the first link.
std::string note_for(size_t depth) {
  std::deque<std::string> names;
  // `parent` points into this container while it grows. A deque keeps its elements in place on
  // push_back; a vector could move them and leave the pointers dangling.
  std::deque<Span> links;
  const Span* parent = nullptr;
  // Counts down so that the farthest file is made first and has no parent. For depth 3 that is
  // inc3, then inc2 pointing to it, then inc1, which becomes the parent of the leaf. With depth 0
  // the loop does not run and the leaf has no include chain.
  for (size_t i = depth; i > 0; --i) {
    names.push_back("inc" + std::to_string(i) + ".svh");
    links.push_back(Span{names.back(), {0, 1}, nullptr, parent});
    parent = &links.back();
  }
  const Span span{"leaf.svh", {0, 1}, nullptr, parent};
  const Report report = Report(ReportKind::error(), span, "E", "m").with_label(span, ReportKind::error(), "x");
  // A report without includes has no note at all, which is returned as an empty string. Otherwise
  // the text is copied out before the report and the links are destroyed.
  return report.notes.empty() ? "" : report.notes.front();
}

TEST(IncludeNote, NamesEachFileNearestFirst) {
  EXPECT_EQ(note_for(0), "");
  EXPECT_EQ(note_for(1), "Included from inc1.svh");
  EXPECT_EQ(note_for(3), "Included from inc1.svh\n╰-Included from inc2.svh\n  ╰-Included from inc3.svh");
  // Seven is the longest chain printed in full. From the third line on, each line is indented two
  // columns more than the one before.
  EXPECT_EQ(note_for(7),
            "Included from inc1.svh\n"
            "╰-Included from inc2.svh\n"
            "  ╰-Included from inc3.svh\n"
            "    ╰-Included from inc4.svh\n"
            "      ╰-Included from inc5.svh\n"
            "        ╰-Included from inc6.svh\n"
            "          ╰-Included from inc7.svh");
}

TEST(IncludeNote, LongChainsKeepThreeLinesAtEachEnd) {
  const char* eight =
      "Included from inc1.svh\n"
      "╰-Included from inc2.svh\n"
      "  ╰-Included from inc3.svh\n"
      "    ╰- ...\n"
      "      ╰-Included from inc6.svh\n"
      "        ╰-Included from inc7.svh\n"
      "          ╰-Included from inc8.svh";
  // Files 4 and 5 give way to one line with dots, which leaves 3 + 1 + 3 = 7 lines. Cutting a
  // chain of seven would save nothing, so the cut starts at eight.
  EXPECT_EQ(note_for(8), eight);
  const std::string deep = note_for(100000);
  // The indent follows the printed lines and not the depth, so the line for inc99998 sits where
  // inc6 sits above. Six line feeds mean seven lines, however long the chain.
  EXPECT_NE(deep.find("    ╰- ...\n      ╰-Included from inc99998.svh\n"), std::string::npos);
  EXPECT_EQ(std::count(deep.begin(), deep.end(), '\n'), 6);
}

Token identifier(std::string_view text) { return Token{TokenKind::SimpleIdentifier, text}; }

// One message with its inputs. An absent `found` means that the input ended; `expected` may hold
// repeats, in the order in which they were collected.
struct Message {
  const char* name;
  std::optional<Token> found;
  std::vector<Expectation> expected;
  const char* text;
};

class ParseErrorMessage : public ::testing::TestWithParam<Message> {};

TEST_P(ParseErrorMessage, ListsWhatWasExpectedOnce) {
  EXPECT_EQ(parse_error_message(GetParam().found, GetParam().expected), GetParam().text);
}

const Expectation kSemicolon = Expectation::of_token(Token{TokenKind::SColon, {}});
const Expectation kIdentifierLabel = Expectation::of_label("an identifier");

// Repeats are dropped and the first occurrence keeps its place: a semicolon, a label and a
// semicolon again give two items. A comma stands before "or" even between two items. Tokens of one
// kind with different texts remain separate, as identifiers 'x' and 'y' show, and an empty list
// reads "something else".
INSTANTIATE_TEST_SUITE_P(
    Lists, ParseErrorMessage,
    ::testing::Values(
        Message{"nothing_expected", identifier("foo"), {}, "found identifier 'foo', expected something else"},
        Message{"one", std::nullopt, {kSemicolon}, "found end of input, expected ;"},
        Message{"repeats_of_one", identifier("foo"), {kSemicolon, kSemicolon}, "found identifier 'foo', expected ;"},
        Message{"two", identifier("foo"), {kSemicolon, kIdentifierLabel, kSemicolon},
                "found identifier 'foo', expected ;, or an identifier"},
        Message{"three", identifier("foo"),
                {kSemicolon, Expectation::of_token(Token{TokenKind::Comma, {}}), kIdentifierLabel},
                "found identifier 'foo', expected ;, a comma, or an identifier"},
        Message{"end_of_input_items", identifier("a"), {Expectation::end_of_input(), Expectation::end_of_input()},
                "found identifier 'a', expected end of input"},
        Message{"texts_tell_tokens_apart", identifier("a"), {Expectation::of_token(identifier("x")), Expectation::of_token(identifier("y"))},
                "found identifier 'a', expected identifier 'x', or identifier 'y'"},
        Message{"number_display_ends_in_a_blank", Token{TokenKind::UnsignedNumber, "12"}, {kSemicolon},
                "found number '12' , expected ;"}),
    [](const auto& info) { return std::string(info.param.name); });

// The label names only what was found, in the same words as the message, with "end of input" when
// there is no token.
TEST(ParseErrorLabel, NamesTheTokenFound) {
  EXPECT_EQ(parse_error_label(identifier("foo")), "Didn't expect identifier 'foo'");
  EXPECT_EQ(parse_error_label(std::nullopt), "Didn't expect end of input");
}

}  // namespace
}  // namespace kolva_parser
