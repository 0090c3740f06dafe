// What the parser learns of its own grammar, and the tables a build holds of it ahead of time.
//
// A production's first-token set and its failure at a token it cannot begin with are learnt by
// probing it, and the stack a nesting level takes by reading samples (level_frame.hpp): once per
// process, at first use, which a first call would pay for. So a build learns them once more when
// it is made: tools/learn, linked from the build's own objects, runs every learner those objects
// list and writes the tables that the module links. At first use a value is looked up there by
// its learner's key; a learner the tables lack (a test's own, one whose key another shares, a
// program that links no tables) learns as before, so a table can make a call slower, never wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "kolva-parser/src/error.hpp"
#include "kolva-parser/src/lexer/tokens.hpp"

namespace kolva_parser {

class FirstSet;
struct FailureAtStart;
struct Learnt;

// A learner's key: a hash (FNV-1a) of its name, which names the production it learns about.
constexpr uint64_t learnt_key(std::string_view name) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  return hash;
}

// The key of the learner `learn`, from its name with its template arguments: the same in every
// object of a build and in the program that writes the build's tables.
template <auto learn>
consteval uint64_t key_of() {
  return learnt_key(__PRETTY_FUNCTION__);
}

// A learner as the objects list it: its key and the function that learns.
struct Learner {
  uint64_t key;
  Learnt (*learn)();
};

// Every learner the running program's objects list, a learner once for each object that uses it.
std::span<const Learner> learners();

// The key of `learn`, which lists it among learners(): the listing is data the function that
// looks the key up carries into a section of its own, which the linker gathers, so that it costs
// nothing at run time. It names `learn` by its address, which only a function of hidden
// visibility (as the build makes every function) has as a constant.
template <auto learn>
[[gnu::always_inline]] inline uint64_t listed_key() {
  constexpr uint64_t key = key_of<learn>();
  asm(".pushsection kolva_learners,\"aw\"\n\t.balign 8\n\t.long %c0, %c1\n\t.quad %c2\n\t.popsection"
      :
      : "n"(static_cast<uint32_t>(key)), "n"(static_cast<uint32_t>(key >> 32)), "i"(learn));
  return key;
}

// The tables written ahead: an open-addressed table of slots by key, each the index of a set or a
// failure, and the frame of a nesting level.
enum class LearntKind : uint8_t { None, FirstSet, FailureAtStart, Masks8, Masks16, Masks32, Masks64 };

struct LearntSlot {
  uint64_t key;
  uint32_t index;  // of the value in the sets, the failures or the masks of its width, as `kind` says
  LearntKind kind;
};

// A failure at the start as the tables write it: each of its lists a run of `lists`, which
// index `expectations`, so that the few expectations there are are written once.
struct LearntRun {
  uint32_t start;
  uint32_t count;
};
struct LearntFailure {
  LearntRun expected;
  LearntRun noted;
  bool notes;
};

struct LearntTables {
  const LearntSlot* slots;  // 1 << (64 - shift) of them, or none
  unsigned shift;
  const FirstSet* sets;
  const LearntFailure* failures;
  const uint16_t* lists;
  const Expectation* expectations;
  // The masks of the alternatives of choices by token kind, by the width of a mask: uint8_t,
  // uint16_t, uint32_t and uint64_t.
  const void* masks[4];
  size_t level_frame;  // 0 where it was not measured
};

// The build's tables; a program that links none has empty ones.
extern const LearntTables kLearntTables;

// The set the tables hold for a learner's key, or null.
const FirstSet* first_set_ahead(uint64_t key);
// Makes `failure` the one the tables hold for a learner's key; false where they hold none.
bool failure_at_start_ahead(uint64_t key, FailureAtStart& failure);
// The masks of `mask_bytes` each the tables hold for a learner's key, or null.
const void* alternative_masks_ahead(uint64_t key, size_t mask_bytes);

// A value learnt now, kept for the rest of the process: in one store for every learner rather
// than in a static of each, whose room would spread the statics a call does touch over more pages.
const FirstSet* kept_first_set(const FirstSet& set);
const FailureAtStart* kept_failure_at_start(FailureAtStart&& failure);
const void* kept_alternative_masks(const void* masks, size_t bytes);

// The expectations of the tables, as constants.
constexpr Expectation learnt_token(TokenKind kind) {
  Token token;
  token.kind = kind;
  return Expectation{Expectation::Kind::Token, token, {}};
}
constexpr Expectation learnt_label(std::string_view label) {
  return Expectation{Expectation::Kind::Label, Token{}, label};
}
constexpr Expectation learnt_end_of_input() { return Expectation{Expectation::Kind::EOI, Token{}, {}}; }

}  // namespace kolva_parser
