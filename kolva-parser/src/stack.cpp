#include "kolva-parser/src/stack.hpp"

#include <pthread.h>
#include <sys/auxv.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

// Where the dynamic loader saw the main thread's stack begin.
extern "C" void* __libc_stack_end;

namespace kolva_parser {

namespace {

// Assumed when the thread library cannot tell (the main thread where /proc is not mounted, or a
// coroutine's stack of its own): the smallest stack a call is promised to work on.
constexpr size_t kUnknownStack = 256 << 10;

// A thread's stack stays where it is for the thread's life, so each thread asks once.
StackBounds stack_bounds() {
  thread_local StackBounds bounds;
  thread_local bool asked = false;
  if (asked) return bounds;
  asked = true;
  const std::optional<StackBounds> main = main_stack_bounds();
  bounds = main ? *main : reported_stack_bounds();
  return bounds;
}

}  // namespace

StackBounds reported_stack_bounds() {
  StackBounds bounds;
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

// The thread library finds the end of the main thread's stack mapping in /proc/self/maps, which
// takes a quarter of a millisecond in a large process. The kernel writes the executable's name
// last below that end, one pointer short of it, and names its place in the auxiliary vector.
std::optional<StackBounds> main_stack_bounds() {
  if (gettid() != getpid()) return std::nullopt;
  const auto* name = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
  const uintptr_t page = getauxval(AT_PAGESZ);
  rlimit limit{};
  if (name == nullptr || page == 0 || getrlimit(RLIMIT_STACK, &limit) != 0) return std::nullopt;
  const uintptr_t end = reinterpret_cast<uintptr_t>(name) + std::strlen(name) + 1 + sizeof(void*);
  const uintptr_t top = (reinterpret_cast<uintptr_t>(__libc_stack_end) & -page) + page;
  // A loader that laid out the stack itself (a debugger's, an emulator's) puts the name elsewhere.
  if (end % page != 0 || top > end || end - top > kLargestStack) return std::nullopt;
  // The library's own reckoning: the limit counts from the mapping's end, whole pages.
  const size_t above = end - top;
  const size_t size = limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur - above >= top
                          ? top
                          : (limit.rlim_cur - above) & -page;
  // A child forked by another thread runs on that thread's stack, which the library knows.
  const uintptr_t here = stack_position();
  if (here > top || here < top - size) return std::nullopt;
  return StackBounds{top - size, top};
}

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
