// The interpreter lock released while the core works, so that Python threads parsing different
// texts run side by side. Work done without the lock touches no Python object and no record that
// an object shares (their counts are no atomics): the arguments are copies made before the lock
// goes, read only, and released once it is back; every record the work makes is new to it.
//
// Signals still stop a long call of the main thread, the only one Python runs their handlers
// on: the interrupt learns without the lock that a signal came, and only then takes the lock back
// to run the handlers, as the interpreter would between two instructions.
#pragma once

#include <chrono>
#include <cstdint>

#include "kolva-parser/src/interrupt.hpp"
#include "kolva-parser/src/workers.hpp"
#include "kolva-python/src/python.hpp"

namespace kolva_python {

// The lock, released for the life of the object and held again when it ends.
class ReleasedLock {
 public:
  ReleasedLock() : state_(PyEval_SaveThread()) {}
  ~ReleasedLock() { PyEval_RestoreThread(state_); }
  ReleasedLock(const ReleasedLock&) = delete;
  ReleasedLock& operator=(const ReleasedLock&) = delete;

 protected:
  // Runs the handlers of pending signals with the lock held for them: true when one raised,
  // its exception then pending.
  bool handlers_raised();

 private:
  PyThreadState* state_;
};

// One call's work without the lock: its interrupt and its threads, which give back their CPU
// before the lock is waited for.
class Unlocked : ReleasedLock {
 public:
  Unlocked();
  ~Unlocked();

  kolva_parser::Interrupt interrupt{signal_raised, this};
  kolva_parser::WorkerPool pool{&interrupt};

 private:
  enum class Watch : uint8_t { NotYet, Watching, Never };

  static bool signal_raised(void* self);
  bool begin_watch();

  std::chrono::steady_clock::time_point began_ = std::chrono::steady_clock::now();
  Watch watch_ = Watch::NotYet;
};

// Runs `work(call)` on a call of its own without the lock; its outcome is handed over with the
// lock held again.
template <class Work>
auto unlocked(Work work) {
  Unlocked call;
  return work(call);
}

// The interrupt of work done with the lock held: each check runs the handlers of pending signals.
class LockedInterrupt : public kolva_parser::Interrupt {
 public:
  LockedInterrupt() : Interrupt(check, nullptr) {}

 private:
  static bool check(void*) { return PyErr_CheckSignals() != 0; }
};

}  // namespace kolva_python
