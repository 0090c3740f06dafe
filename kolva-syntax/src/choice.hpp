// A choice record is one packed word (kolva-syntax/src/word.hpp): the alternative's tag in the
// top 16 bits, its payload (a pointer, or a token's Metadata) in the low 48. The generated records
// name the word through views of one union, so that `x->alt` and `x->payload->field` read as plain
// members would.
//
// A choice whose alternative is itself a choice (an expression's primary, a primary's literal, a
// literal's number) shares that choice's word rather than pointing at a word of its own: its tag
// then names a chain of alternatives from the generated tables, and the word holds the payload at
// the chain's end. Every choice of the chain lies at the same address and reads its own
// alternative from the chain; one of them that is not the last has as its payload the address of
// the word, where the next one lies. Most numbers and names in a tree are such chains, four or
// five choices deep.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "kolva-syntax/generated/node_kind.hpp"
#include "kolva-syntax/src/arena.hpp"
#include "kolva-syntax/src/word.hpp"

namespace kolva_syntax {

// From this tag on, a tag numbers a chain (less this) rather than an alternative.
inline constexpr uint64_t kFusedTag = uint64_t{1} << 15;

// One chain of choices: its steps from kChainLevels[first], and its number among the readings of
// its first choice (that choice's alternatives, then the chains that start at it).
struct FusedChain {
  uint16_t first;
  uint8_t length;
  uint16_t local;
};
// One step of a chain: the choice, its alternative, and the number of the rest of the chain from
// here among that choice's readings.
struct ChainLevel {
  NodeKind kind;
  uint16_t alt;
  uint16_t local;
};
extern const FusedChain kFusedChains[];
extern const ChainLevel kChainLevels[];

// A choice's alternative and its payload's bits, as the choice of kind `kind` at `at` reads them.
struct ChoiceReading {
  uint64_t alt;
  uint64_t payload;
};
ChoiceReading read_fused_choice(uint64_t word, const void* at, NodeKind kind);
// The step of the fused chain that `word` names where the choice of kind `kind` reads it, and the
// chain's last step: a reader that goes down the chain takes each later step from the next one.
struct ChainSteps {
  const ChainLevel* step;
  const ChainLevel* last;
};
ChainSteps fused_chain_steps(uint64_t word, NodeKind kind);
inline ChoiceReading read_choice(uint64_t word, const void* at, NodeKind kind) {
  const uint64_t tag = word >> kPayloadBits;
  if (tag < kFusedTag) [[likely]] return ChoiceReading{tag, word & kPayloadMask};
  return read_fused_choice(word, at, kind);
}

// The alternative a choice holds, read as its `Alt` enum.
template <class Alt, NodeKind kKind>
struct ChoiceTag {
  uint64_t word;

  operator Alt() const { return static_cast<Alt>(read_choice(word, this, kKind).alt); }
};

// The payload of one alternative, read as its type `T`. It is read where it lies, so it cannot be
// copied: a copy elsewhere would read a chain's next choice at the copy's address.
template <class T, NodeKind kKind>
struct ChoicePayload {
  ChoicePayload() = default;
  ChoicePayload(const ChoicePayload&) = delete;
  ChoicePayload& operator=(const ChoicePayload&) = delete;

  operator T() const { return std::bit_cast<T>(read_choice(word, this, kKind).payload); }
  T operator->() const { return *this; }

  uint64_t word;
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
  return arena.make<Record>(typename Record::Tag{choice_word(alt, payload)});
}

// Where `payload` (of kind `payload_kind`) heads its chain and lies in the block the arena
// allocates in, its own word becomes that of the chain `fuse` continues its reading into, since
// whatever holds the payload reads it there as before: true then. Inline, as most choices of a
// chain are made so; it keeps no value across a call, so the frames of the parsers that make
// choices stay as they were.
inline bool fused_in_place(Arena& arena, NodeKind payload_kind, void* payload, const uint16_t* fuse) {
  if (!arena.in_current_block(payload)) return false;
  uint64_t word;
  std::memcpy(&word, payload, sizeof(word));
  uint64_t local = word >> kPayloadBits;
  if (local >= kFusedTag) {
    const ChainLevel& head = kChainLevels[kFusedChains[local - kFusedTag].first];
    if (head.kind != payload_kind) return false;
    local = head.local;
  }
  word = uint64_t{static_cast<uint16_t>(kFusedTag | fuse[local])} << kPayloadBits | (word & kPayloadMask);
  std::memcpy(payload, &word, sizeof(word));
  return true;
}

// The record of a choice of kind `kind` and alternative `alt` holding the choice `payload` (of
// kind `payload_kind`) where fused_in_place cannot make it: one word with the chain that `fuse`
// continues each of the payload's readings into. Out of line, so that the frames of the parsers
// that make choices stay small.
[[gnu::noinline]] void* fused_choice(Arena& arena, NodeKind kind, uint16_t alt, NodeKind payload_kind, void* payload,
                                     const uint16_t* fuse);

// The payload's record may be incomplete here, as the header of one table names the records of
// others.
template <class Record, NodeKind kPayload>
Record* make_fused_choice(Arena& arena, typename Record::Alt alt, void* payload, const uint16_t* fuse) {
  static_assert(sizeof(Record) == sizeof(uint64_t));
  if (fused_in_place(arena, kPayload, payload, fuse)) [[likely]] return static_cast<Record*>(payload);
  return static_cast<Record*>(fused_choice(arena, Record::kind, static_cast<uint16_t>(alt), kPayload, payload, fuse));
}

}  // namespace kolva_syntax
