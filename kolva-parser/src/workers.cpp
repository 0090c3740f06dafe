#include "kolva-parser/src/workers.hpp"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <string_view>
#include <thread>
#include <utility>

#include "kolva-parser/src/files.hpp"
#include "kolva-parser/src/stack.hpp"

namespace kolva_parser {

namespace {

// The text of a small file of /proc or /sys, empty when it cannot be read.
std::string small_file(const std::string& path) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  std::string text;
  if (file.get() < 0) return text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(file.get(), buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  return text;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

bool lists(std::string_view list, std::string_view item) {
  const std::vector<std::string_view> items = split(list, ',');
  return std::find(items.begin(), items.end(), item) != items.end();
}

// A number at the start of `text`; none for anything else ("max", "-1").
std::optional<unsigned long long> number(std::string_view text) {
  unsigned long long value = 0;
  size_t digits = 0;
  for (; digits < text.size() && text[digits] >= '0' && text[digits] <= '9'; ++digits) {
    if (value > (ULLONG_MAX - 9) / 10) return std::nullopt;
    value = value * 10 + static_cast<unsigned long long>(text[digits] - '0');
  }
  if (digits == 0) return std::nullopt;
  return value;
}

// The CPUs a quota of `quota` microseconds in every `period` gives, rounded up.
std::optional<size_t> quota_cpus(std::optional<unsigned long long> quota, std::optional<unsigned long long> period) {
  if (!quota || !period || *period == 0) return std::nullopt;
  return static_cast<size_t>(std::max<unsigned long long>(1, (*quota + *period - 1) / *period));
}

// The quota one cgroup directory sets, in the files of version 2 or of version 1.
std::optional<size_t> directory_quota(const std::string& directory, bool v2) {
  if (v2) {
    // The fields point into the text, which must outlive them.
    const std::string max = small_file(directory + "/cpu.max");
    const std::vector<std::string_view> fields = split(max, ' ');
    if (fields.size() < 2) return std::nullopt;
    return quota_cpus(number(fields[0]), number(fields[1]));
  }
  return quota_cpus(number(small_file(directory + "/cpu.cfs_quota_us")),
                    number(small_file(directory + "/cpu.cfs_period_us")));
}

// Where a hierarchy of cgroups is mounted: the cgroup path at the mount point and the point.
struct Mount {
  std::string root;
  std::string point;
};

// The mount of the version 2 hierarchy, or of the version 1 hierarchy that controls the CPU.
std::optional<Mount> cgroup_mount(const std::string& mountinfo, bool v2) {
  for (std::string_view line : split(mountinfo, '\n')) {
    const std::vector<std::string_view> fields = split(line, ' ');
    const auto dash = std::find(fields.begin(), fields.end(), "-");
    if (fields.size() < 5 || fields.end() - dash < 4) continue;
    const std::string_view type = dash[1];
    if (v2 ? type == "cgroup2" : type == "cgroup" && lists(dash[3], "cpu")) {
      return Mount{std::string(fields[3]), std::string(fields[4])};
    }
  }
  return std::nullopt;
}

// The cgroup path of this process in the version 2 hierarchy, or in the version 1 hierarchy
// that controls the CPU.
std::optional<std::string> cgroup_path(const std::string& cgroups, bool v2) {
  for (std::string_view line : split(cgroups, '\n')) {
    const std::vector<std::string_view> fields = split(line, ':');
    if (fields.size() < 3) continue;
    if (v2 ? fields[0] == "0" && fields[1].empty() : lists(fields[1], "cpu")) {
      return std::string(line.substr(fields[0].size() + fields[1].size() + 2));
    }
  }
  return std::nullopt;
}

// The smallest quota from the process's cgroup up to the mount point of its hierarchy.
std::optional<size_t> hierarchy_quota(const std::string& root, bool v2) {
  const std::optional<Mount> mount = cgroup_mount(small_file(root + "/proc/self/mountinfo"), v2);
  const std::optional<std::string> path = cgroup_path(small_file(root + "/proc/self/cgroup"), v2);
  if (!mount || !path) return std::nullopt;
  // Inside a container the mount's root is the container's cgroup, which the path begins with.
  std::string below;
  if (mount->root == "/") {
    below = *path;
  } else if (path->starts_with(mount->root)) {
    below = path->substr(mount->root.size());
  }
  std::optional<size_t> least;
  for (;;) {
    while (!below.empty() && below.back() == '/') below.pop_back();
    if (const std::optional<size_t> quota = directory_quota(root + mount->point + below, v2)) {
      least = least ? std::min(*least, *quota) : *quota;
    }
    if (below.empty()) return least;
    below.resize(below.rfind('/') == std::string::npos ? 0 : below.rfind('/'));
  }
}

size_t affinity_cpus() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<size_t>(std::max(1, CPU_COUNT(&set)));
  // More CPUs than the set holds: the mask is not what limits a few threads.
  return std::max(1u, std::thread::hardware_concurrency());
}

// What a thread's stack must hold beyond the calling thread's room: the thread's own record and
// storage, which the library carves from the stack, and its guard page.
constexpr size_t kThreadOverhead = 128 << 10;

// A stack that holds what the calling thread's holds, and so the call's nesting.
size_t thread_stack_bytes() {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t bytes = StackBudget::of_calling_thread().bytes() + kStackFrames.reserve + kThreadOverhead;
  return std::max((bytes + page - 1) / page * page, static_cast<size_t>(PTHREAD_STACK_MIN));
}

thread_local bool worker_thread = false;

// How long the calling thread waits for a job's threads between polls of the interrupt.
constexpr std::chrono::milliseconds kPollWait{2};

// The CPUs the calls in flight hold: one for each calling thread, which holds it whatever is
// left, and one for each thread a job started, which takes it only where one is left.
std::atomic<size_t> cpus_held{0};
// The pools alive on this thread; the first holds the thread's CPU.
thread_local size_t pools_here = 0;

// At most `wanted` of the CPUs that the calls leave of `cpus`.
size_t take_cpus(size_t wanted, size_t cpus) {
  size_t held = cpus_held.load(std::memory_order_relaxed);
  for (;;) {
    const size_t taken = std::min(wanted, cpus > held ? cpus - held : 0);
    if (taken == 0 || cpus_held.compare_exchange_weak(held, held + taken, std::memory_order_relaxed)) return taken;
  }
}

// Gives one CPU back where the calls hold more than `cpus`; true when it did.
bool give_back_one_beyond(size_t cpus) {
  size_t held = cpus_held.load(std::memory_order_relaxed);
  while (held > cpus) {
    if (cpus_held.compare_exchange_weak(held, held - 1, std::memory_order_relaxed)) return true;
  }
  return false;
}

void give_back_cpus(size_t count) { cpus_held.fetch_sub(count, std::memory_order_relaxed); }

// A forked child runs only the thread that forked: what the other threads held went with them.
void hold_only_this_thread() { cpus_held.store(pools_here != 0 && !worker_thread ? 1 : 0, std::memory_order_relaxed); }
[[maybe_unused]] const int fork_handler = pthread_atfork(nullptr, nullptr, hold_only_this_thread);

}  // namespace

std::optional<size_t> cgroup_cpu_quota(const std::string& root) {
  const std::optional<size_t> v2 = hierarchy_quota(root, true);
  const std::optional<size_t> v1 = hierarchy_quota(root, false);
  if (v2 && v1) return std::min(*v2, *v1);
  return v2 ? v2 : v1;
}

bool on_worker_thread() { return worker_thread; }

size_t usable_cpus() {
  const size_t cpus = affinity_cpus();
  const std::optional<size_t> quota = cgroup_cpu_quota();
  return quota ? std::min(cpus, *quota) : cpus;
}

// A job's thread holds its CPU through the job: a pool made there holds none of its own.
WorkerPool::WorkerPool(Interrupt* interrupt, size_t threads)
    : interrupt_(interrupt), fixed_(std::min(threads, kMostThreads)), stack_bytes_(thread_stack_bytes()) {
  if (worker_thread || pools_here++ != 0) return;
  holds_cpu_ = true;
  cpus_held.fetch_add(1, std::memory_order_relaxed);
}

WorkerPool::~WorkerPool() {
  if (worker_thread) return;
  --pools_here;
  if (holds_cpu_) give_back_cpus(1);
}

size_t WorkerPool::threads() {
  if (fixed_ != 0) return fixed_;
  // Reading the CPUs takes a few system calls: only a job that may split asks.
  if (cpus_ == 0) cpus_ = usable_cpus();
  const size_t held = cpus_held.load(std::memory_order_relaxed);
  return std::min(kMostThreads, 1 + (cpus_ > held ? cpus_ - held : 0));
}

WorkerJob::WorkerJob(WorkerPool& pool, size_t parts, std::function<void(size_t)> run, size_t most, PartGate gate)
    : interrupt_(pool.interrupt_), cpus_(0), parts_(parts), run_(std::move(run)), gate_(std::move(gate)) {
  const size_t wanted = std::min({most, pool.threads() - 1, parts});
  if (wanted == 0) return;
  // A pool given its cap takes its threads whatever the calls hold, and counts them.
  size_t granted = wanted;
  if (pool.fixed_ != 0) {
    cpus_held.fetch_add(wanted, std::memory_order_relaxed);
  } else {
    cpus_ = pool.cpus_;
    granted = take_cpus(wanted, cpus_);
  }
  start_threads(granted, pool.stack_bytes_);
  give_back_cpus(granted - threads_.size());
}

void WorkerJob::start_threads(size_t count, size_t stack_bytes) {
  if (count == 0) return;
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return;
  if (pthread_attr_setstacksize(&attributes, stack_bytes) == 0) {
    threads_.reserve(count);
    for (size_t i = 0; i < count; ++i) {
      {
        const std::lock_guard<std::mutex> hold(mutex_);
        ++running_;
      }
      pthread_t thread;
      if (pthread_create(&thread, &attributes, run_thread, this) != 0) {
        const std::lock_guard<std::mutex> hold(mutex_);
        --running_;
        break;
      }
      threads_.push_back(thread);
    }
  }
  pthread_attr_destroy(&attributes);
}

WorkerJob::~WorkerJob() {
  stop();
  wait(false);
}

void* WorkerJob::run_thread(void* job) {
  auto* self = static_cast<WorkerJob*>(job);
  worker_thread = true;
  pthread_setname_np(pthread_self(), kWorkerThreadName);
  bool holds_cpu = true;
  try {
    holds_cpu = self->run_parts(true);
  } catch (...) {
    const std::lock_guard<std::mutex> hold(self->mutex_);
    if (!self->failure_) self->failure_ = std::current_exception();
    self->next_.store(self->parts_);
  }
  if (holds_cpu) give_back_cpus(1);
  const std::lock_guard<std::mutex> hold(self->mutex_);
  --self->running_;
  self->ended_.notify_all();
  return nullptr;
}

bool WorkerJob::run_parts(bool on_thread) {
  for (;;) {
    // Calls that began since this thread started hold their CPUs whatever is left: one thread
    // too many gives its CPU back.
    if (on_thread && cpus_ != 0 && give_back_one_beyond(cpus_)) return false;
    size_t part = next_.load();
    if (part >= parts_) return true;
    if (on_thread && gate_.open && !gate_.open(part)) {
      if (!wait_at_gate(part)) return false;
      continue;
    }
    // Another thread, or the caller's claim, may have taken it since.
    if (next_.compare_exchange_strong(part, part + 1)) run_(part);
  }
}

bool WorkerJob::wait_at_gate(size_t part) {
  give_back_cpus(1);
  if (!gate_.wait(part)) return false;
  // A pool given its cap counts its threads whatever the calls hold.
  if (cpus_ == 0) {
    cpus_held.fetch_add(1, std::memory_order_relaxed);
    return true;
  }
  return take_cpus(1, cpus_) == 1;
}

bool WorkerJob::claim(size_t part) {
  size_t next = part;
  return next_.compare_exchange_strong(next, part + 1);
}

bool WorkerJob::take(size_t part) {
  if (!claim(part)) return false;
  run_(part);
  return true;
}

void WorkerJob::finish() {
  run_parts(false);
  wait(true);
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void WorkerJob::wait(bool poll) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    while (running_ > 0) {
      if (!poll || interrupt_ == nullptr) {
        ended_.wait(lock);
        continue;
      }
      ended_.wait_for(lock, kPollWait);
      if (running_ == 0) break;
      // Stopped, the call throws from here, and the threads see it at their next poll.
      lock.unlock();
      interrupt_->poll();
      lock.lock();
    }
  }
  for (pthread_t thread : std::exchange(threads_, {})) pthread_join(thread, nullptr);
}

}  // namespace kolva_parser
