#include "kolva-parser/src/parser/learnt.hpp"

#include "kolva-parser/src/parser/spanned_token.hpp"

namespace kolva_parser {

// The section the linker gathers the listings of listed_key into, and names by its bounds.
extern "C" const Learner __start_kolva_learners[];
extern "C" const Learner __stop_kolva_learners[];

std::span<const Learner> learners() { return {__start_kolva_learners, __stop_kolva_learners}; }

namespace {

const LearntSlot* slot_of(uint64_t key, LearntKind kind) {
  const LearntTables& tables = kLearntTables;
  if (tables.slots == nullptr) return nullptr;
  const size_t mask = (size_t{1} << (64 - tables.shift)) - 1;
  for (size_t i = learnt_slot_index(key, tables.shift);; i = (i + 1) & mask) {
    const LearntSlot& slot = tables.slots[i];
    if (slot.kind == LearntKind::None) return nullptr;
    if (slot.key == key) return slot.kind == kind ? &slot : nullptr;
  }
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

}  // namespace kolva_parser
