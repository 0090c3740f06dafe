// The pool of one call: as many threads as the CPUs the process may use (its affinity mask, its
// cgroup's quota) leave beside the calls in flight, none where that is one, every part of a job
// run once, the calling thread taking what no thread does, a thread's failure thrown again on the
// calling thread, an interrupt that stops the waiting, threads that give their CPUs back to calls
// that came since, and a forked child that holds what its one thread holds.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "kolva-parser/src/stack.hpp"
#include "kolva-parser/src/workers.hpp"
#include "kolva-syntax/src/arena.hpp"
#include "tests/painted_stack.hpp"

namespace kolva_parser {
namespace {

namespace fs = std::filesystem;

struct QuotaCase {
  const char* name;
  const char* mountinfo;
  const char* cgroup;
  // Each file under the fake root, and its text.
  std::vector<std::pair<std::string, std::string>> files;
  std::optional<size_t> cpus;
};

const char* const kV2Mount = "30 23 0:26 / /sys/fs/cgroup rw,nosuid - cgroup2 cgroup2 rw\n";
const char* const kV1Mount =
    "33 32 0:30 / /sys/fs/cgroup/cpu,cpuacct rw,relatime - cgroup cgroup rw,cpu,cpuacct\n"
    "35 32 0:32 / /sys/fs/cgroup/cpuset rw,relatime - cgroup cgroup rw,cpuset\n";

const QuotaCase kQuotaCases[] = {
    {"v2_without_a_limit", kV2Mount, "0::/user/app\n", {{"/sys/fs/cgroup/user/app/cpu.max", "max 100000\n"}}, {}},
    {"v2_rounded_up", kV2Mount, "0::/app\n", {{"/sys/fs/cgroup/app/cpu.max", "150000 100000\n"}}, 2},
    {"v2_set_by_a_parent", kV2Mount, "0::/user/app\n",
     {{"/sys/fs/cgroup/user/app/cpu.max", "max 100000\n"}, {"/sys/fs/cgroup/user/cpu.max", "300000 100000\n"}}, 3},
    {"v2_least_on_the_way_up", kV2Mount, "0::/user/app\n",
     {{"/sys/fs/cgroup/user/app/cpu.max", "400000 100000\n"}, {"/sys/fs/cgroup/user/cpu.max", "100000 100000\n"}}, 1},
    {"v2_in_a_container", "30 23 0:26 /docker/x /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n", "0::/docker/x\n",
     {{"/sys/fs/cgroup/cpu.max", "50000 100000\n"}}, 1},
    {"v1", kV1Mount, "4:cpu,cpuacct:/batch\n3:cpuset:/\n",
     {{"/sys/fs/cgroup/cpu,cpuacct/batch/cpu.cfs_quota_us", "250000\n"},
      {"/sys/fs/cgroup/cpu,cpuacct/batch/cpu.cfs_period_us", "100000\n"}},
     3},
    {"v1_without_a_limit", kV1Mount, "4:cpu,cpuacct:/\n",
     {{"/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_quota_us", "-1\n"}, {"/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_period_us", "100000\n"}},
     {}},
    {"no_cgroups", "", "", {}, {}},
};

class CgroupQuota : public ::testing::TestWithParam<QuotaCase> {};

TEST_P(CgroupQuota, IsTheLeastOnTheWayToTheRoot) {
  const QuotaCase& c = GetParam();
  const fs::path root = fs::path(::testing::TempDir()) / ("kolva_cgroups_" + std::to_string(getpid()) + "_" + c.name);
  fs::create_directories(root / "proc/self");
  std::ofstream(root / "proc/self/mountinfo") << c.mountinfo;
  std::ofstream(root / "proc/self/cgroup") << c.cgroup;
  for (const auto& [path, text] : c.files) {
    const fs::path file = root / path.substr(1);
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  EXPECT_EQ(cgroup_cpu_quota(root.string()), c.cpus);
  fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Cases, CgroupQuota, ::testing::ValuesIn(kQuotaCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs `work` with the calling thread allowed on its first `cpus` CPUs only.
template <class Work>
void on_cpus(size_t cpus, Work work) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  cpu_set_t fewer;
  CPU_ZERO(&fewer);
  for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && static_cast<size_t>(taken) < cpus; ++cpu) {
    if (CPU_ISSET(cpu, &before)) {
      CPU_SET(cpu, &fewer);
      ++taken;
    }
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof fewer, &fewer), 0);
  work();
  sched_setaffinity(0, sizeof before, &before);
}

// The threads that ran a job's parts, each part counted once.
struct Ran {
  std::mutex lock;
  std::set<std::thread::id> threads;
  std::vector<int> parts;

  void part(size_t p) {
    const std::lock_guard<std::mutex> hold(lock);
    threads.insert(std::this_thread::get_id());
    ++parts[p];
  }
};

TEST(WorkerPool, FollowsTheAffinityMask) {
  on_cpus(1, [] {
    WorkerPool pool;
    EXPECT_EQ(pool.threads(), 1u);
    Ran ran;
    ran.parts.resize(6);
    WorkerJob job(pool, ran.parts.size(), [&](size_t p) { ran.part(p); });
    EXPECT_EQ(job.threads_started(), 0u);
    job.finish();
    EXPECT_EQ(ran.threads, std::set<std::thread::id>{std::this_thread::get_id()});
    EXPECT_EQ(ran.parts, std::vector<int>(6, 1));
  });
  if (std::thread::hardware_concurrency() < 2) return;
  on_cpus(2, [] { EXPECT_EQ(WorkerPool().threads(), 2u); });
}

TEST(WorkerPool, NeverRunsMoreThanItsCap) {
  EXPECT_LE(WorkerPool().threads(), kMostThreads);
  EXPECT_EQ(WorkerPool(nullptr, 100).threads(), kMostThreads);
}

TEST(WorkerJob, RunsEveryPartOnce) {
  for (size_t threads : {1, 2, 4, 8}) {
    WorkerPool pool(nullptr, threads);
    Ran ran;
    ran.parts.resize(40);
    WorkerJob job(pool, ran.parts.size(), [&](size_t p) { ran.part(p); });
    EXPECT_EQ(job.threads_started(), threads - 1);
    job.finish();
    EXPECT_EQ(ran.parts, std::vector<int>(40, 1)) << threads << " threads";
    EXPECT_LE(ran.threads.size(), threads);
  }
}

TEST(WorkerJob, TheCallerTakesAPartNoThreadHasTaken) {
  WorkerPool pool(nullptr, 1);
  Ran ran;
  ran.parts.resize(3);
  WorkerJob job(pool, ran.parts.size(), [&](size_t p) { ran.part(p); });
  EXPECT_TRUE(job.take(0));
  EXPECT_FALSE(job.take(0));
  EXPECT_FALSE(job.take(2));
  job.finish();
  EXPECT_EQ(ran.parts, std::vector<int>(3, 1));
}

TEST(WorkerJob, ThrowsWhatAThreadThrew) {
  WorkerPool pool(nullptr, 2);
  std::atomic<bool> taken = false;
  WorkerJob job(pool, 1, [&](size_t) {
    taken = true;
    throw std::runtime_error("the part failed");
  });
  if (job.threads_started() == 0) GTEST_SKIP() << "no thread could be made";
  while (!taken) std::this_thread::yield();
  EXPECT_THROW(job.finish(), std::runtime_error);
}

// The parts run until the call is stopped: the calling thread, in a part or waiting for the
// threads, polls the interrupt and throws once its check says stop, and the threads see it.
TEST(WorkerJob, AnInterruptStopsTheJob) {
  std::atomic<int> asked = 0;
  Interrupt interrupt([](void* asked) { return ++*static_cast<std::atomic<int>*>(asked) > 3; }, &asked);
  WorkerPool pool(&interrupt, 3);
  WorkerJob job(pool, 3, [&](size_t) {
    InterruptPoll poll(&interrupt, !on_worker_thread());
    for (;;) {
      poll.poll();
      std::this_thread::yield();
    }
  });
  EXPECT_THROW(job.finish(), Interrupted);
  EXPECT_TRUE(interrupt.stopped());
}

// The threads' stacks hold what the calling thread has left, however small its stack: the
// nesting limit of the call holds on them too.
TEST(WorkerJob, ThreadsHoldTheCallersStack) {
  kolva_test::on_small_stack(256 << 10, [] {
    WorkerPool pool(nullptr, 3);
    const size_t caller = StackBudget::of_calling_thread().bytes();
    std::vector<size_t> budgets(2);
    std::atomic<size_t> done = 0;
    WorkerJob job(pool, budgets.size(), [&](size_t p) {
      budgets[p] = StackBudget::of_calling_thread().bytes();
      ++done;
    });
    if (job.threads_started() == 0) GTEST_SKIP() << "no thread could be made";
    // Left to the threads: the calling thread takes no part before it finishes the job.
    while (done < budgets.size()) std::this_thread::yield();
    job.finish();
    for (size_t budget : budgets) EXPECT_GE(budget, caller);
  });
}

// The CPUs of the calling thread, at most `most`.
size_t cpus_here(size_t most) {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return std::min(most, static_cast<size_t>(CPU_COUNT(&set)));
}

// A job whose parts wait until `go`: its threads hold their CPUs until then.
struct Held {
  std::atomic<bool> go = false;
  void part() const {
    while (!go) std::this_thread::yield();
  }
};

// `callers` threads, each holding its pool, start a job each once all hold theirs: the threads
// the jobs started, all in flight at once.
size_t threads_beside(size_t callers) {
  std::barrier all(static_cast<ptrdiff_t>(callers));
  std::atomic<size_t> started = 0;
  Held held;
  std::vector<std::thread> threads;
  for (size_t i = 0; i < callers; ++i) {
    threads.emplace_back([&] {
      WorkerPool pool;
      all.arrive_and_wait();
      WorkerJob job(pool, 16, [&](size_t) { held.part(); });
      started += job.threads_started();
      all.arrive_and_wait();
      held.go = true;
      job.finish();
    });
  }
  for (std::thread& thread : threads) thread.join();
  return started;
}

// The calls in flight share the CPUs: the calling threads hold theirs whatever is left, and the
// jobs' threads take only the rest.
TEST(WorkerPool, CallsInFlightShareTheCpus) {
  const size_t cpus = cpus_here(4);
  if (cpus < 2) GTEST_SKIP() << "one CPU: no job starts a thread";
  on_cpus(cpus, [cpus] {
    for (size_t callers : {size_t{1}, cpus / 2, cpus, 2 * cpus}) {
      EXPECT_EQ(threads_beside(callers), callers < cpus ? cpus - callers : 0) << callers << " callers";
    }
  });
}

TEST(WorkerPool, NestedPoolsHoldTheThreadsCpuOnce) {
  on_cpus(2, [] {
    WorkerPool call;
    WorkerPool nested;
    EXPECT_EQ(nested.threads(), cpus_here(2));
  });
}

// Threads started before more callers came give their CPUs back between parts: each runs at
// most the part it had taken once the callers hold theirs.
TEST(WorkerJob, ThreadsGiveTheirCpusBackToCallersThatCame) {
  const size_t cpus = cpus_here(4);
  if (cpus < 2) GTEST_SKIP() << "one CPU: no job starts a thread";
  on_cpus(cpus, [cpus] {
    WorkerPool pool;
    std::atomic<bool> others_hold = false;
    std::atomic<size_t> after = 0;
    std::vector<std::atomic<int>> ran(400);
    WorkerJob job(pool, ran.size(), [&](size_t p) {
      const bool late = others_hold;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      ++ran[p];
      if (late && on_worker_thread()) ++after;
    });
    ASSERT_EQ(job.threads_started(), cpus - 1);
    std::barrier holding(static_cast<ptrdiff_t>(cpus));
    Held held;
    std::vector<std::thread> callers;
    for (size_t i = 1; i < cpus; ++i) {
      callers.emplace_back([&] {
        WorkerPool theirs;
        holding.arrive_and_wait();
        held.part();
      });
    }
    holding.arrive_and_wait();
    others_hold = true;
    job.finish();
    held.go = true;
    for (std::thread& caller : callers) caller.join();
    EXPECT_LE(after, cpus - 1);
    for (const std::atomic<int>& count : ran) EXPECT_EQ(count, 1);
  });
}

// A gate that opens once told, and tells when a thread waits at it.
struct Gate {
  std::mutex lock;
  std::condition_variable changed;
  bool open = false;
  bool waited = false;

  PartGate of_job() {
    return PartGate{[this](size_t) {
                      const std::lock_guard<std::mutex> hold(lock);
                      return open;
                    },
                    [this](size_t) {
                      std::unique_lock<std::mutex> hold(lock);
                      waited = true;
                      changed.notify_all();
                      changed.wait(hold, [this] { return open; });
                      return true;
                    }};
  }
  void wait_for_a_thread() {
    std::unique_lock<std::mutex> hold(lock);
    changed.wait(hold, [this] { return waited; });
  }
  void let_through() {
    {
      const std::lock_guard<std::mutex> hold(lock);
      open = true;
    }
    changed.notify_all();
  }
};

// A thread that waits at the gate holds no CPU meanwhile: a call that comes then may start a
// thread on it. Once the gate opens, every part runs once.
TEST(WorkerJob, AThreadWaitingAtTheGateHoldsNoCpu) {
  if (cpus_here(3) < 3) GTEST_SKIP() << "fewer than three CPUs: the other call would find none left";
  on_cpus(3, [] {
    WorkerPool pool;
    Gate gate;
    Ran ran;
    ran.parts.resize(4);
    WorkerJob job(pool, ran.parts.size(), [&](size_t p) { ran.part(p); }, 1, gate.of_job());
    ASSERT_EQ(job.threads_started(), 1u);
    gate.wait_for_a_thread();
    size_t theirs = 0;
    std::thread([&] { theirs = WorkerPool().threads(); }).join();
    EXPECT_EQ(theirs, 2u);
    gate.let_through();
    job.finish();
    EXPECT_EQ(ran.parts, std::vector<int>(4, 1));
  });
}

TEST(WorkerJob, NamesItsThreads) {
  WorkerPool pool(nullptr, 2);
  std::string name;
  std::atomic<bool> done = false;
  WorkerJob job(pool, 1, [&](size_t) {
    char buffer[16] = {};
    pthread_getname_np(pthread_self(), buffer, sizeof buffer);
    name = buffer;
    done = true;
  });
  if (job.threads_started() == 0) GTEST_SKIP() << "no thread could be made";
  // Left to the thread: the calling thread takes no part before it finishes the job.
  while (!done) std::this_thread::yield();
  job.finish();
  EXPECT_EQ(name, kWorkerThreadName);
}

// A child forked while calls hold every CPU and their threads lock and unlock the pool of large
// blocks: it holds no CPU of theirs, and the pool is not locked by a thread it does not have.
TEST(WorkerPool, AForkedChildHoldsOnlyItsOwnThreadsCpus) {
  on_cpus(2, [] {
    std::atomic<bool> stop = false;
    // The parts the calls run at once, and those of them begun.
    std::atomic<size_t> parts = 0, begun = 0, calls_started = 0;
    std::vector<std::thread> calls;
    for (int i = 0; i < 2; ++i) {
      calls.emplace_back([&] {
        // Capped, the pool keeps its thread and that thread's CPU whatever the other call holds.
        WorkerPool pool(nullptr, 2);
        WorkerJob job(pool, 2, [&](size_t) {
          // The block goes to and from the pool itself, not through an arena, whose list of blocks
          // is on the heap: AddressSanitizer's allocator does not lock itself across a fork as the
          // C library's does, so a child could find it locked by a thread it does not have.
          kolva_syntax::give_block(kolva_syntax::take_block(kolva_syntax::kHugePage));
          ++begun;
          // Reading what the pool holds does little but lock it: the forks come while a thread
          // holds the pool's lock far more often than between the frees themselves.
          while (!stop) kolva_syntax::pooled_block_bytes();
        });
        parts += 1 + job.threads_started();
        ++calls_started;
        job.finish();
      });
    }
    // Every thread is in its part, past what it allocated to start.
    while (calls_started < 2 || begun < parts) std::this_thread::yield();
    for (int fork_number = 0; fork_number < 20; ++fork_number) {
      const pid_t child = fork();
      ASSERT_GE(child, 0) << std::strerror(errno);
      if (child == 0) {
        alarm(10);
        kolva_syntax::Arena().allocate(kolva_syntax::kHugePage, 8);
        WorkerPool pool;
        _exit(pool.threads() == cpus_here(2) ? 0 : 1);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    stop = true;
    for (std::thread& call : calls) call.join();
  });
}

}  // namespace
}  // namespace kolva_parser
