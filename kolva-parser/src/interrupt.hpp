// How the caller stops a long call: a check the call asks every so often on the calling thread.
// Once it says stop, the call's own threads see it at their next poll, and the call ends by
// throwing Interrupted, its memory freed on the way out.
#pragma once

#include <atomic>
#include <cstddef>

namespace kolva_parser {

// Thrown where a call stops for its interrupt; not a std::exception, so that no handler of
// failures takes it for one.
struct Interrupted {};

class Interrupt {
 public:
  // True when the call must stop. Asked on the calling thread only.
  using Check = bool (*)(void* context);

  Interrupt(Check check, void* context) : check_(check), context_(context) {}
  Interrupt(const Interrupt&) = delete;
  Interrupt& operator=(const Interrupt&) = delete;

  // The calling thread's poll: asks the check, and throws once it says stop.
  void poll() {
    if (stopped() || check_(context_)) stop();
  }
  // Another thread's poll: throws once the call was stopped.
  void poll_stopped() const {
    if (stopped()) throw Interrupted{};
  }
  bool stopped() const { return stopped_.load(std::memory_order_relaxed); }

 private:
  [[noreturn]] void stop() {
    stopped_.store(true, std::memory_order_relaxed);
    throw Interrupted{};
  }

  Check check_;
  void* context_;
  std::atomic<bool> stopped_ = false;
};

// The poll of one thread's work, one in every `kSteps` steps: a step only counts down.
class InterruptPoll {
 public:
  // A few milliseconds of the slowest work polled this way (the parse): thousands of tokens.
  static constexpr unsigned kSteps = 1 << 13;

  // `interrupt` may be null: nothing to poll. `calling_thread` says whether this thread asks the
  // check or only sees what the calling thread saw.
  InterruptPoll(Interrupt* interrupt, bool calling_thread) : interrupt_(interrupt), calling_thread_(calling_thread) {}

  void step() {
    if (--countdown_ == 0) [[unlikely]] poll();
  }
  [[gnu::cold, gnu::noinline]] void poll() {
    countdown_ = kSteps;
    if (interrupt_ == nullptr) return;
    if (calling_thread_) {
      interrupt_->poll();
    } else {
      interrupt_->poll_stopped();
    }
  }

 private:
  Interrupt* interrupt_;
  bool calling_thread_;
  unsigned countdown_ = kSteps;
};

}  // namespace kolva_parser
