// The stack one level of the grammar's nesting takes in the running build, measured rather than
// estimated: sanitizers, -O0 and other compilers make frames of their own sizes, and a limit
// worked out from another build's would let a pass run off its stack, or stop passes at
// different depths.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kolva_parser {

// What the nesting guards of a measured reading saw: the lowest stack position at the start of
// a level, the deepest level, and whether the stack ran out before the reading was done.
class LevelMeter {
 public:
  uintptr_t floor = 0;  // where the thread's stack runs out: set by the reading
  uintptr_t lowest = UINTPTR_MAX;
  size_t deepest = 0;
  bool ran_out = false;
};

// The most stack one guard level of the grammar takes in this build, in any mode, with room to
// spare: measured when the build was made (learnt.hpp), or else once per process.
size_t level_frame();

// The same, measured now: read from a few constructs that nest, each at two depths.
size_t measure_level_frame();

}  // namespace kolva_parser
