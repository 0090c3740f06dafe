// Threads for the tests of deep input: one whose stack is painted before it runs, to see how much
// of it a call wrote, and one with a small stack, as a user's thread may have.
#pragma once

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "kolva-parser/src/stack.hpp"

namespace kolva_test {

struct ThreadWork {
  const std::function<void()>* work;
  uintptr_t entry;  // the frame `work` was called from
};

inline void* run_work(void* argument) {
  auto* run = static_cast<ThreadWork*>(argument);
  run->entry = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  (*run->work)();
  return nullptr;
}

// Runs `work` on a thread of its own, on `stack` when it is given, else on a stack of `size` bytes.
inline ThreadWork run_on_thread(const std::function<void()>& work, size_t size, std::vector<unsigned char>* stack) {
  ThreadWork run{&work, 0};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  if (stack != nullptr) {
    pthread_attr_setstack(&attributes, stack->data(), stack->size());
  } else {
    pthread_attr_setstacksize(&attributes, size);
  }
  pthread_t thread;
  if (pthread_create(&thread, &attributes, run_work, &run) == 0) pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  return run;
}

// Runs `work` on a thread with `size` bytes of stack.
inline void on_small_stack(size_t size, const std::function<void()>& work) { run_on_thread(work, size, nullptr); }

// Runs `work` on a thread whose stack was filled with a pattern, and gives how many bytes of it
// lie between the caller of `work` and the deepest byte written.
class PaintedStack {
 public:
  explicit PaintedStack(size_t size) : memory_(size) {}

  size_t depth_of(const std::function<void()>& work) {
    std::memset(memory_.data(), kPaint, memory_.size());
    const ThreadWork run = run_on_thread(work, memory_.size(), &memory_);
    size_t untouched = 0;
    while (untouched < memory_.size() && memory_[untouched] == kPaint) ++untouched;
    return run.entry - reinterpret_cast<uintptr_t>(memory_.data() + untouched);
  }

 private:
  static constexpr unsigned char kPaint = 0xA5;
  std::vector<unsigned char> memory_;
};

// One routine run at two depths: the levels it reached and the stack it wrote below its entry.
struct Measured {
  size_t levels[2];
  size_t depth[2];
};

// Each further level takes at most `frame` bytes, and each run at most the reserve and `frame`
// for every level: the stack budget can then hold whatever the run needs.
inline void expect_within_frames(const std::string& name, const Measured& m, size_t frame) {
  ASSERT_LT(m.levels[0], m.levels[1]) << name;
  const double per_level =
      static_cast<double>(m.depth[1] - m.depth[0]) / static_cast<double>(m.levels[1] - m.levels[0]);
  std::printf("%-28s %7.0f bytes a level, %7zu bytes for %zu levels\n", name.c_str(), per_level, m.depth[1],
              m.levels[1]);
  EXPECT_LE(per_level, static_cast<double>(frame)) << name;
  for (int i = 0; i < 2; ++i) {
    EXPECT_LE(m.depth[i], kolva_parser::kStackFrames.reserve + m.levels[i] * frame) << name << " at " << m.levels[i];
  }
}

}  // namespace kolva_test
