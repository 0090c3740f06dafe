// The colour decision, taken once per process from the environment and the streams, and writing
// to a stream that has gone away. Each case runs in a child process of its own.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "print_helper.hpp"

namespace kolva_parser {
namespace {

using kolva_syntax::Span;
using kolva_test::Environment;

// "module top;\n" takes 12 bytes and the indent two more, which puts `wire` at bytes 14..18, the
// range wire_report labels.
report::SourceMap top() {
  report::SourceMap m;
  m.add("top.sv", "module top;\n  wire a\nendmodule\n");
  return m;
}

Report wire_report() {
  const Span wire{"top.sv", {14, 18}};
  return Report(ReportKind::error(), wire, "E1", "bad wire").with_label(wire, ReportKind::error(), "here");
}

// Short names keep the expected text below readable: three greys for frame, margin and unlabelled
// source, red for the error, and the reset. They are undefined right after use so that single
// letters do not stay macros for the rest of the file.
#define G "\x1b[38;5;246m"
#define D "\x1b[38;5;240m"
#define U "\x1b[38;5;249m"
#define R "\x1b[31m"
#define E "\x1b[0m"
// Each drawn character of the source row and of the arrows has its own colour and reset, even
// between neighbours of one colour. Joining such runs would look the same on a screen but fail the
// comparison.
const char kColoured[] =
    R "[E1] Error:" E " bad wire\n"
    "   " G "╭" E G "─" E G "[" E " top.sv:2:3 " G "]" E "\n"
    "   " G "│" E "\n"
    " " G "2 │" E " " U " " E U " " E R "w" E R "i" E R "r" E R "e" E U " " E U "a" E "\n"
    " " D "  │" E "   " R "─" E R "─" E R "┬" E R "─" E "  \n"
    " " D "  │" E "     " R "╰" E R "─" E R "─" E R "─" E " here\n"
    G "───╯" E "\n";
#undef G
#undef D
#undef U
#undef R
#undef E

TEST(Colour, ForcedIntoAPipeColoursEveryPiece) {
  const auto printed = kolva_test::print_through_pipe(wire_report(), top(), report::Stream::Output,
                                                      {{"CLICOLOR_FORCE", "1"}});
  EXPECT_EQ(printed.out, kColoured);
}

TEST(Colour, ATerminalGetsTheSameColours) {
  // The bytes must equal those of the pipe case, which also relies on the terminal leaving line
  // feeds alone.
  const auto printed = kolva_test::print_through_terminal(wire_report(), top(), {{"TERM", "xterm-256color"}});
  EXPECT_EQ(printed.out, kColoured);
}

struct Decision {
  const char* name;
  bool terminal;
  Environment environment;
  bool coloured;
};

class ColourDecision : public ::testing::TestWithParam<Decision> {};

TEST_P(ColourDecision, FollowsTheEnvironment) {
  const Decision& d = GetParam();
  const auto printed = d.terminal ? kolva_test::print_through_terminal(wire_report(), top(), d.environment)
                                  : kolva_test::print_through_pipe(wire_report(), top(), report::Stream::Output,
                                                                   d.environment);
  // One escape byte anywhere counts as coloured; which colours are used is left to the two tests
  // above.
  EXPECT_EQ(printed.out.find('\x1b') != std::string::npos, d.coloured) << printed.out;
}

// Taken together the cases fix an order of precedence. CLICOLOR_FORCE wins unless it is "0", even
// when empty and even over NO_COLOR and a dumb terminal. Without it a pipe stays plain, and a
// terminal is coloured unless TERM is unset or "dumb", NO_COLOR is non-empty, or CLICOLOR is "0".
INSTANTIATE_TEST_SUITE_P(
    Cases, ColourDecision,
    ::testing::Values(Decision{"pipe", false, {{"TERM", "xterm"}}, false},
                      Decision{"pipe_forced_by_an_empty_value", false, {{"CLICOLOR_FORCE", ""}}, true},
                      Decision{"pipe_force_zero", false, {{"CLICOLOR_FORCE", "0"}}, false},
                      Decision{"terminal_without_term", true, {}, false},
                      Decision{"terminal_dumb", true, {{"TERM", "dumb"}}, false},
                      Decision{"terminal_no_color", true, {{"TERM", "xterm"}, {"NO_COLOR", "1"}}, false},
                      Decision{"terminal_empty_no_color", true, {{"TERM", "xterm"}, {"NO_COLOR", ""}}, true},
                      Decision{"terminal_clicolor_zero", true, {{"TERM", "xterm"}, {"CLICOLOR", "0"}}, false},
                      Decision{"terminal_clicolor_one", true, {{"TERM", "xterm"}, {"CLICOLOR", "1"}}, true},
                      Decision{"force_beats_no_color", true, {{"TERM", "dumb"}, {"NO_COLOR", "1"}, {"CLICOLOR_FORCE", "1"}}, true},
                      Decision{"colorterm_decides_nothing", false, {{"COLORTERM", "truecolor"}, {"TERM", "xterm"}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs `body` in a child and returns its exit status, or -1 when a signal ended it.
template <class Body>
int in_child(Body body) {
  const pid_t child = ::fork();
  // Environment changes, signal handling and redirected descriptors made by `body` end with the
  // child, so the test process keeps its own.
  if (child == 0) _exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Colour, IsDecidedOnceForTheProcess) {
  EXPECT_EQ(in_child([] {
              ::setenv("CLICOLOR_FORCE", "1", 1);
              // fork copies memory, so a decision already taken in the test process would be
              // inherited here. Ask for the decision only in children.
              const bool first = report::colour_enabled(report::Stream::Error);
              ::unsetenv("CLICOLOR_FORCE");
              ::setenv("NO_COLOR", "1", 1);
              // By now the environment says the opposite. A second look at it would give false and
              // exit status 1, so 0 proves that the first answer was kept.
              return first && report::colour_enabled(report::Stream::Error) ? 0 : 1;
            }),
            0);
}

TEST(Writing, ABrokenPipeIsAnErrorAndNoSignal) {
  EXPECT_EQ(in_child([] {
              ::signal(SIGPIPE, SIG_DFL);
              // The pipe is made inside the child, so closing the read end leaves no reader at all
              // and the write must fail. Were SIGPIPE delivered, its default action would end the
              // child and in_child would return -1.
              int ends[2];
              if (::pipe(ends) != 0) return 2;
              ::close(ends[0]);
              ::dup2(ends[1], 1);
              if (report::write_all(report::Stream::Output, "lost\n") != EPIPE) return 1;
              sigset_t pending;
              // A signal that was merely blocked during the write would still be pending and would
              // strike later, so it must be gone as well. The results 1, 2 and 3 tell which step
              // failed.
              sigpending(&pending);
              return sigismember(&pending, SIGPIPE) ? 3 : 0;
            }),
            0);
}

TEST(Writing, LongReportsArriveWhole) {
  report::SourceMap m;
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "wire w" + std::to_string(i) + ";\n";
  m.add("long.sv", text);
  const Span first{"long.sv", {0, 4}};
  // The text ends in "w19999;\n", so the last label covers the "99" before the semicolon.
  const Span last{"long.sv", {text.size() - 4, text.size() - 2}};
  const Report report = Report(ReportKind::error(), first, "E1", std::string(100000, 'm'))
                            .with_label(first, ReportKind::error(), "first")
                            .with_label(last, ReportKind::error(), "last");
  const auto printed = kolva_test::print_through_pipe(report, m);
  EXPECT_EQ(printed.status, 0);
  // Only the length is compared, against a rendering made here with colour off, as the child
  // chooses for a pipe. A write that stopped early would come out shorter.
  EXPECT_EQ(printed.out.size(), report::render(report, m, false).heading.size() + report::render(report, m, false).body.size());
}

}  // namespace
}  // namespace kolva_parser
