// A choice record is one packed word (kolva-syntax/src/word.hpp): the alternative's tag in the
// top 16 bits, its payload (a pointer, or a token's Metadata) in the low 48. The generated records
// name the word through views of one union, so that `x->alt` and `x->payload->field` read as plain
// members would.
#pragma once

#include <bit>
#include <cstdint>

#include "kolva-syntax/src/arena.hpp"
#include "kolva-syntax/src/word.hpp"

namespace kolva_syntax {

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
  return packed_word(static_cast<uint16_t>(alt), std::bit_cast<uint64_t>(payload));
}

// A choice record of alternative `alt` holding `payload`, made in the arena.
template <class Record, class T>
Record* make_choice(Arena& arena, typename Record::Alt alt, T payload) {
  static_assert(sizeof(Record) == sizeof(uint64_t));
  return arena.make<Record>(ChoiceTag<typename Record::Alt>{choice_word(alt, payload)});
}

}  // namespace kolva_syntax
