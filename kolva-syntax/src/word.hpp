// One 64-bit word holding an address, or a token's Metadata, in its low 48 bits, where user-space
// addresses on x86-64 and aarch64 lie, and a 16-bit number in the top 16: a choice's alternative
// (kolva-syntax/src/choice.hpp) or a list's count (List in kolva-syntax/src/arena.hpp). The tree
// holds millions of both, and in a word they take half the bytes of a number beside a pointer.
#pragma once

#include <cstdint>

namespace kolva_syntax {

inline constexpr unsigned kPayloadBits = 48;
inline constexpr uint64_t kPayloadMask = (uint64_t{1} << kPayloadBits) - 1;

// A payload beyond 48 bits cannot be kept: the call fails as if out of memory rather than
// keeping a corrupted address.
[[noreturn]] void payload_out_of_reach();

// The word of `top` above `payload`.
inline uint64_t packed_word(uint16_t top, uint64_t payload) {
  if (payload > kPayloadMask) payload_out_of_reach();
  return uint64_t{top} << kPayloadBits | payload;
}

}  // namespace kolva_syntax
