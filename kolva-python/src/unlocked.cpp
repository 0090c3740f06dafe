#include "kolva-python/src/unlocked.hpp"

#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

namespace kolva_python {

namespace {

// ---- the watch of signals -----------------------------------------------------------------------
// While a call of the main thread runs without the lock, every signal that has a handler of its
// own gets one more in front: it notes that a signal came and hands the signal on to the handler
// it stands in front of, the interpreter's or anyone's. A signal whose handler is no Python
// handler only costs one look with the lock. Signals of faults are left alone: their handlers
// report a crash where it happens.

std::atomic<bool> signal_came{false};
struct sigaction handed_on[NSIG];
// Set once handed_on[signal] is written, before the handler in front of it is: a handler that
// runs on another thread reads it after.
std::atomic<bool> handing_on[NSIG];
bool watched[NSIG];
// The calls of the main thread that watch, counted because a handler run by the check may call
// kolva again; only the main thread changes it.
int watching_calls = 0;
thread_local bool watching_here = false;

bool is_fault(int signal) {
  switch (signal) {
    case SIGSEGV:
    case SIGBUS:
    case SIGFPE:
    case SIGILL:
    case SIGTRAP:
    case SIGSYS:
    case SIGABRT:
      return true;
    default:
      return false;
  }
}

void note_signal(int signal, siginfo_t* info, void* context) {
  signal_came.store(true, std::memory_order_relaxed);
  if (!handing_on[signal].load(std::memory_order_acquire)) return;
  const struct sigaction& next = handed_on[signal];
  if ((next.sa_flags & SA_SIGINFO) != 0) {
    next.sa_sigaction(signal, info, context);
  } else {
    next.sa_handler(signal);
  }
}

bool is_note(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) != 0 && action.sa_sigaction == note_signal;
}

void begin_watching() {
  if (watching_calls++ > 0) return;
  signal_came.store(false, std::memory_order_relaxed);
  for (int signal = 1; signal < NSIG; ++signal) {
    struct sigaction current;
    if (is_fault(signal) || sigaction(signal, nullptr, &current) != 0) continue;
    const bool handled = (current.sa_flags & SA_SIGINFO) != 0
                             ? current.sa_sigaction != nullptr
                             : current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN;
    if (!handled || is_note(current)) continue;
    handed_on[signal] = current;
    handing_on[signal].store(true, std::memory_order_release);
    struct sigaction noting = current;
    noting.sa_flags |= SA_SIGINFO;
    noting.sa_sigaction = note_signal;
    watched[signal] = sigaction(signal, &noting, nullptr) == 0;
  }
}

// A handler set since the watch began stays.
void stop_watching() {
  for (int signal = 1; signal < NSIG; ++signal) {
    if (!watched[signal]) continue;
    watched[signal] = false;
    struct sigaction current;
    if (sigaction(signal, nullptr, &current) == 0 && is_note(current)) sigaction(signal, &handed_on[signal], nullptr);
  }
}

void end_watching() {
  if (--watching_calls == 0) stop_watching();
}

// A child forked by another thread has no call of the main thread: nothing watches there.
void stop_watching_in_child() {
  if (watching_here) return;
  watching_calls = 0;
  stop_watching();
}
[[maybe_unused]] const int fork_handler = pthread_atfork(nullptr, nullptr, stop_watching_in_child);

// Python runs signal handlers on the main thread of the process, which a forked child's one
// thread becomes.
bool on_main_thread() { return syscall(SYS_gettid) == getpid(); }

}  // namespace

bool ReleasedLock::handlers_raised() {
  PyEval_RestoreThread(state_);
  const bool raised = PyErr_CheckSignals() != 0;
  state_ = PyEval_SaveThread();
  return raised;
}

Unlocked::Unlocked() = default;

Unlocked::~Unlocked() {
  if (watch_ != Watch::Watching) return;
  end_watching();
  watching_here = watching_calls > 0;
}

// The watch begins at the first check a few milliseconds into the call, so that a short call
// costs no system call at all, yet Ctrl-C stops a long one within milliseconds; the signals that
// came before it are found by running the handlers once.
bool Unlocked::signal_raised(void* self) {
  auto& call = *static_cast<Unlocked*>(self);
  switch (call.watch_) {
    case Watch::NotYet: return call.begin_watch();
    case Watch::Watching: return signal_came.exchange(false, std::memory_order_relaxed) && call.handlers_raised();
    case Watch::Never: return false;
  }
  return false;
}

bool Unlocked::begin_watch() {
  constexpr std::chrono::milliseconds kWatchAfter{5};
  if (std::chrono::steady_clock::now() - began_ < kWatchAfter) return false;
  if (!on_main_thread()) {
    watch_ = Watch::Never;
    return false;
  }
  watch_ = Watch::Watching;
  watching_here = true;
  begin_watching();
  return handlers_raised();
}

}  // namespace kolva_python
