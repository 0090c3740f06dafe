#include "kolva-syntax/src/choice.hpp"

#include <cassert>

namespace kolva_syntax {

namespace {

// The step of `kind` in `chain`; the types of the records that make chains keep every reader of a
// word within its chain, so the last step stands for a kind not found.
uint8_t depth_of(const FusedChain& chain, NodeKind kind) {
  const ChainLevel* level = kChainLevels + chain.first;
  uint8_t depth = 0;
  while (depth + 1 < chain.length && level[depth].kind != kind) ++depth;
  assert(level[depth].kind == kind);
  return depth;
}

}  // namespace

ChainSteps fused_chain_steps(uint64_t word, NodeKind kind) {
  const FusedChain& chain = kFusedChains[(word >> kPayloadBits) - kFusedTag];
  const ChainLevel* first = kChainLevels + chain.first;
  return ChainSteps{first + depth_of(chain, kind), first + chain.length - 1};
}

ChoiceReading read_fused_choice(uint64_t word, const void* at, NodeKind kind) {
  const FusedChain& chain = kFusedChains[(word >> kPayloadBits) - kFusedTag];
  const uint8_t depth = depth_of(chain, kind);
  const ChainLevel& level = kChainLevels[chain.first + depth];
  if (depth + 1 < chain.length) return ChoiceReading{level.alt, reinterpret_cast<uintptr_t>(at)};
  return ChoiceReading{level.alt, word & kPayloadMask};
}

// Where a payload's word lies among the readings of its kind, as fused_choice needs it.
struct ChainPlace {
  uint16_t local;  // the number of the rest of the chain from the payload among its kind's readings
  const ChainLevel* above;  // the step before, or null
};

ChainPlace chain_place(uint64_t word, NodeKind kind) {
  const uint64_t tag = word >> kPayloadBits;
  if (tag < kFusedTag) return ChainPlace{static_cast<uint16_t>(tag), nullptr};
  const FusedChain& chain = kFusedChains[tag - kFusedTag];
  const uint8_t depth = depth_of(chain, kind);
  const ChainLevel* level = kChainLevels + chain.first + depth;
  return ChainPlace{level->local, depth > 0 ? level - 1 : nullptr};
}

// A payload kept elsewhere (a constant, a name shared between readings) or inside a longer
// chain stays as it is, and the chain gets a word of its own. A payload that the same
// alternative wraps already, in a chain of any length, is that record already: it reads there as
// the new word would.
void* fused_choice(Arena& arena, NodeKind kind, uint16_t alt, NodeKind payload_kind, void* payload,
                   const uint16_t* fuse) {
  uint64_t word = packed_word(alt, 0);
  if (payload != nullptr) {
    std::memcpy(&word, payload, sizeof(word));
    const ChainPlace place = chain_place(word, payload_kind);
    if (place.above != nullptr && place.above->kind == kind && place.above->alt == alt) return payload;
    word = packed_word(static_cast<uint16_t>(kFusedTag | fuse[place.local]), word & kPayloadMask);
  }
  void* record = arena.allocate(sizeof(word), alignof(uint64_t));
  std::memcpy(record, &word, sizeof(word));
  return record;
}

}  // namespace kolva_syntax
