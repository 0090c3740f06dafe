// Remembering parsers: a production tried again at the same position with the same parameter
// (as backtracking does at every level of nesting) replays its first run instead of parsing
// again, so nested constructs cost linear rather than exponential time.
#pragma once

#include <cstring>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/src/golden.hpp"

namespace kolva_parser {

// What one run of a remembered parser did: its outcome, where it left the cursor, and, when
// recording, the failure it left in the slot and what it noted. Replaying these is
// indistinguishable from a re-run.
struct MemoEntry {
  // The bytes of the Parsed result as it was returned, two words that are stored and loaded as
  // they stand.
  uint64_t outcome[2];
  const SpannedToken* end;  // where it left the cursor
  uint32_t errors;          // index of the recorded errors, when recording
  uint32_t generation;      // the table's, set where it holds the entry: a slot of another is empty
};

struct MemoErrors {
  RecordedError failure;
  std::optional<RecordedError> noted;
};

// The remembered runs of one parse, by position, parser and parameter: one open-addressed table
// whose entries are forgotten all at once.
class MemoTable {
 public:
  MemoTable() = default;
  MemoTable(const MemoTable&) = delete;
  MemoTable& operator=(const MemoTable&) = delete;

  // Inline: every remembered call looks up once, and most find their slot at the first probe.
  MemoEntry* find(size_t position, const void* parser, uint8_t parameter) {
    if (capacity_ == 0) return nullptr;
    const uint64_t key = key_of(position, parameter);
    for (size_t i = index_of(key, parser);; i = (i + 1) & (capacity_ - 1)) {
      Slot& slot = slots_[i];
      if (slot.entry.generation != generation_) return nullptr;
      if (slot.key == key && slot.parser == parser) return &slot.entry;
    }
  }
  // Whether one more run fits without growing the table.
  bool has_room() const { return (used_ + 1) * 2 <= capacity_; }
  // Doubles the table (or makes its first), keeping its runs.
  [[gnu::noinline]] void grow();
  // Grows the table, keeping its runs, to hold `runs` without growing again.
  void reserve(size_t runs);
  // Inline, for the one call that remembers every run (remembered_outcome), which has made room:
  // no call of its own, so that the caller saves no registers around it.
  void insert(size_t position, const void* parser, uint8_t parameter, const MemoEntry& entry) {
    const uint64_t key = key_of(position, parameter);
    const size_t mask = capacity_ - 1;
    for (size_t i = index_of(key, parser);; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      const bool empty = slot.entry.generation != generation_;
      if (empty || (slot.key == key && slot.parser == parser)) {
        used_ += empty;
        slot = Slot{key, parser, entry};
        slot.entry.generation = generation_;
        return;
      }
    }
  }
  uint32_t keep_errors(MemoErrors&& errors);
  const MemoErrors& errors(uint32_t index) const { return errors_[index]; }
  // Forgets every run: a later call at any position parses again.
  void clear();
  // How many runs it holds.
  size_t size() const { return used_; }
  // The memory it holds, runs forgotten or not.
  size_t bytes() const { return capacity_ * sizeof(Slot) + errors_.capacity() * sizeof(MemoErrors); }

 private:
  struct Slot {
    uint64_t key;  // key_of the position and parameter
    const void* parser;
    MemoEntry entry;
  };
  // The position and the parameter in one word: a look-up compares it and the parser alone.
  static uint64_t key_of(size_t position, uint8_t parameter) {
    return static_cast<uint64_t>(position) << 8 | parameter;
  }
  // One multiply, its top bits the index: keys differ mostly in their low bits (nearby positions,
  // parser keys a byte apart), which the multiply carries up.
  size_t index_of(uint64_t key, const void* parser) const {
    const uint64_t mixed = (key << 12) ^ (reinterpret_cast<uintptr_t>(parser) << 8);
    return kolva_syntax::golden_slot(mixed, shift_);
  }
  // The slot of the key, or the empty one where it would go.
  Slot* slot_of(uint64_t key, const void* parser) {
    const size_t mask = capacity_ - 1;
    for (size_t i = index_of(key, parser);; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.entry.generation != generation_) return &slot;
      if (slot.key == key && slot.parser == parser) return &slot;
    }
  }

  static constexpr size_t kFirstCapacity = 256;
  void grow_to(size_t capacity);

  std::unique_ptr<Slot[]> slots_;
  size_t capacity_ = 0;
  unsigned shift_ = 64;
  size_t used_ = 0;
  uint32_t generation_ = 1;
  std::vector<MemoErrors> errors_;
};

// The key of a remembered parser: the address of one object per parser, so that no list of
// remembered parsers is kept by hand.
template <auto run>
inline constexpr char kMemoKey = 0;

// The entry of a run's outcome; a value it built stays in the arena.
template <class T>
MemoEntry memo_entry_of(ParserInput& in, const Parsed<T>& result, uint32_t errors) {
  static_assert(std::is_trivially_copyable_v<Parsed<T>> && sizeof(Parsed<T>) <= sizeof(MemoEntry::outcome));
  MemoEntry entry{{0, 0}, in.checkpoint().next, errors, 0};
  std::memcpy(entry.outcome, &result, sizeof(Parsed<T>));
  if (result) in.keep_arena();
  return entry;
}

// Around the first run at a position when recording: the notes made before it are set aside,
// so that the run's own notes can be kept apart and merged into them in one step (notes are
// merged by a rule that does not care how they are grouped). Out of line, and holding only what
// the input lends, so that the frames of nested remembered calls stay small.
[[gnu::noinline]] RecordedError* set_notes_aside(ParserInput& in);
// After a reading tried around set_notes_aside: the notes set aside come back, then the
// reading's own if `keep`.
[[gnu::noinline]] void restore_notes(ParserInput& in, RecordedError* before, bool keep);
// After the run: merges the notes back and keeps the run's errors; gives their index.
[[gnu::noinline]] uint32_t keep_recorded_errors(ParserInput& in, RecordedError* before, bool failed);

template <auto run, class T>
[[gnu::noinline, gnu::cold]] Parsed<T> remembered_after_growing(ParserInput& in, size_t position, uint8_t parameter,
                                                                Parsed<T> result, uint32_t errors);

// Remembers `result` as the outcome of the first run of `run` at `position`, with the index of
// its recorded errors, and gives it on. A call of its own that the run's caller makes last, so
// that the frame that nests below the run holds none of the table's work; growing the table is
// the one call it makes, and makes last, so that it keeps no frame of its own.
template <auto run, class T>
[[gnu::noinline]] Parsed<T> remembered_outcome(ParserInput& in, size_t position, uint8_t parameter, Parsed<T> result,
                                               uint32_t errors) {
  if (!in.memo().has_room()) [[unlikely]] return remembered_after_growing<run, T>(in, position, parameter, result, errors);
  in.memo().insert(position, &kMemoKey<run>, parameter, memo_entry_of(in, result, errors));
  return result;
}

template <auto run, class T>
Parsed<T> remembered_after_growing(ParserInput& in, size_t position, uint8_t parameter, Parsed<T> result,
                                   uint32_t errors) {
  in.memo().grow();
  return remembered_outcome<run, T>(in, position, parameter, result, errors);
}

// The first run at a position when recording, which keeps what it noted and the failure it
// left. Kept out of line, so that the fast mode, which every parse runs first, does not carry
// its bookkeeping on the stack of each nested remembered call.
template <auto run, class T, class Run>
[[gnu::noinline]] Parsed<T> remembered_recording_run(ParserInput& in, size_t position, uint8_t parameter, Run call) {
  RecordedError* before = set_notes_aside(in);
  const Parsed<T> result = call(in);
  const uint32_t errors = keep_recorded_errors(in, before, !result);
  return remembered_outcome<run, T>(in, position, parameter, result, errors);
}

// The first run at a position in the fast mode.
template <auto run, class T, class Run>
[[gnu::noinline]] Parsed<T> remembered_fast_run(ParserInput& in, size_t position, uint8_t parameter, Run call) {
  const Parsed<T> result = call(in);
  return remembered_outcome<run, T>(in, position, parameter, result, 0);
}

// A later run at the position: what the first left, as it left it.
template <class T>
[[gnu::noinline]] Parsed<T> replayed_run(ParserInput& in, const MemoEntry& entry) {
  Parsed<T> result = Failure{ParseError::Mode::Backtrack};
  std::memcpy(&result, entry.outcome, sizeof(Parsed<T>));
  if (in.recording()) {
    const MemoErrors& errors = in.memo().errors(entry.errors);
    if (errors.noted) in.note(RecordedError(*errors.noted));
    if (!result) in.recorded_failure() = errors.failure;
  }
  in.reset_to(entry.end);
  return result;
}

// A probe consumes nothing and builds nothing to keep, and a parse that remembers nothing runs
// every production afresh: both run the parser itself, but where a probe takes a parser without a
// parameter as learnt.
template <auto run, class T, class Run>
[[gnu::noinline, gnu::cold]] Parsed<T> probed_run(ParserInput& in, Run call) {
  if constexpr (std::is_same_v<Run, decltype(run)>) {
    if (probed_as_learnt<run>(in)) return Failure{ParseError::Mode::Backtrack};
  }
  return call(in);
}

// Every way on is a call of its own and the last thing done, so that a remembered production,
// which may nest at every level of input, leaves no frame of its own below its run.
template <auto run, class T, class Run>
Parsed<T> remembered_run(ParserInput& in, uint8_t parameter, Run call) {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(uint64_t));
  if (in.probing() || !in.remembering()) return probed_run<run, T>(in, call);
  // The position is found once: from the cursor, it costs a division by the token's size.
  const size_t position = in.position();
  if (const MemoEntry* entry = in.memo().find(position, &kMemoKey<run>, parameter)) {
    return replayed_run<T>(in, *entry);
  }
  if (in.recording()) return remembered_recording_run<run, T>(in, position, parameter, call);
  return remembered_fast_run<run, T>(in, position, parameter, call);
}

// A remembered parser with a parameter (a binding-power parser's minimum).
template <auto run>
auto remembered(ParserInput& in, uint8_t parameter) {
  using Result = decltype(run(in, parameter));
  struct WithParameter {
    uint8_t parameter;
    Result operator()(ParserInput& in) const { return run(in, parameter); }
  };
  return remembered_run<run, std::remove_cvref_t<decltype(*run(in, parameter))>>(in, parameter,
                                                                                 WithParameter{parameter});
}

// A remembered parser without one in the fast mode, where only the outcome counts: one that
// cannot begin with the token at the cursor backtracks without being run, as a choice skips such
// an alternative, and nothing is looked up or remembered for it. Out of line, so that the test
// leaves the frame of the production that calls it as it was.
template <auto run, class T>
[[gnu::noinline]] Parsed<T> remembered_fast(ParserInput& in) {
  static const FirstSet* const starts = learnt_first_set<run>();
  if (!starts->has(in.current_kind())) return Failure{ParseError::Mode::Backtrack};
  return remembered_run<run, T>(in, 0, run);
}

// A remembered parser without one.
template <auto run>
auto remembered(ParserInput& in) {
  using T = std::remove_cvref_t<decltype(*run(in))>;
  if (in.mode() == ParseMode::Fast) return remembered_fast<run, T>(in);
  return remembered_run<run, T>(in, 0, run);
}

// Records that `run`, called at `start`, gave `value` and left the cursor where it stands now,
// noting `noted`: a later call there replays that without running. A loop that builds a nested
// result from the inside out hands each inner part this way to the call that wraps it.
template <auto run, class T>
void remember_result(ParserInput& in, Cursor start, T value, const std::optional<RecordedError>& noted = {}) {
  if (!in.remembering()) return;
  const uint32_t errors = in.recording() ? in.memo().keep_errors(MemoErrors{{}, noted}) : 0;
  const Cursor end = in.checkpoint();
  in.reset(start);
  const size_t position = in.position();
  in.reset(end);
  static_cast<void>(remembered_outcome<run, T>(in, position, 0, value, errors));
}

}  // namespace kolva_parser
