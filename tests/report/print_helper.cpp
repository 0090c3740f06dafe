/*
 * Forks a child for each report and returns what the child printed. The child sets up its
 * environment, decides on colour, renders, writes, and turns the result of writing into its exit
 * status. The parent meanwhile reads until the stream ends and only then waits, so a child blocked
 * on a full pipe can still finish. The two entry points differ in what the child writes to: a pair
 * of pipes or a pseudo-terminal.
 */
#include "print_helper.hpp"

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "kolva-parser/src/report/render.hpp"

namespace kolva_test {

namespace {

using kolva_parser::report::Stream;

void apply(const Environment& changes) {
  // Clearing comes first, so the environment of whoever runs the tests cannot sway a case and
  // `changes` has the last word.
  for (const char* name : {"NO_COLOR", "CLICOLOR", "CLICOLOR_FORCE", "TERM", "COLORTERM"}) ::unsetenv(name);
  for (const auto& [name, value] : changes) {
    if (value == nullptr) {
      ::unsetenv(name.c_str());
    } else {
      ::setenv(name.c_str(), value, 1);
    }
  }
}

[[noreturn]] void print_and_exit(const kolva_parser::Report& report, const kolva_parser::report::SourceMap& sources,
                                 Stream stream, const Environment& changes) {
  apply(changes);
  const auto rendering = kolva_parser::report::render(report, sources, kolva_parser::report::colour_enabled(stream));
  // _exit skips exit handlers and the flushing of stdio buffers copied from the parent by fork.
  _exit(kolva_parser::report::write_rendering(rendering, stream) == 0 ? 0 : 1);
}

std::string read_all(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // a terminal whose other side closed reads EIO
    text.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return text;
}

}  // namespace

Printed print_through_pipe(const kolva_parser::Report& report, const kolva_parser::report::SourceMap& sources,
                           Stream stream, const Environment& changes) {
  // The parent has to close its copies of the write ends, or read_all would never see the end of
  // either pipe.
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) std::abort();
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    ::close(err[0]);
    ::dup2(out[1], static_cast<int>(stream));
    ::dup2(err[1], stream == Stream::Output ? 2 : 1);
    print_and_exit(report, sources, stream, changes);
  }
  ::close(out[1]);
  ::close(err[1]);
  // The reports are small: one pipe fills no buffer before the other is read.
  Printed printed{read_all(out[0]), read_all(err[0]), 0};
  ::waitpid(child, &printed.status, 0);
  return printed;
}

Printed print_through_terminal(const kolva_parser::Report& report, const kolva_parser::report::SourceMap& sources,
                               const Environment& changes) {
  int master = -1;
  // Raw mode turns output processing off; otherwise "\n" would arrive as "\r\n" and miss the
  // expected text.
  termios raw{};
  ::cfmakeraw(&raw);
  const pid_t child = ::forkpty(&master, nullptr, &raw, nullptr);
  if (child < 0) std::abort();
  if (child == 0) print_and_exit(report, sources, Stream::Output, changes);
  // The child's standard error is the same terminal, so anything written there lands in `out` too.
  Printed printed{read_all(master), {}, 0};
  ::waitpid(child, &printed.status, 0);
  return printed;
}

}  // namespace kolva_test
