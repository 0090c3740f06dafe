// The bounds of the main thread's stack, read from what the process was started with, are those
// the thread library reports from /proc, under any stack limit; other threads, and a thread off the
// main stack, ask the library.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <thread>

#include "kolva-parser/src/stack.hpp"

namespace kolva_parser {
namespace {

// The stack limit set for the life of a test, and the one before it set back after.
class StackLimit {
 public:
  explicit StackLimit(rlim_t soft) {
    getrlimit(RLIMIT_STACK, &before_);
    rlimit limit = before_;
    limit.rlim_cur = soft;
    set_ = soft <= before_.rlim_max && setrlimit(RLIMIT_STACK, &limit) == 0;
  }
  ~StackLimit() { setrlimit(RLIMIT_STACK, &before_); }
  bool set() const { return set_; }

 private:
  rlimit before_{};
  bool set_ = false;
};

class MainStack : public testing::TestWithParam<rlim_t> {};

TEST_P(MainStack, BoundsAreTheLibrarys) {
  const StackLimit limit(GetParam());
  if (!limit.set()) GTEST_SKIP() << "the stack limit cannot be set so";
  const std::optional<StackBounds> bounds = main_stack_bounds();
  ASSERT_TRUE(bounds.has_value());
  const StackBounds reported = reported_stack_bounds();
  EXPECT_EQ(bounds->top, reported.top);
  EXPECT_EQ(bounds->floor, reported.floor);
}

INSTANTIATE_TEST_SUITE_P(Limits, MainStack, testing::Values(rlim_t{1} << 20, rlim_t{8} << 20, rlim_t{48} << 20));

TEST(MainStack, UnlimitedLeavesTheLargestStack) {
  const StackLimit limit(RLIM_INFINITY);
  if (!limit.set()) GTEST_SKIP() << "the stack limit cannot be lifted";
  const std::optional<StackBounds> bounds = main_stack_bounds();
  ASSERT_TRUE(bounds.has_value());
  const uintptr_t here = stack_position();
  EXPECT_GE(here - bounds->floor, kLargestStack);
  EXPECT_GE(here - reported_stack_bounds().floor, kLargestStack);
  EXPECT_EQ(bounds->top, reported_stack_bounds().top);
}

TEST(MainStack, OtherThreadsAskTheLibrary) {
  std::optional<StackBounds> bounds = StackBounds{1, 2};
  std::thread([&] { bounds = main_stack_bounds(); }).join();
  EXPECT_FALSE(bounds.has_value());
}

// The one thread of a child forked by another thread is the main thread on that thread's stack.
TEST(MainStack, AChildForkedByAThreadAsksTheLibrary) {
  int status = -1;
  std::thread([&] {
    const pid_t child = fork();
    if (child == 0) _exit(main_stack_bounds().has_value() ? 1 : 0);
    if (child > 0) waitpid(child, &status, 0);
  }).join();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace kolva_parser
