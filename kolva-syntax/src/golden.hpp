// Fibonacci hashing, for the open-addressed tables keyed by addresses, positions and counts, whose
// low bits repeat: the top bits of a product by 2^64 over the golden ratio depend on every bit of
// the key.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kolva_syntax {

inline constexpr uint64_t kGoldenMix = 0x9E3779B97F4A7C15u;

// The slot of `key` in a table of 2^(64 - shift) slots.
constexpr size_t golden_slot(uint64_t key, unsigned shift) {
  return static_cast<size_t>((key * kGoldenMix) >> shift);
}

}  // namespace kolva_syntax
