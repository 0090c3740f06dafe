// The threads of the calls of a process. Every parallel job of a call (the scan ahead of a long
// text, the fast pass read in stretches, the tree's conversion in ranges) runs on the pool made
// for the call: the pool decides how many threads a job gets, starts them with stacks that hold
// the call's nesting, leaves to the calling thread the parts no thread takes, and joins its
// threads before the job ends. So no thread outlives a call, and a job says only how its work
// splits. The calls in flight share the CPUs the process may use: each calling thread holds one
// while its call lasts, and a job's threads take only what is left, so a call that finds none
// left runs on its calling thread alone, and a thread gives its CPU back between parts when
// callers that came since need it, and while it waits to take a part. A forked child holds only
// what its one thread holds.
#pragma once

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kolva-parser/src/interrupt.hpp"

namespace kolva_parser {

// At most this many threads run one job, the calling thread's among them.
inline constexpr size_t kMostThreads = 8;

// When a job of a call takes threads, decided before it starts from how much work it has: a
// thread costs its start and join and the fresh memory it writes, so a job takes one for no less
// work than repays that, and no more than keep up with the rest of the call. The CPUs the calls
// in flight leave bound them further (WorkerPool::threads).
//
//   job                            work counted     least a thread   threads at most, the caller's among them
//   the scan ahead of a text       bytes of text    128 KiB          2: one scans while the caller preprocesses,
//                                                                    which takes longer than the scan
//   the fast pass in stretches     tokens           25,000           kMostThreads
//   the tree's conversion          bytes of arena   1 MiB            8 (kolva-python/src/node_record.cpp)
struct ThreadsThatPay {
  size_t least_work;
  size_t most_threads;

  // The threads `work` pays for, the calling thread's among them: 1 where it pays for no more.
  constexpr size_t threads_for(size_t work) const {
    const size_t threads = work / least_work;
    return threads < 2 ? 1 : threads < most_threads ? threads : most_threads;
  }
};
inline constexpr ThreadsThatPay kScanAheadPays{size_t{128} << 10, 2};
inline constexpr ThreadsThatPay kStretchesPay{25000, kMostThreads};

// The name of every thread a job starts, as /proc and debuggers show it.
inline constexpr char kWorkerThreadName[] = "kolva-worker";

// The CPUs this process may keep busy at once: those of its affinity mask, and no more than its
// cgroup's CPU quota, rounded up.
size_t usable_cpus();
// The cgroup CPU quota of this process in CPUs, rounded up; none where no cgroup on the way to
// the root sets one. The files read lie under `root`, for tests.
std::optional<size_t> cgroup_cpu_quota(const std::string& root = "");

// Whether the running thread is one that a job started, rather than the call's own.
bool on_worker_thread();

class WorkerPool {
 public:
  // The pool of the call now running on this thread, which holds one of the process's CPUs for
  // the thread until the thread's first pool goes: its threads' stacks hold as much as this
  // thread's stack has left. `threads` caps the threads of a job, the calling thread's among
  // them, whatever the other calls hold; 0 leaves it to the CPUs the process may use that the
  // calls in flight leave. Never more than kMostThreads.
  explicit WorkerPool(Interrupt* interrupt = nullptr, size_t threads = 0);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The threads a job may run on now, the calling thread's among them: at least 1.
  size_t threads();
  Interrupt* interrupt() const { return interrupt_; }

 private:
  friend class WorkerJob;
  Interrupt* interrupt_;
  size_t fixed_;     // the cap given, or 0
  size_t cpus_ = 0;  // the CPUs the process may use, once a job asked
  size_t stack_bytes_;
  bool holds_cpu_ = false;
};

// What a job's thread waits for before it takes a part, holding no CPU while it waits: a thread
// that keeps pace with its caller leaves its CPU to the other calls meanwhile. None where every
// part may be taken at once.
struct PartGate {
  // Whether `part` may be taken now.
  std::function<bool(size_t part)> open;
  // Waits until `part` may be taken, or the job ends: false for the end.
  std::function<bool(size_t part)> wait;
};

// One job of a pool: parts numbered from 0, taken in order by the threads started for it and
// by the calling thread. What a part throws on a thread is thrown again by finish().
class WorkerJob {
 public:
  // Starts as many threads as the pool allows beside the calling thread, at most `most` and no
  // more than there are parts, each running `run` on the parts it takes once `gate` lets it. A
  // thread that cannot be made, or that gives its CPU back, or finds none left once a part opens,
  // leaves its parts to the others, the calling thread's last.
  WorkerJob(WorkerPool& pool, size_t parts, std::function<void(size_t)> run, size_t most = kMostThreads,
            PartGate gate = {});
  // Stops the job and waits for its threads.
  ~WorkerJob();
  WorkerJob(const WorkerJob&) = delete;
  WorkerJob& operator=(const WorkerJob&) = delete;

  size_t threads_started() const { return threads_.size(); }
  // Takes `part` from the threads when none has taken it, so that none runs it; false when one
  // has. Parts are taken in order, so a part not yet taken is the next one.
  bool claim(size_t part);
  // Runs `part` on the calling thread when no thread has taken it; false when one has.
  bool take(size_t part);
  // Runs on the calling thread every part no thread has taken, waits for the threads, polling
  // the call's interrupt, and throws again what a part threw on a thread.
  void finish();
  // No part is taken any more: each thread ends once its part is done.
  void stop() { next_.store(parts_); }

 private:
  // Starts up to `count` threads; those that cannot be made leave their parts to the others.
  void start_threads(size_t count, size_t stack_bytes);
  static void* run_thread(void* job);
  // Runs parts until none is left; a thread of the job stops early, false, once it gave its CPU
  // back.
  bool run_parts(bool on_thread);
  // A thread's wait at the gate for `part`, its CPU given back meanwhile: false when the job ended
  // or no CPU is left for the thread once the part opens.
  bool wait_at_gate(size_t part);
  void wait(bool poll);

  Interrupt* interrupt_;
  size_t cpus_;  // what the threads give their CPUs back beyond; 0 where they keep them
  size_t parts_;
  std::function<void(size_t)> run_;
  PartGate gate_;
  std::atomic<size_t> next_ = 0;
  std::vector<pthread_t> threads_;
  std::mutex mutex_;
  std::condition_variable ended_;
  size_t running_ = 0;
  std::exception_ptr failure_;
};

}  // namespace kolva_parser
