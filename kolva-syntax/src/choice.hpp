// A choice record is one 64-bit word: the alternative's tag in the top 16 bits, its payload (a
// pointer, or a token's Metadata) in the low 48, where user-space addresses on x86-64 and aarch64
// lie. The tree holds millions of choices, and in a word they take half the bytes of a tag beside
// a pointer. The generated records name the word through views of one union, so that `x->alt`
// and `x->payload->field` read as plain members would.
#pragma once

#include <bit>
#include <cstdint>

#include "kolva-syntax/src/arena.hpp"

namespace kolva_syntax {

inline constexpr unsigned kPayloadBits = 48;
inline constexpr uint64_t kPayloadMask = (uint64_t{1} << kPayloadBits) - 1;

// A payload beyond 48 bits cannot be kept: the call fails as if out of memory rather than
// keeping a corrupted address.
[[noreturn]] void payload_out_of_reach();

// The alternative a choice holds, read as its `Alt` enum.
template <class Alt>
struct ChoiceTag {
  uint64_t word;

  operator Alt() const { return static_cast<Alt>(word >> kPayloadBits); }
};

// The payload of one alternative, read as its type `T`.
template <class T>
struct ChoicePayload {
  uint64_t word;

  operator T() const { return std::bit_cast<T>(word & kPayloadMask); }
  T operator->() const { return *this; }
};

// The word of alternative `alt` holding `payload`.
template <class Alt, class T>
uint64_t choice_word(Alt alt, T payload) {
  static_assert(sizeof(T) == sizeof(uint64_t));
  const auto bits = std::bit_cast<uint64_t>(payload);
  if (bits > kPayloadMask) payload_out_of_reach();
  return uint64_t{static_cast<uint16_t>(alt)} << kPayloadBits | bits;
}

// A choice record of alternative `alt` holding `payload`, made in the arena.
template <class Record, class T>
Record* make_choice(Arena& arena, typename Record::Alt alt, T payload) {
  static_assert(sizeof(Record) == sizeof(uint64_t));
  return arena.make<Record>(ChoiceTag<typename Record::Alt>{choice_word(alt, payload)});
}

}  // namespace kolva_syntax
