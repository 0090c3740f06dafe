// Rendered reports compared whole with their goldens: each is printed by a child process to a
// pipe, without colour. A · in a golden stands for a blank at the end of a row.
#include <gtest/gtest.h>

#include <functional>
#include <sys/wait.h>

#include "print_helper.hpp"

namespace kolva_parser {
namespace {

using kolva_syntax::Span;
using report::SourceMap;

// Turns a golden into the expected bytes. The line feed after the opening R"( is dropped, so the
// drawing can start on a line of its own. The golden must not be empty, because front() is read
// first.
std::string rows(std::string_view golden) {
  std::string out;
  for (size_t i = golden.front() == '\n' ? 1 : 0; i < golden.size(); ++i) {
    // The dot is two bytes long in UTF-8, hence the comparison of two bytes and the extra step of
    // `i`; "┬··" becomes the arrow and two blanks.
    if (golden.compare(i, 2, "·") == 0) {
      out += ' ';
      ++i;
    } else {
      out += golden[i];
    }
  }
  return out;
}

// The labels below are byte offsets into these texts, so changing a text moves every range behind
// the change. Lines are counted from their bytes: in top.sv they start at 0, 12 and 21, and the
// text ends at 31, which is why the empty range {31, 31} is reported as 3:11.
SourceMap fixtures() {
  SourceMap m;
  m.add("top.sv", "module top;\n  wire a\nendmodule\n");
  m.add("assign.sv", "module top;\n  assign x = a + b;\nendmodule\n");
  std::string many;
  for (int i = 1; i <= 12; ++i) many += "line " + std::to_string(i) + "\n";
  m.add("many.sv", many);
  m.add("a.sv", "module a;\nendmodule\n");
  m.add("b.sv", "`include \"a.sv\"\n");
  // The tab is byte 0 and each of the three wide characters takes three bytes, so the quoted
  // string covers 8..19 and `y` is byte 21.
  m.add("wide.sv", "\tname = \"日本語\"; y\n");
  m.add("defs.svh", "`define W wire\n`define D `W\n");
  m.add("use.sv", "module m;\n  `D x;\nendmodule\n");
  m.add("inc.svh", "wire x;\n");
  m.add("crlf.sv", "a\r\n\r\nb c\r\n");
  // The literal is split after \x07 because a hex escape takes in every hex digit that follows,
  // and `c` is one.
  m.add("ctl.sv", "a\x1b[31mb\x07" "c\x7f d\n");
  // The controls take three bytes each except U+061C, which takes two, so `d` is byte 11 although
  // it is the seventh character.
  m.add("bidi.sv", "a\u202Eb\u2066c\u061Cd\u200Ee\n");
  m.add("long.sv", "assign x = " + std::string(1000, 'a') + " + b;\n");
  m.add("long_multi.sv", std::string(600, 'x') + " begin\n  y;\nend\n");
  return m;
}

// Uses one span both as the report's location and as its only label, so the position in the frame
// and the arrow point to the same place.
Report one_label(Span at, std::string_view message, ReportKind kind = ReportKind::error(), std::string code = "E1") {
  return Report(kind, at, std::move(code), "bad wire").with_label(at, kind, message);
}

// The spans below point to one another, so each must be defined after the one it refers to and
// outlive the reports built from it.
const Span kWire{"top.sv", {14, 18}};
const Span kBody{"defs.svh", {10, 14}};
// The third member leads from a macro use to the text it expanded to: `D in use.sv leads to `W in
// defs.svh, and that to `wire`. The golden counts the steps back from the original token, so the
// use itself is labelled 2nd.
const Span kInner{"defs.svh", {25, 27}, &kBody};
const Span kUse{"use.sv", {12, 14}, &kInner};
const Span kTop{"use.sv", {0, 6}};
// The fourth member leads to the place of the include. mid.svh is not among the fixtures: the
// include note needs only its name, so no fetch error is expected.
const Span kMid{"mid.svh", {0, 8}, nullptr, &kTop};
const Span kIncluded{"inc.svh", {5, 6}, nullptr, &kMid};

// The report is a function so that it is built in the test body, just before the child prints it.
struct Golden {
  const char* name;
  std::function<Report()> report;
  const char* rows;
};

class Rendering : public ::testing::TestWithParam<Golden> {};

TEST_P(Rendering, MatchesGolden) {
  const kolva_test::Printed printed = kolva_test::print_through_pipe(GetParam().report(), fixtures());
  EXPECT_EQ(printed.status, 0);
  EXPECT_EQ(printed.out, rows(GetParam().rows));
  // A source that cannot be fetched is reported on standard error, so a mistyped file name in a
  // golden's spans fails here.
  EXPECT_EQ(printed.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, Rendering,
    ::testing::Values(
        Golden{"single_label", [] { return one_label(kWire, "here"); }, R"(
[E1] Error: bad wire
   ╭─[ top.sv:2:3 ]
   │
 2 │   wire a
   │   ──┬─··
   │     ╰─── here
───╯
)"},
        Golden{"two_labels_on_one_line",
               [] {
                 // The line starts at byte 12, so `x` at 21 is column 10. The arrow of the left
                 // label is finished first and its horizontal part runs past the right label's
                 // arrow, which is drawn again on the rows below.
                 const Span x{"assign.sv", {21, 22}};
                 return Report(ReportKind::error(), x, "E2", "two")
                     .with_label(x, ReportKind::error(), "left")
                     .with_label(Span{"assign.sv", {25, 30}}, ReportKind::warning(), "right");
               },
               R"(
[E2] Error: two
   ╭─[ assign.sv:2:10 ]
   │
 2 │   assign x = a + b;
   │          ┬   ──┬──··
   │          ╰────────── left
   │                │····
   │                ╰──── right
───╯
)"},
        Golden{"hidden_lines_and_a_wider_margin",
               [] {
                 const Span s{"many.sv", {7, 11}};
                 return Report(ReportKind::advice(), s, "A1", "hidden")
                     .with_label(s, ReportKind::advice(), "first")
                     .with_label(Span{"many.sv", {63, 70}}, ReportKind::error(), "tenth");
               },
               R"(
[A1] Advice: hidden
    ╭─[ many.sv:2:1 ]
    │
  2 │ line 2
    │ ──┬─··
    │   ╰─── first
    │·
 10 │ line 10
    │ ───┬───··
    │    ╰───── tenth
────╯
)"},
        Golden{"two_files",
               [] {
                 // Each file gets its own section, and a later one opens with ├ in place of ╭. The
                 // position in the first header is the report's location; the second takes that of
                 // its label.
                 const Span s{"a.sv", {7, 8}};
                 return Report(ReportKind::error(), s, "E3", "files")
                     .with_label(s, ReportKind::error(), "in a")
                     .with_label(Span{"b.sv", {0, 8}}, ReportKind::custom("note", Colour::palette(81)), "in b");
               },
               R"(
[E3] Error: files
   ╭─[ a.sv:1:8 ]
   │
 1 │ module a;
   │        ┬··
   │        ╰── in a
   │
   ├─[ b.sv:1:1 ]
   │
 1 │ `include "a.sv"
   │ ────┬───··
   │     ╰───── in b
───╯
)"},
        Golden{"tab_and_wide_characters",
               [] {
                 // The header counts characters, so the tab and each wide character count once and
                 // `y` is column 16. The drawing counts screen columns: the tab fills four here
                 // and each wide character two, so the string with its quotes is underlined over 2
                 // + 3 * 2 = 8 columns.
                 const Span y{"wide.sv", {21, 22}};
                 return Report(ReportKind::error(), y, "E4", "wide")
                     .with_label(Span{"wide.sv", {8, 19}}, ReportKind::warning(), "wide string")
                     .with_label(y, ReportKind::error(), "after");
               },
               R"(
[E4] Error: wide
   ╭─[ wide.sv:1:16 ]
   │
 1 │     name = "日本語"; y
   │            ───┬────  ┬··
   │               ╰───────── wide string
   │                      │··
   │                      ╰── after
───╯
)"},
        Golden{"expansion_chain", [] { return one_label(kUse, "bad", ReportKind::error(), "E5"); }, R"(
[E5] Error: bad wire
   ╭─[ use.sv:2:3 ]
   │
 2 │   `D x;
   │   ─┬··
   │    ╰── Expanded here 2nd
   │    │··
   │    ╰── bad
   │
   ├─[ defs.svh:2:11 ]
   │
 1 │ `define W wire
   │           ──┬─··
   │             ╰─── Original token
 2 │ `define D `W
   │           ─┬··
   │            ╰── Expanded here 1st
───╯
)"},
        Golden{"include_chain", [] { return one_label(kIncluded, "here", ReportKind::warning(), "W1"); }, R"(
[W1] Warning: bad wire
   ╭─[ inc.svh:1:6 ]
   │
 1 │ wire x;
   │      ┬··
   │      ╰── here
   │·
   │ Note: Included from mid.svh
   │       ╰-Included from use.sv
───╯
)"},
        Golden{"heading_only", [] { return Report(ReportKind::error(), Span{"top.sv", {0, 6}}, "E6", "alone"); },
               R"(
[E6] Error: alone
)"},
        Golden{"empty_range_at_the_end_of_the_file", [] { return one_label(Span{"top.sv", {31, 31}}, "end"); }, R"(
[E1] Error: bad wire
   ╭─[ top.sv:3:11 ]
   │
 3 │ endmodule
   │           │·
   │           ╰─ end
───╯
)"},
        Golden{"multi_line_label",
               [] {
                 const Span s{"assign.sv", {4, 20}};
                 return Report(ReportKind::error(), s, "E7", "multi")
                     .with_label(s, ReportKind::error(), "spans")
                     .with_label(Span{"assign.sv", {21, 22}}, ReportKind::warning(), "x");
               },
               R"(
[E7] Error: multi
   ╭─[ assign.sv:1:5 ]
   │
 1 │ ╭─▶ module top;
 2 │ ├─▶   assign x = a + b;
   │ │            ┬············
   │ ╰───────────────────────── spans
   │              │············
   │              ╰──────────── x
───╯
)"},
        Golden{"empty_range_after_a_crlf_line",
               [] {
                 const Span s{"crlf.sv", {7, 7}};
                 return Report(ReportKind::error(), s, "E10", "crlf")
                     .with_label(s, ReportKind::error(), "empty")
                     .with_label(Span{"crlf.sv", {0, 1}}, ReportKind::error(), "a");
               },
               R"(
[E10] Error: crlf
   ╭─[ crlf.sv:3:3 ]
   │
 1 │ a
   │ ┬··
   │ ╰── a
   │·
 3 │ b c
   │   │·
   │   ╰─ empty
───╯
)"},
        Golden{"control_characters_drawn_visibly", [] { return one_label(Span{"ctl.sv", {11, 12}}, "b"); },
               R"(
[E1] Error: bad wire
   ╭─[ ctl.sv:1:12 ]
   │
 1 │ a␛[31mb␇c␡ d
   │            ┬··
   │            ╰── b
───╯
)"},
        // Each would show the text after it in another order than the one it is read in.
        Golden{"bidirectional_controls_drawn_as_replacements",
               [] {
                 const Span d{"bidi.sv", {11, 12}};
                 // The heading, the label and the note carry controls of their own, so the
                 // replacement is checked in each kind of text as well as in the source row.
                 Report report = Report(ReportKind::error(), d, "E11", "m\u2069").with_label(d, ReportKind::error(), "x\u202Ey");
                 report.notes.push_back("n\u2067o");
                 return report;
               },
               R"(
[E11] Error: m�
   ╭─[ bidi.sv:1:7 ]
   │
 1 │ a�b�c�d�e
   │       ┬··
   │       ╰── x�y
   │·
   │ Note: n�o
───╯
)"},
        // The name's arrow leaves from the middle of its range, which is left out.
        Golden{"long_line_around_each_end_of_each_label",
               [] {
                 // The name covers the 1000 letters from byte 11 to 1011, and " + " puts `b` at
                 // 1014. Text around both ends of the name is kept and … takes the place of the
                 // rest, so the arrow starts under the ….
                 const Span name{"long.sv", {11, 1011}};
                 return Report(ReportKind::error(), name, "E12", "long")
                     .with_label(name, ReportKind::error(), "name")
                     .with_label(Span{"long.sv", {1014, 1015}}, ReportKind::warning(), "b");
               },
               R"(
[E12] Error: long
   ╭─[ long.sv:1:12 ]
   │
 1 │ assign x = aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa…aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa + b;
   │            ────────────────────────────────────────┬────────────────────────────────────────   ┬··
   │                                                    ╰────────────────────────────────────────────── name
   │                                                                                                │··
   │                                                                                                ╰── b
───╯
)"},
        Golden{"multi_line_label_from_a_long_line",
               [] {
                 // The block starts at 601, after 600 letters and a blank, and ends at 615 with
                 // `end`. The cut shortens only the long first line; the bracket still joins all
                 // three.
                 const Span block{"long_multi.sv", {601, 615}};
                 return Report(ReportKind::error(), block, "E13", "multi")
                     .with_label(block, ReportKind::error(), "block")
                     .with_label(Span{"long_multi.sv", {609, 610}}, ReportKind::warning(), "y");
               },
               R"(
[E13] Error: multi
   ╭─[ long_multi.sv:1:602 ]
   │
 1 │ ╭─▶ …xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx begin
 2 │ │     y;
   │ │     ┬··
   │ │     ╰── y
 3 │ ├─▶ end
   │ │·········
   │ ╰───────── block
───╯
)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A line of `columns` columns whose last character is labelled.
kolva_test::Printed last_of_a_line(size_t columns, std::string_view message) {
  SourceMap sources;
  sources.add("w.sv", std::string(columns - 1, 'x') + "y\n");
  // The length of the line is also the column of `y` in the header. `columns` must be at least 1,
  // since the subtraction is unsigned.
  const Span y{"w.sv", {columns - 1, columns}};
  return kolva_test::print_through_pipe(Report(ReportKind::error(), y, "E1", std::string(message))
                                            .with_label(y, ReportKind::error(), message),
                                        sources);
}

// The longest line still drawn in full: 511 letters precede `y`, so 511 blanks put the arrow under
// it.
TEST(RenderingLongRows, ALineOf512ColumnsIsDrawnWhole) {
  const std::string blanks(511, ' ');
  EXPECT_EQ(last_of_a_line(512, "end").out, "[E1] Error: end\n   ╭─[ w.sv:1:512 ]\n   │\n 1 │ " + std::string(511, 'x') +
                                                "y\n   │ " + blanks + "┬  \n   │ " + blanks + "╰── end\n───╯\n");
}

TEST(RenderingLongRows, ALongerLineIsDrawnAroundItsLabels) {
  // One column more and the line is cut to the 40 letters before the label. Together with the …
  // they take 41 columns, hence 41 blanks, while the header still names column 513 of the uncut
  // line.
  const std::string blanks(41, ' ');
  EXPECT_EQ(last_of_a_line(513, "end").out, "[E1] Error: end\n   ╭─[ w.sv:1:513 ]\n   │\n 1 │ …" + std::string(40, 'x') +
                                                "y\n   │ " + blanks + "┬  \n   │ " + blanks + "╰── end\n───╯\n");
}

TEST(RenderingLongRows, ALongTextKeepsItsStartAndItsEnd) {
  const std::string message = std::string("<").append(600, 'm').append(">");
  // The message has 602 characters and is drawn with 512: 255 from the start, the … and 256 from
  // the end. The heading and the label are cut alike.
  const std::string drawn = std::string("<").append(254, 'm').append("…").append(255, 'm').append(">");
  EXPECT_EQ(last_of_a_line(3, message).out,
            "[E1] Error: " + drawn + "\n   ╭─[ w.sv:1:3 ]\n   │\n 1 │ xxy\n   │   ┬  \n   │   ╰── " + drawn + "\n───╯\n");
}

TEST(RenderingOutOfRange, LeavesOutWhatLiesBeyondTheTextAndNamesMissingSources) {
  // top.sv has 31 bytes. A location at 500 has no line or column, so the header shows ?:?, but the
  // report is still printed.
  const Span beyond{"top.sv", {500, 501}};
  const Report report = Report(ReportKind::error(), beyond, "E8", "missing")
                            .with_label(beyond, ReportKind::error(), "out")
                            .with_label(Span{"top.sv", {30, 32}}, ReportKind::error(), "last byte beyond")
                            .with_label(Span{"top.sv", {9, 4}}, ReportKind::error(), "backwards")
                            .with_label(Span{"gone.sv", {0, 1}}, ReportKind::error(), "gone")
                            .with_label(Span{"top.sv", {0, 6}}, ReportKind::error(), "in");
  const kolva_test::Printed printed = kolva_test::print_through_pipe(report, fixtures());
  EXPECT_EQ(printed.out, rows(R"(
[E8] Error: missing
   ╭─[ top.sv:?:? ]
   │
 1 │ module top;
   │ ───┬──··
   │    ╰──── in
───╯
)"));
  // Bad offsets in a known source are dropped silently; a source that cannot be found is named on
  // standard error.
  EXPECT_EQ(printed.err, "Unable to fetch source 'gone.sv': \"Failed to fetch source 'gone.sv'\"\n");
}

TEST(RenderingOutOfRange, OffsetsInsideACharacterTakeTheWholeCharacter) {
  // Bytes 10..11 cut the first character of the wide string in the middle.
  const Span cut{"wide.sv", {10, 11}};
  const kolva_test::Printed printed = kolva_test::print_through_pipe(one_label(cut, "cut"), fixtures());
  // The character occupies bytes 9..12 and two screen columns, so the mark is two columns wide and
  // the header gives its column, 10.
  EXPECT_EQ(printed.out, rows(R"(
[E1] Error: bad wire
   ╭─[ wide.sv:1:10 ]
   │
 1 │     name = "日本語"; y
   │             ┬─····
   │             ╰───── cut
───╯
)"));
}

TEST(RenderingOutOfRange, AMissingSourceIsNamedWithoutItsBidirectionalControls) {
  const Report report = Report(ReportKind::error(), kWire, "E1", "bad wire")
                            .with_label(Span{"gone\u202E.sv", {0, 1}}, ReportKind::error(), "gone");
  const kolva_test::Printed printed = kolva_test::print_through_pipe(report, fixtures());
  // The name appears twice in two forms: the first has the control replaced by U+FFFD, the quoted
  // inner message spells it out as an escape.
  EXPECT_EQ(printed.err, "Unable to fetch source 'gone\uFFFD.sv': \"Failed to fetch source 'gone\\u{202e}.sv'\"\n");
}

TEST(RenderingOutOfRange, ReportOnStandardErrorKeepsItsFetchErrorsInOrder) {
  const Report report = Report(ReportKind::error(), kWire, "E1", "bad wire")
                            .with_label(Span{"gone.sv", {0, 1}}, ReportKind::error(), "gone");
  const kolva_test::Printed printed = kolva_test::print_through_pipe(report, fixtures(), report::Stream::Error);
  // `out` is the report's own stream, here standard error, where the heading comes before the
  // fetch error. No frame follows because the only label belongs to the source that could not be
  // fetched.
  EXPECT_EQ(printed.out,
            "[E1] Error: bad wire\nUnable to fetch source 'gone.sv': \"Failed to fetch source 'gone.sv'\"\n");
}

}  // namespace
}  // namespace kolva_parser
