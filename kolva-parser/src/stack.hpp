// How deep one call may recurse. When a call starts, the stack its thread has left becomes a
// budget, and every level of a routine that input depth drives takes its frames from it, so that
// input nested too deeply for the thread ends in a clean error on any thread, however small.
#pragma once

#include <cstddef>
#include <string_view>

namespace kolva_parser {

// The most stack one level of each recursive routine takes in this build, with room to spare,
// and the stack kept back for what no level counts: the frames from an entry point down to the
// first level, and those below the last. tests/parser/test_stack_frames.cpp measures them.
struct StackFrames {
  size_t parser_level;      // a level of the grammar's nesting guard
  size_t include_level;     // an "`include" whose file is being read
  size_t macro_level;       // a macro use whose actual arguments or defaults are being expanded
  size_t expression_level;  // a nested operand of a "`ifdef" condition
  size_t reserve;
};

#if defined(__SANITIZE_ADDRESS__)
#define KOLVA_STACK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KOLVA_STACK_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(KOLVA_STACK_ADDRESS_SANITIZER)
// Every local the sanitizer watches gets red zones around it.
inline constexpr StackFrames kStackFrames{12 << 10, 20 << 10, 28 << 10, 6 << 10, 96 << 10};
#elif defined(__OPTIMIZE__)
inline constexpr StackFrames kStackFrames{3 << 10, 5 << 9, 5 << 9, 5 << 8, 32 << 10};
#else
inline constexpr StackFrames kStackFrames{6 << 10, 4 << 10, 4 << 10, 2 << 10, 64 << 10};
#endif

// Bytes of stack that one call may still spend on recursion.
class StackBudget {
 public:
  // An empty budget: every level is refused.
  StackBudget() = default;
  explicit StackBudget(size_t bytes) : bytes_(bytes) {}

  // What the calling thread's stack has left below the caller's frame, less the reserve.
  static StackBudget of_calling_thread();

  size_t bytes() const { return bytes_; }
  // How many levels of `frame` bytes each the budget holds.
  size_t levels(size_t frame) const { return bytes_ / frame; }

 private:
  friend class StackLevel;
  size_t bytes_ = 0;
};

// One level of a recursive routine: while it lives, its frame is taken from the budget. When the
// budget cannot hold the frame, nothing is taken and the routine must not go deeper.
class StackLevel {
 public:
  StackLevel(StackBudget& budget, size_t frame) : budget_(budget), frame_(frame <= budget.bytes_ ? frame : 0) {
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
