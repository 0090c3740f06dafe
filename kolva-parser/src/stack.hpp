// How deep one call may recurse. When a call starts, the stack its thread has left becomes a
// budget, and every level of a routine that input depth drives takes its frames from it, so that
// input nested too deeply for the thread ends in a clean error on any thread, however small.
// Where a level is entered, the live stack position is also held against the bounds of the
// thread running it: a build whose frames outgrow the budget stops with the same error rather
// than run off its stack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kolva_parser {

// The most stack one level of each recursive routine of the preprocessor takes in this build,
// with room to spare, and the stack kept back for what no level counts: the frames from an entry
// point down to the first level, and those below the last. The grammar's levels are measured by
// the running build instead (kolva-parser/src/parser/level_frame.hpp).
// tests/preprocessor/test_stack_frames.cpp and tests/parser/test_stack_frames.cpp measure them.
struct StackFrames {
  size_t include_level;     // an "`include" whose file is being read
  size_t macro_level;       // a macro use whose actual arguments or defaults are being expanded
  size_t expression_level;  // a nested operand of a "`ifdef" condition
  size_t reserve;
};

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KOLVA_STACK_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KOLVA_STACK_SANITIZER 1
#endif
#endif

#if defined(KOLVA_STACK_SANITIZER)
// Every local the sanitizer watches gets red zones around it, or its accesses calls of their own.
inline constexpr StackFrames kStackFrames{20 << 10, 28 << 10, 6 << 10, 96 << 10};
#elif defined(__OPTIMIZE__)
inline constexpr StackFrames kStackFrames{5 << 9, 5 << 9, 5 << 8, 32 << 10};
#else
inline constexpr StackFrames kStackFrames{4 << 10, 4 << 10, 2 << 10, 64 << 10};
#endif

// Where a thread's stack would not hold more than this, a call takes no more than this: its
// threads would each reserve as much address space.
inline constexpr size_t kLargestStack = size_t{64} << 20;

// The position of the stack in the calling function: one register read, no frame of its own.
inline uintptr_t stack_position() {
#if defined(__x86_64__)
  uintptr_t position;
  asm("movq %%rsp, %0" : "=r"(position));
  return position;
#elif defined(__aarch64__)
  uintptr_t position;
  asm("mov %0, sp" : "=r"(position));
  return position;
#else
  return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
#endif
}

// The addresses a thread's stack spans; both 0 when they are not known.
struct StackBounds {
  uintptr_t floor = 0;
  uintptr_t top = 0;
  bool operator==(const StackBounds&) const = default;
};

// The calling thread's, as the thread library reports them.
StackBounds reported_stack_bounds();
// The main thread's as the library reports them, from what the kernel handed the process at its
// start; none on any other thread, off the main stack, or where the start does not read as the
// kernel lays it out.
std::optional<StackBounds> main_stack_bounds();

// Bytes of stack that one call may still spend on recursion, and the lowest position the
// thread's stack may reach at the start of a level.
class StackBudget {
 public:
  // An empty budget: every level is refused.
  StackBudget() = default;
  StackBudget(size_t bytes, uintptr_t floor) : bytes_(bytes), floor_(floor) {}

  // What the calling thread's stack has left below the caller's frame, at most kLargestStack,
  // less the reserve; its floor lies as far above the end of the stack as the levels' own frames
  // may reach below their start.
  static StackBudget of_calling_thread();

  size_t bytes() const { return bytes_; }
  // How many levels of `frame` bytes each the budget holds.
  size_t levels(size_t frame) const { return bytes_ / frame; }
  // Whether the stack, now at `position`, has gone below the floor.
  bool runs_out(uintptr_t position) const { return position < floor_; }
  uintptr_t floor() const { return floor_; }

 private:
  friend class StackLevel;
  size_t bytes_ = 0;
  uintptr_t floor_ = UINTPTR_MAX;
};

// One level of a recursive routine: while it lives, its frame is taken from the budget. When the
// budget cannot hold the frame, or the stack is already below the floor, nothing is taken and
// the routine must not go deeper.
class StackLevel {
 public:
  StackLevel(StackBudget& budget, size_t frame)
      : budget_(budget), frame_(frame <= budget.bytes_ && !budget.runs_out(stack_position()) ? frame : 0) {
    budget_.bytes_ -= frame_;
  }
  ~StackLevel() { budget_.bytes_ += frame_; }
  StackLevel(const StackLevel&) = delete;
  StackLevel& operator=(const StackLevel&) = delete;

  // Every frame is larger than nothing, so nothing taken means refused.
  bool refused() const { return frame_ == 0; }

 private:
  StackBudget& budget_;
  size_t frame_;
};

// The label of the error that ends input nested more deeply than a call can follow.
inline constexpr std::string_view kTooDeeplyNestedLabel = "less deeply nested code";

}  // namespace kolva_parser
