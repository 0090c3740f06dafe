/*
 * Writes a finished rendering straight to a file descriptor and settles whether each stream gets
 * colour. The answers for both streams are worked out together and kept in one atomic byte that
 * later calls read. Writing loops until all bytes are out or a write fails, with SIGPIPE blocked
 * in the calling thread meanwhile. A failure on the heading ends the rendering before anything
 * else is written.
 */
#include "kolva-parser/src/report/terminal.hpp"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace kolva_parser::report {

namespace {

// kDecided is set in each decided value, so "no colour on either stream" still differs from 0,
// which means not decided yet.
enum : uint8_t { kDecided = 1, kOutputColour = 2, kErrorColour = 4 };

bool env_set(const char* name) { return std::getenv(name) != nullptr; }
bool env_is(const char* name, const char* value) {
  const char* v = std::getenv(name);
  return v != nullptr && std::strcmp(v, value) == 0;
}

uint8_t decide() {
  const bool clicolor_off = env_is("CLICOLOR", "0");
  const bool force = env_set("CLICOLOR_FORCE") && !env_is("CLICOLOR_FORCE", "0");
  const bool no_color = env_set("NO_COLOR") && !env_is("NO_COLOR", "");
  const bool term_usable = env_set("TERM") && !env_is("TERM", "dumb");
  const bool allowed = !clicolor_off && !no_color && term_usable;
  uint8_t readings = kDecided;
  // `force` bypasses the other conditions: CLICOLOR_FORCE=1 gives colour even when NO_COLOR is set
  // or the stream is a file.
  if ((allowed && ::isatty(1) == 1) || force) readings |= kOutputColour;
  if ((allowed && ::isatty(2) == 1) || force) readings |= kErrorColour;
  return readings;
}

std::atomic<uint8_t> colour_readings{0};

// Keeps SIGPIPE from ending the process while one write runs: the signal is blocked, and one the
// write raised is taken off the pending set before the mask is restored.
class PipeSignalBlock {
 public:
  PipeSignalBlock() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    // A SIGPIPE already pending is not this write's to remove, so the destructor leaves it in
    // place.
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
  }
  PipeSignalBlock(const PipeSignalBlock&) = delete;
  PipeSignalBlock& operator=(const PipeSignalBlock&) = delete;
  ~PipeSignalBlock() {
    if (raised_ && !was_pending_) {
      const timespec no_wait{0, 0};
      // The zero timeout makes this return at once when nothing is pending; only an interrupted
      // call is repeated.
      while (sigtimedwait(&pipe_, nullptr, &no_wait) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  void raised() { raised_ = true; }

 private:
  sigset_t pipe_;
  sigset_t previous_;
  bool was_pending_ = false;
  bool raised_ = false;
};

}  // namespace

bool colour_enabled(Stream stream) {
  uint8_t readings = colour_readings.load();
  if (readings == 0) {
    uint8_t expected = 0;
    const uint8_t mine = decide();
    // If several threads decide at once, the first to store wins. A failed exchange puts the
    // stored value into `expected`, so the others return the same answer.
    readings = colour_readings.compare_exchange_strong(expected, mine) ? mine : expected;
  }
  return (readings & (stream == Stream::Output ? kOutputColour : kErrorColour)) != 0;
}

int write_all(Stream stream, std::string_view bytes) {
  // The enumerators' values are the descriptor numbers, 1 and 2, and must stay so.
  const int fd = static_cast<int>(stream);
  PipeSignalBlock block;
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      if (err == EPIPE) block.raised();
      return err;
    }
    // A write that takes nothing makes no progress, and trying again could loop forever.
    if (written == 0) return EIO;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

int write_rendering(const Rendering& rendering, Stream stream) {
  if (const int err = write_all(stream, rendering.heading)) return err;
  // A diagnostic that cannot be written is no reason to give up the report itself.
  for (const std::string& line : rendering.fetch_errors) write_all(Stream::Error, line);
  return write_all(stream, rendering.body);
}

}  // namespace kolva_parser::report
