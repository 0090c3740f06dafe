/*
 * Answers look-ups of learnt values from the build's tables and keeps the values learnt while the
 * process runs. Each look-up by key goes through one probe of the slot table, then uses the slot's
 * index in the array that its kind selects; a miss tells the caller that the tables hold no such
 * value. The storing functions share one mutex-guarded store and return pointers into it, while
 * the look-ups read constant tables and take no lock.
 */
#include "kolva-parser/src/parser/learnt.hpp"

#include <cstring>
#include <deque>
#include <memory>
#include <mutex>

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/src/golden.hpp"

namespace kolva_parser {

// The section the linker gathers the listings of listed_key into, and names by its bounds.
extern "C" const Learner __start_kolva_learners[];
extern "C" const Learner __stop_kolva_learners[];

std::span<const Learner> learners() { return {__start_kolva_learners, __stop_kolva_learners}; }

namespace {

// Probes linearly from the key's hashed slot, wrapping by the mask: a shift of 60 gives 16 slots
// and a mask of 15. An empty slot ends the search for an absent key, so the table must have at
// least one.
const LearntSlot* slot_of(uint64_t key, LearntKind kind) {
  const LearntTables& tables = kLearntTables;
  if (tables.slots == nullptr) return nullptr;
  const size_t mask = (size_t{1} << (64 - tables.shift)) - 1;
  for (size_t i = kolva_syntax::golden_slot(key, tables.shift);; i = (i + 1) & mask) {
    const LearntSlot& slot = tables.slots[i];
    if (slot.kind == LearntKind::None) return nullptr;
    // A key has one slot at most, so a match of another kind is a miss and the probing stops.
    if (slot.key == key) return slot.kind == kind ? &slot : nullptr;
  }
}

// The kind of the slot of masks `mask_bytes` wide, and the index of their array.
LearntKind masks_kind(size_t mask_bytes) {
  switch (mask_bytes) {
    case 1: return LearntKind::Masks8;
    case 2: return LearntKind::Masks16;
    case 4: return LearntKind::Masks32;
    default: return LearntKind::Masks64;
  }
}
size_t masks_width_index(size_t mask_bytes) {
  // Relies on the mask kinds being consecutive in the enum: 4 bytes gives Masks32, index 2.
  return static_cast<size_t>(masks_kind(mask_bytes)) - static_cast<size_t>(LearntKind::Masks8);
}

// The values learnt now, with the lock that guards them: learners may run on several threads.
struct KeptValues {
  std::mutex mutex;
  // A deque leaves its elements in place when it grows at the end, so the pointers handed out stay
  // valid.
  std::deque<FirstSet> sets;
  std::deque<FailureAtStart> failures;
  std::deque<std::unique_ptr<uint64_t[]>> masks;
};
KeptValues& kept_values() {
  static KeptValues kept;
  return kept;
}

std::vector<Expectation> expectations_of(LearntRun run) {
  std::vector<Expectation> expectations;
  expectations.reserve(run.count);
  for (const uint16_t index : std::span(kLearntTables.lists + run.start, run.count)) {
    expectations.push_back(kLearntTables.expectations[index]);
  }
  return expectations;
}

}  // namespace

const FirstSet* first_set_ahead(uint64_t key) {
  const LearntSlot* slot = slot_of(key, LearntKind::FirstSet);
  return slot != nullptr ? &kLearntTables.sets[slot->index] : nullptr;
}

bool failure_at_start_ahead(uint64_t key, FailureAtStart& failure) {
  const LearntSlot* slot = slot_of(key, LearntKind::FailureAtStart);
  if (slot == nullptr) return false;
  const LearntFailure& learnt = kLearntTables.failures[slot->index];
  failure.expected = expectations_of(learnt.expected);
  failure.noted = expectations_of(learnt.noted);
  failure.notes = learnt.notes;
  return true;
}

const void* alternative_masks_ahead(uint64_t key, size_t mask_bytes) {
  const LearntSlot* slot = slot_of(key, masks_kind(mask_bytes));
  if (slot == nullptr) return nullptr;
  // The array is untyped here, so the offset is in bytes: index 3 of 4-byte masks starts 12 bytes
  // in.
  return static_cast<const std::byte*>(kLearntTables.masks[masks_width_index(mask_bytes)]) + slot->index * mask_bytes;
}

const FirstSet* kept_first_set(const FirstSet& set) {
  KeptValues& kept = kept_values();
  const std::lock_guard lock(kept.mutex);
  return &kept.sets.emplace_back(set);
}

const FailureAtStart* kept_failure_at_start(FailureAtStart&& failure) {
  KeptValues& kept = kept_values();
  const std::lock_guard lock(kept.mutex);
  return &kept.failures.emplace_back(std::move(failure));
}

const void* kept_alternative_masks(const void* masks, size_t bytes) {
  KeptValues& kept = kept_values();
  const std::lock_guard lock(kept.mutex);
  // Rounds up to whole 8-byte words, so 10 bytes take 2, which also aligns the copy for the widest
  // mask.
  std::unique_ptr<uint64_t[]>& held = kept.masks.emplace_back(std::make_unique<uint64_t[]>((bytes + 7) / 8));
  std::memcpy(held.get(), masks, bytes);
  return held.get();
}

}  // namespace kolva_parser
