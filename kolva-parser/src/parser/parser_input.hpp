// The token stream every parser reads, in one of four modes, and the nesting guard of the
// recursive productions.
//
// A parse runs in one of four modes. The fast mode records no failure at all and skips the
// alternatives of a choice that cannot begin with the token at the cursor: the path a parser
// takes depends only on success, Backtrack and Cut, so it builds the same tree. The recording
// mode records every failure, for the exact error; an alternative that cannot begin at the token
// it is not run, but the failure it would leave there is recorded as if it had been. The
// reference mode records every failure and runs every alternative, skipping none: the check
// that the recording mode's shortcut changes nothing. The probe mode runs a parser over no token
// at all to learn which tokens it can begin with: every test of the token at the cursor records
// the kinds it would take and then fails. What the fast mode alone knows of the grammar lies in
// parser/fast.hpp.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "kolva-parser/src/error.hpp"
#include "kolva-parser/src/interrupt.hpp"
#include "kolva-parser/src/lexer/tokens.hpp"
#include "kolva-parser/src/parser/learnt.hpp"
#include "kolva-parser/src/parser/recorded_error.hpp"
#include "kolva-parser/src/parser/results.hpp"
#include "kolva-parser/src/parser/unit_items.hpp"
#include "kolva-parser/src/stack.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/src/arena.hpp"
#include "kolva-syntax/src/metadata.hpp"
namespace kolva_parser {

enum class ParseMode : uint8_t { Fast, Recording, Reference, Probe };

// What a parser does at a token it cannot begin with: it consumes nothing and fails there,
// expecting `expected`, after noting there `noted` when `notes`. Its first steps decide it
// alone, whatever that token is, as they decide its first-token set.
struct FailureAtStart {
  std::vector<Expectation> expected;
  std::vector<Expectation> noted;
  bool notes = false;
};

// The alternatives of a choice that may begin with each token kind, the end of input last, each
// as a word, and the bytes of the mask the choice keeps them in.
struct AlternativeMasks {
  std::vector<uint64_t> masks;
  size_t mask_bytes;
};

// What a learner learns (learnt.hpp).
struct Learnt {
  std::variant<FirstSet, FailureAtStart, AlternativeMasks> value;
};

class MemoTable;
class LevelMeter;

// The items of the repetitions under way, innermost last, in one buffer that a whole parse
// shares: a repetition allocates nothing of its own until its list is copied into the arena.
class ItemBuffer {
 public:
  ItemBuffer() = default;
  ItemBuffer(const ItemBuffer&) = delete;
  ItemBuffer& operator=(const ItemBuffer&) = delete;

  size_t size() const { return size_; }
  const std::byte* at(size_t offset) const { return data_.get() + offset; }
  // Room for `bytes` more at the end.
  std::byte* grow(size_t bytes) {
    if (bytes > capacity_ - size_) reserve(size_ + bytes);
    std::byte* at = data_.get() + size_;
    size_ += bytes;
    return at;
  }
  void shrink_to(size_t size) { size_ = size; }

 private:
  [[gnu::noinline]] void reserve(size_t bytes);

  std::unique_ptr<std::byte[]> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// Recursive productions nest at most this deep unless the caller sets another limit; parse()
// lowers it to what the calling thread's stack can hold.
inline constexpr size_t kMaxNesting = 500;

// The bytes of the memo tables that parses ended on this thread keep for the next ones.
size_t idle_memo_bytes();

class ParserInput {
 public:
  // A parse that does not `remember` runs every remembered production afresh at every call, as
  // the plain algorithm does; only tests do that, on inputs that nest little. The input is read on
  // the thread that makes it: its stack bounds the nesting guard's, and `interrupt` is polled as
  // that thread polls it.
  ParserInput(std::span<const SpannedToken> tokens, kolva_syntax::Arena& arena,
              ParseMode mode = ParseMode::Recording, size_t nesting_limit = kMaxNesting, bool remember = true,
              InterruptPoll interrupt = InterruptPoll(nullptr, true));
  ~ParserInput();
  ParserInput(const ParserInput&) = delete;
  ParserInput& operator=(const ParserInput&) = delete;

  kolva_syntax::Arena& arena;

  ParseMode mode() const { return mode_; }
  // Whether failures are recorded: in the recording mode, and in a probe that learns a failure.
  bool recording() const { return recording_; }
  bool probing() const { return mode_ == ParseMode::Probe; }
  bool remembering() const { return remembering_; }

  // The token at the cursor, or null at end of input. A parser that reads it before consuming
  // anything cannot be told which tokens it begins with: choices never skip it.
  const SpannedToken* current() {
    if (cursor_.remaining != 0) [[likely]] return cursor_.next;
    if (probing()) [[unlikely]] opaque_ = true;
    return nullptr;
  }
  // The token at the cursor when it is of one of `kinds`, else null. The way to test the next
  // token before anything is consumed: a choice learns from it which tokens the parser takes.
  // A probe reads no tokens, so its tests all come to the second step.
  const SpannedToken* next_of(TokenKind kind) {
    if (cursor_.remaining != 0 && cursor_.next->kind() == kind) return cursor_.next;
    if (probing()) [[unlikely]] first_->add(static_cast<size_t>(kind));
    return nullptr;
  }
  const SpannedToken* next_of(std::initializer_list<TokenKind> kinds) {
    if (cursor_.remaining != 0) {
      for (TokenKind kind : kinds) {
        if (cursor_.next->kind() == kind) return cursor_.next;
      }
    } else if (probing()) [[unlikely]] {
      probe_kinds(kinds);
    }
    return nullptr;
  }
  // The token at the cursor when it is of kind `first` and the one after it of kind `second`, else
  // null: the test of a form that two tokens begin, such as an else if, where it is optional.
  const SpannedToken* next_two(TokenKind first, TokenKind second) {
    if (cursor_.remaining > 1 && cursor_.next->kind() == first && cursor_.next[1].kind() == second) {
      return cursor_.next;
    }
    if (probing()) [[unlikely]] first_->add(static_cast<size_t>(first));
    return nullptr;
  }
  // In probe mode, records that the parser could take a token of `kind` here.
  void probe_kind(TokenKind kind) { first_->add(static_cast<size_t>(kind)); }
  [[gnu::noinline, gnu::cold]] void probe_kinds(std::initializer_list<TokenKind> kinds);
  // In probe mode, records `kinds`, what a probe of some parser of its own learnt, in place of
  // running that parser here: true where they show that it fails at no token, having recorded
  // just them. One that succeeds, Cuts or reads the input otherwise learns every kind, and must
  // run.
  [[gnu::cold]] bool probe_as(const FirstSet& kinds);

  // One token in every InterruptPoll::kSteps also polls the call's interrupt: the count of tokens
  // left is at hand, so counting costs nothing of its own.
  void advance() {
    ++cursor_.next;
    --cursor_.remaining;
    if ((cursor_.remaining & (InterruptPoll::kSteps - 1)) == 0) [[unlikely]] interrupt_.poll();
  }
  // The number of tokens left, for loops over the whole input; a parser tests the next token
  // with next_of.
  size_t remaining() const { return cursor_.remaining; }
  Cursor checkpoint() const { return cursor_; }
  void reset(Cursor checkpoint) { cursor_ = checkpoint; }
  // Moves the cursor to `next`, a token of the list or its end.
  void reset_to(const SpannedToken* next) { cursor_ = Cursor{next, static_cast<size_t>(end_token_ - next)}; }
  // The kind of the token at the cursor, the end of input counted as a kind of its own.
  size_t current_kind() const {
    return cursor_.remaining != 0 ? static_cast<size_t>(cursor_.next->kind()) : FirstSet::kEndOfInput;
  }
  // Whether the tokens from the cursor on are of `kinds`, in turn: a decision of the grammar among
  // forms that begin alike, which no probe learns from, so made past the first token of a
  // parser or beside a choice that learns it.
  bool next_are(std::initializer_list<TokenKind> kinds) const {
    if (cursor_.remaining < kinds.size()) return false;
    const SpannedToken* token = cursor_.next;
    for (const TokenKind kind : kinds) {
      if ((token++)->kind() != kind) return false;
    }
    return true;
  }

  // Fails at the cursor: when recording, the failure slot becomes the error there, with nothing
  // expected.
  Failure fail(ParseError::Mode mode = ParseError::Mode::Backtrack) {
    if (recording()) {
      // A Cut ends the parse with its error, wherever that lies.
      if (mode == ParseError::Mode::Cut) [[unlikely]] expectations_.set_floor(nullptr);
      expectations_.locate(failure_, cursor_.remaining != 0 ? cursor_.next : nullptr);
    }
    return Failure{mode};
  }
  // Fails at `from`, where a production began that refuses what it has read since.
  Failure fail_at(Cursor from) {
    cursor_ = from;
    return fail();
  }
  // Appends to the failure slot's expectations when recording.
  void expect(const Expectation& expectation) {
    if (recording()) expectations_.expect(failure_, expectation);
  }
  // Where the caller knows that the parse's error lies further on than any error at a token
  // before `position` (the spans of those tokens all come before the spans where it may lie),
  // such errors are kept without their expectations, which the parse's error can never hold.
  // A Cut lifts this: it is the parse's error wherever it lies.
  void set_error_floor(size_t position) { expectations_.set_floor(first_token_ + position); }
  // Whether a failure at the cursor would lie before the error floor, where it loses every merge.
  bool before_error_floor() const {
    return cursor_.remaining != 0 && expectations_.before_floor(cursor_.next);
  }
  // Records what a parser that cannot begin at the cursor would have noted and failed with,
  // as running it would.
  void fail_at_start(const FailureAtStart& failure);
  // The failure slot, for the combinators that merge, set aside and replay failures.
  RecordedError& recorded_failure() { return failure_; }
  // The failure slot's error as its own value.
  const VerboseError failure() { return expectations_.error_of(failure_, end_of_input_); }
  ParseError take_failure(Failure failure);

  // The furthest failure of an optional or repeated part given up so far. It only ever grows
  // by the merge rule; a memo can swap it out around a call and merge it back afterwards.
  const std::optional<VerboseError> noted_error();
  std::optional<RecordedError> take_noted_error();
  void note(RecordedError&& error);
  // Notes the error in the failure slot, when recording.
  void note_failure() {
    if (recording()) note(std::move(failure_));
  }
  // The merge rule over recorded errors: makes `held` the merge of `held` and `next`.
  void merge(RecordedError& held, RecordedError&& next) { expectations_.merge(held, std::move(next)); }

  // Fills `error` with the token at the cursor and its span, or the end-of-input location.
  void locate(VerboseError& error) const;

  // An empty error to hold while nested parsers run (the failures of a choice's alternatives
  // merged so far, the notes set aside around a remembered run): lent by the input rather than
  // kept in frames that nest as deeply as the input does. Lent and returned in any order.
  RecordedError& borrow_error();
  void return_error(RecordedError& error);

  // Gives back what the arena holds beyond `mark`, built by a step that failed, except what a
  // remembered result may still refer to.
  void give_back(const kolva_syntax::Arena::Mark& mark) { arena.release(mark < kept_ ? kept_ : mark); }
  // A remembered result refers to everything allocated so far.
  void keep_arena() { kept_ = arena.mark(); }
  // Starts a section of the arena (Arena::start_section) where the cursor stands: nothing
  // remembered of what was read so far is handed out after this (the names kept per token lie in
  // the lasting arena), and no failure gives back what lies before it, so that what is read from
  // here on refers to nothing made before.
  void start_section();

  // Where the identifier record made for `token` is kept, null when none is: a name is read
  // again and again at one position as alternatives backtrack, and each reading of it makes the
  // same record. One is kept per token of the last few hundred, replaced by a later token that
  // shares its slot. The slot comes from the token's address by its alignment, not from its index,
  // which would divide by the token's size at every name: the size is an odd multiple of the
  // alignment, so any kNameSlots tokens in a row still take slots of their own.
  kolva_syntax::Identifier*& identifier_record(const SpannedToken* token) {
    static_assert(sizeof(SpannedToken) / alignof(SpannedToken) % 2 == 1 && sizeof(SpannedToken) % alignof(SpannedToken) == 0);
    NameSlot& slot = names_[reinterpret_cast<uintptr_t>(token) / alignof(SpannedToken) % kNameSlots];
    if (slot.token != token) slot = NameSlot{token, nullptr};
    return slot.record;
  }

  // The index of the token at the cursor in the whole list.
  size_t position() const { return static_cast<size_t>(cursor_.next - first_token_); }

  // The log of units' items (unit_items.hpp) a fast pass keeps, or a recording pass takes items
  // as read from; null, as by default, for neither.
  void set_unit_items(UnitItems* items) { unit_items_ = items; }
  // A body's item of `parser`, begun at `start`, has been read up to the cursor.
  void unit_item_read(uintptr_t parser, Cursor start) {
    if (unit_items_ != nullptr && mode_ == ParseMode::Fast) {
      unit_items_->read(parser, nesting_, static_cast<size_t>(start.next - first_token_), position());
    }
  }
  // A body's items end at the cursor.
  void unit_items_stopped() {
    if (unit_items_ != nullptr && mode_ == ParseMode::Fast) unit_items_->stopped(position());
  }
  // Moves the cursor past the body's items of `parser` from the cursor on that the log takes as
  // read.
  void take_unit_items_as_read(uintptr_t parser) {
    if (unit_items_ != nullptr && mode_ == ParseMode::Recording) {
      reset_to(first_token_ + unit_items_->resume(parser, nesting_, position()));
    }
  }
  MemoTable& memo() { return *memo_; }
  ItemBuffer& items() { return items_; }
  size_t nesting_limit() const { return nesting_limit_; }

  // Has every nesting guard hand the stack position where it stands to `meter`, refusing a level
  // only where the stack runs out.
  void measure_levels(LevelMeter& meter);

  // Runs `p` in probe mode over no token and gives the kinds it can begin with: all of them when
  // it can succeed or Cut without a token, or when it reads the input otherwise than through
  // next_of.
  template <class T>
  static FirstSet first_set_of(Parser<T> p);
  // Runs `p` in probe mode, recording, and gives how it fails at a token it cannot begin with.
  template <class T>
  static FailureAtStart failure_at_start_of(Parser<T> p);

 private:
  friend class NestingGuard;
  // The fast pass's own reading of the input (parser/fast.hpp).
  friend class LookAhead;
  friend class ClaimCheck;
  friend bool mark_shortcut(ParserInput& in, size_t position, size_t lane, uint8_t parameter);
  friend bool shortcut_marked(const ParserInput& in, size_t position, size_t lane, uint8_t parameter);
  static constexpr size_t kMarkLanes = 2;
  class Probe;

  // A level whose guard finds the input too deep or the stack at `position` below the floor: true
  // when it must stop. Measuring, only the stack's end stops it.
  [[gnu::cold, gnu::noinline]] bool stops_level(uintptr_t position);

  const SpannedToken* first_token_;
  const SpannedToken* end_token_;
  MemoTable* memo_;
  Cursor cursor_;
  kolva_syntax::Span end_of_input_;
  // Declared before the errors that hold its lists.
  ExpectationStore expectations_;
  RecordedError failure_;
  std::optional<RecordedError> noted_;
  size_t nesting_ = 0;
  size_t nesting_limit_;
  uintptr_t stack_floor_;
  LevelMeter* meter_ = nullptr;
  InterruptPoll interrupt_;
  ParseMode mode_;
  bool recording_;
  bool remembering_;
  bool opaque_ = false;
  FirstSet* first_ = nullptr;
  kolva_syntax::Arena::Mark kept_;
  struct NameSlot {
    const SpannedToken* token;
    kolva_syntax::Identifier* record;
  };
  static constexpr size_t kNameSlots = 256;
  std::unique_ptr<NameSlot[]> names_;
  // The shortcuts' marks by position and lane, 0 where none is, made at the first mark: zeroed by
  // the allocator, which mostly maps them as pages of zeros. `marked_to_` bounds those made; the
  // pages before `marks_kept_from_`, which lie before a section, are given back.
  struct FreeMarks {
    void operator()(uint8_t* marks) const;
  };
  [[gnu::noinline]] void allocate_marks();
  void give_back_marks(size_t before);
  std::unique_ptr<uint8_t, FreeMarks> marks_;
  size_t marked_to_ = 0;
  size_t marks_kept_from_ = 0;
  ItemBuffer items_;
  UnitItems* unit_items_ = nullptr;
  std::vector<std::unique_ptr<RecordedError>> lent_errors_;
  std::vector<RecordedError*> free_errors_;
};

// The set a probe run fills, and whether it must give up on it.
class ParserInput::Probe {
 public:
  Probe();
  ~Probe();
  ParserInput& input() { return *in_; }
  // Starts a run that records into `set`, and records failures when `recording`.
  void start(FirstSet& set, bool recording = false);
  bool opaque() const { return in_->opaque_; }

 private:
  struct Held;
  // The probes' inputs that the probes ended on this thread left for the next.
  static std::vector<std::unique_ptr<Held>>& idle();

  std::unique_ptr<Held> held_;
  ParserInput* in_;
};

// Kept out of line: its probe input and arena would otherwise sit in the frame of every parser
// that learns a set, however often it runs after that.
template <class T>
[[gnu::noinline, gnu::cold]] FirstSet ParserInput::first_set_of(Parser<T> p) {
  FirstSet set;
  Probe probe;
  probe.start(set);
  const Parsed<T> result = p(probe.input());
  if (result || result.is_cut() || probe.opaque()) return FirstSet::all();
  return set;
}

template <class T>
[[gnu::noinline, gnu::cold]] FailureAtStart ParserInput::failure_at_start_of(Parser<T> p) {
  FirstSet set;
  Probe probe;
  probe.start(set, true);
  static_cast<void>(p(probe.input()));
  FailureAtStart failure{probe.input().failure().expected, {}, false};
  if (std::optional<VerboseError> noted = probe.input().noted_error()) {
    failure.noted = std::move(noted->expected);
    failure.notes = true;
  }
  return failure;
}

// The value type of a parser function.
template <auto parser>
using ValueOf = std::remove_cvref_t<decltype(*parser(std::declval<ParserInput&>()))>;

// The learners of a production: the tokens it can begin with, and how it fails at the others.
template <auto parser>
[[gnu::noinline, gnu::cold]] Learnt learn_first_set() {
  return Learnt{ParserInput::first_set_of<ValueOf<parser>>(parser)};
}
template <auto parser>
[[gnu::noinline, gnu::cold]] Learnt learn_failure_at_start() {
  return Learnt{ParserInput::failure_at_start_of<ValueOf<parser>>(parser)};
}

// The first-token set of `parser` from the tables learnt ahead, or learnt now.
template <auto parser>
[[gnu::noinline, gnu::cold]] const FirstSet* first_set_ahead_or_learnt() {
  if (const FirstSet* ahead = first_set_ahead(listed_key<learn_first_set<parser>>())) return ahead;
  return kept_first_set(std::get<FirstSet>(learn_first_set<parser>().value));
}

// The tokens `parser` can begin with, found once.
template <auto parser>
const FirstSet& first_set() {
  static const FirstSet* const set = first_set_ahead_or_learnt<parser>();
  return *set;
}

// The same, learnt out of line: for callers whose frames nest as deeply as the input does, which
// the learning's temporaries would otherwise widen at every level.
template <auto parser>
[[gnu::noinline]] const FirstSet* learnt_first_set() {
  return &first_set<parser>();
}

// How `parser` fails at a token it cannot begin with, from the tables learnt ahead, or learnt now.
template <auto parser>
[[gnu::noinline, gnu::cold]] const FailureAtStart* failure_at_start_ahead_or_learnt() {
  FailureAtStart failure;
  if (!failure_at_start_ahead(listed_key<learn_failure_at_start<parser>>(), failure)) {
    failure = std::get<FailureAtStart>(learn_failure_at_start<parser>().value);
  }
  return kept_failure_at_start(std::move(failure));
}

// How `parser` fails at a token it cannot begin with, found once.
template <auto parser>
[[gnu::noinline, gnu::cold]] const FailureAtStart* learnt_failure_at_start() {
  static const FailureAtStart* const failure = failure_at_start_ahead_or_learnt<parser>();
  return failure;
}

// The probe's side of `probed_as_learnt`, out of line.
template <auto parser>
[[gnu::noinline, gnu::cold]] bool probed_as_learnt_kinds(ParserInput& in) {
  const FirstSet& kinds = *learnt_first_set<parser>();
  if (!in.probe_as(kinds)) return false;
  if (in.recording()) in.fail_at_start(*learnt_failure_at_start<parser>());
  return true;
}

// Whether a probe takes `parser` as run at the cursor without running it, where the kinds its own
// probe learnt show that it fails at no token: what it records is those kinds and, when the probe
// records failures, the failure it leaves at a token it cannot begin with, both learnt once (as
// the recording mode records that failure at such a token). So learning the grammar's sets costs
// a probe of each parser once, not a run of all that a parser reaches each time a probe reaches
// it.
template <auto parser>
bool probed_as_learnt(ParserInput& in) {
  return in.probing() && probed_as_learnt_kinds<parser>(in);
}

// Held by every recursive production for the length of its call. Past the input's nesting
// limit the production ends the parse with a Cut, but only where it could begin: whether it
// runs at a token it cannot take depends on which alternatives the mode skips, and there it
// fails without going deeper. So every mode stops at the same place. Where a build's frames
// outgrow what the limit allowed for, the stack's end stops it the same way.
class NestingGuard {
 public:
  explicit NestingGuard(ParserInput& in) : in_(in) { ++in_.nesting_; }
  ~NestingGuard() { --in_.nesting_; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

  // Whether the production, which begins as `begins_with` does, must stop here.
  template <auto begins_with>
  bool too_deep() const {
    const uintptr_t position = stack_position();
    if (in_.nesting_ <= in_.nesting_limit_ && position >= in_.stack_floor_) [[likely]] return false;
    return in_.stops_level(position) && !in_.probing() && first_set<begins_with>().has(in_.current_kind());
  }
  Failure fail() const;

 private:
  ParserInput& in_;
};

// A Token used as a parser: the token at the cursor when it equals the pattern (kind, and text
// for the kinds that carry text); otherwise a Backtrack at the cursor with nothing expected.
Parsed<const SpannedToken*> next_token(ParserInput& in, const Token& pattern);

}  // namespace kolva_parser
