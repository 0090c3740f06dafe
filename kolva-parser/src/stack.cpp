#include "kolva-parser/src/stack.hpp"

#include <pthread.h>

#include <algorithm>
#include <cstdint>

namespace kolva_parser {

namespace {

// Assumed when the thread library cannot tell (the main thread where /proc is not mounted, or a
// coroutine's stack of its own): the smallest stack a call is promised to work on.
constexpr size_t kUnknownStack = 256 << 10;

// The addresses the calling thread's stack spans; both 0 when they are not known.
struct StackBounds {
  uintptr_t floor = 0;
  uintptr_t top = 0;
};

// A thread's stack stays where it is for the thread's life, and finding the main thread's means
// reading /proc/self/maps, so each thread asks once.
StackBounds stack_bounds() {
  thread_local StackBounds bounds;
  thread_local bool asked = false;
  if (asked) return bounds;
  asked = true;
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return bounds;
  void* lowest = nullptr;
  size_t size = 0;
  size_t guard = 0;
  if (pthread_attr_getstack(&attributes, &lowest, &size) == 0 && pthread_attr_getguardsize(&attributes, &guard) == 0) {
    // Whether the size counts the guard pages differs between versions of the library; they are
    // never usable, so they are left out either way.
    bounds.floor = reinterpret_cast<uintptr_t>(lowest) + guard;
    bounds.top = reinterpret_cast<uintptr_t>(lowest) + size;
  }
  pthread_attr_destroy(&attributes);
  return bounds;
}

}  // namespace

StackBudget StackBudget::of_calling_thread() {
  const uintptr_t here = stack_position();
  const StackBounds bounds = stack_bounds();
  const bool known = bounds.floor < here && here <= bounds.top;
  const size_t room = std::min(known ? here - bounds.floor : kUnknownStack, kLargestStack);
  // Half the reserve is for the frames below a level's start, the other half for those above the
  // first level, which the floor need not leave room for.
  return StackBudget(room > kStackFrames.reserve ? room - kStackFrames.reserve : 0,
                     here - room + kStackFrames.reserve / 2);
}

}  // namespace kolva_parser
