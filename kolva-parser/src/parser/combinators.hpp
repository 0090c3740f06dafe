// The shapes every production is written with: ordered choice, alternatives lifted from other
// productions, optional parts that note why they were left out, repetitions that note why they
// stopped, and productions that nest.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "kolva-parser/src/parser/memo.hpp"
#include "kolva-parser/src/parser/spanned_token.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

// The failures of the alternatives of one choice, merged in try order. Only recording keeps
// them, in an error the input lends; otherwise both steps do nothing.
class AlternativeErrors {
 public:
  AlternativeErrors() = default;
  ~AlternativeErrors() {
    if (merged_ != nullptr) in_->return_error(*merged_);
  }
  AlternativeErrors(const AlternativeErrors&) = delete;
  AlternativeErrors& operator=(const AlternativeErrors&) = delete;

  // Takes the failure the last alternative left in the input.
  void add(ParserInput& in) {
    if (in.recording()) add_recorded(in);
  }
  // Leaves the merged failure in the input.
  Failure fail(ParserInput& in) {
    if (in.recording()) fail_recorded(in);
    return Failure{ParseError::Mode::Backtrack};
  }

 private:
  void add_recorded(ParserInput& in);
  void fail_recorded(ParserInput& in);

  RecordedError& merged(ParserInput& in);

  ParserInput* in_ = nullptr;
  RecordedError* merged_ = nullptr;  // borrowed with the first failure
};

// One alternative of a choice: a parser, given the value read in front of the choice if any.
template <class T, class... Argument>
using Alternative = Parsed<T> (*)(ParserInput&, Argument...);

// Runs every alternative in order from where the choice began; the first success wins and a Cut
// ends the choice at once. When all backtrack, their errors are merged in try order. Kept out of
// line and called last, so that a choice nested at every level of input leaves no frame of its
// own below the alternative it runs, and the fast mode never carries the merge.
template <class T, class... Argument>
[[gnu::noinline]] Parsed<T> run_every_alternative(ParserInput& in, const Alternative<T, Argument...>* alternatives,
                                                  size_t count, Argument... argument) {
  const Cursor start = in.checkpoint();
  const kolva_syntax::Arena::Mark built = in.arena.mark();
  AlternativeErrors errors;
  for (size_t i = 0; i < count; ++i) {
    in.reset(start);
    const Parsed<T> result = alternatives[i](in, argument...);
    if (result || result.is_cut()) return result;
    in.give_back(built);
    errors.add(in);
  }
  return errors.fail(in);
}

// The tokens each alternative can begin with, learnt once. Kept out of line: the learning's
// temporaries would otherwise widen the frame of every choice, which nested code stacks.
template <auto... alternatives>
[[gnu::noinline]] const FirstSet* alternative_starts() {
  static const std::array<FirstSet, sizeof...(alternatives)> starts = {first_set<alternatives>()...};
  return starts.data();
}

// The alternatives of a choice that may begin with one token kind, a bit for each in try order.
template <size_t count>
using AlternativeMask =
    std::conditional_t<count <= 8, uint8_t,
                       std::conditional_t<count <= 16, uint16_t, std::conditional_t<count <= 32, uint32_t, uint64_t>>>;

// For each token kind, the end of input last, the alternatives whose first-token sets hold it.
template <class Mask, size_t count>
std::array<Mask, FirstSet::kEndOfInput + 1> masks_by_kind(const FirstSet* starts) {
  std::array<Mask, FirstSet::kEndOfInput + 1> masks{};
  for (size_t kind = 0; kind < masks.size(); ++kind) {
    for (size_t i = 0; i < count; ++i) {
      if (starts[i].has(kind)) masks[kind] |= static_cast<Mask>(Mask{1} << i);
    }
  }
  return masks;
}

// The alternatives that may begin with each token kind, learnt once; out of line for the same
// reason as `alternative_starts`.
template <auto... alternatives>
[[gnu::noinline]] const AlternativeMask<sizeof...(alternatives)>* alternatives_by_kind() {
  using Mask = AlternativeMask<sizeof...(alternatives)>;
  static_assert(sizeof...(alternatives) <= 64, "a choice has at most 64 alternatives");
  static const std::array<Mask, FirstSet::kEndOfInput + 1> masks =
      masks_by_kind<Mask, sizeof...(alternatives)>(alternative_starts<alternatives...>());
  return masks.data();
}

// The fast mode's choice when more than one alternative may begin with the token at the cursor:
// those run in order.
template <class T, class... Argument>
[[gnu::noinline]] Parsed<T> run_starting_alternatives_from(ParserInput& in, uint64_t starting,
                                                           const Alternative<T, Argument...>* alternatives,
                                                           Argument... argument) {
  const Cursor start = in.checkpoint();
  const kolva_syntax::Arena::Mark built = in.arena.mark();
  for (; starting != 0; starting &= starting - 1) {
    in.reset(start);
    const Parsed<T> result = alternatives[std::countr_zero(starting)](in, argument...);
    if (result || result.is_cut()) return result;
    in.give_back(built);
  }
  return Failure{ParseError::Mode::Backtrack};
}

// The failure of a choice in the fast mode when no alternative can begin at the cursor. A call of
// its own, so that every way out of `run_starting_alternatives` is a call its caller can return
// as it stands, leaving no frame behind.
template <class T>
[[gnu::noinline]] Parsed<T> no_alternative_begins() {
  return Failure{ParseError::Mode::Backtrack};
}

// The fast mode's choice. Mostly a single alternative can begin with the token at the cursor:
// then the choice calls it last, so that its outcome is the choice's and no frame of the choice
// stays below it.
template <class T, class Mask, class... Argument>
Parsed<T> run_starting_alternatives(ParserInput& in, const Alternative<T, Argument...>* alternatives,
                                    const Mask* by_kind, Argument... argument) {
  const Mask starting = by_kind[in.current_kind()];
  if (starting == 0) return no_alternative_begins<T>();
  if ((starting & (starting - 1)) == 0) return alternatives[std::countr_zero(starting)](in, argument...);
  return run_starting_alternatives_from<T, Argument...>(in, starting, alternatives, argument...);
}

// What the recording mode needs of a choice: its alternatives, the tokens each can begin with,
// and how each fails at a token it cannot begin with (nothing for one that can begin with any).
template <class T>
struct RecordedChoice {
  const Alternative<T>* alternatives;
  const FirstSet* starts;
  std::vector<FailureAtStart> failures;
};

template <class T, auto... alternatives>
[[gnu::noinline]] const RecordedChoice<T>* recorded_choice(const Alternative<T>* table) {
  const auto of = [](auto parser, const FirstSet& starts) {
    return starts == FirstSet::all() ? FailureAtStart{} : ParserInput::failure_at_start_of(parser);
  };
  static const RecordedChoice<T> choice{table, alternative_starts<alternatives...>(),
                                        {of(alternatives, first_set<alternatives>())...}};
  return &choice;
}

// The recording mode's choice: every alternative in order, as `run_every_alternative` runs them,
// except that one that cannot begin with the token at the cursor is not run: the failure it
// would leave there is recorded instead (the reference mode runs it all the same). Everything it
// needs sits behind one pointer, so that its frame, which nests at every level of input, is no
// larger than the plain loop's.
template <class T>
[[gnu::noinline]] Parsed<T> run_recorded_alternatives(ParserInput& in, const RecordedChoice<T>* choice, size_t count) {
  const Cursor start = in.checkpoint();
  const kolva_syntax::Arena::Mark built = in.arena.mark();
  AlternativeErrors errors;
  for (size_t i = 0; i < count; ++i) {
    in.reset(start);
    if (!choice->starts[i].has(in.current_kind()) && in.mode() != ParseMode::Reference) {
      in.fail_at_start(choice->failures[i]);
      errors.add(in);
      continue;
    }
    const Parsed<T> result = choice->alternatives[i](in);
    if (result || result.is_cut()) return result;
    in.give_back(built);
    errors.add(in);
  }
  return errors.fail(in);
}

// a0 | a1 | ...: an ordered choice among parsers of one value type, written
// choice<a0, a1, ...>(in). The fast mode skips an alternative that cannot begin with the token
// at the cursor; the recording mode records the failure it would leave there instead of running
// it; the reference mode and a probe run them all.
template <auto first, auto... rest>
Parsed<ValueOf<first>> choice(ParserInput& in) {
  using T = ValueOf<first>;
  static constexpr Alternative<T> kAlternatives[] = {first, rest...};
  constexpr size_t n = 1 + sizeof...(rest);
  if (in.mode() == ParseMode::Fast) {
    static const auto* const by_kind = alternatives_by_kind<first, rest...>();
    return run_starting_alternatives<T>(in, kAlternatives, by_kind);
  }
  if (in.mode() == ParseMode::Probe) return run_every_alternative<T>(in, kAlternatives, n);
  static const RecordedChoice<T>* const recorded = recorded_choice<T, first, rest...>(kAlternatives);
  return run_recorded_alternatives<T>(in, recorded, n);
}

// An alternative of `choice_with` run without the value read before the choice, for learning
// the tokens it begins with.
template <auto alternative>
auto without_argument(ParserInput& in) -> decltype(alternative(in, {})) {
  return alternative(in, {});
}

// a0 | a1 | ... over alternatives that all take `argument`, a value read once in front of the
// choice (the attribute instances that an item's alternatives share), written
// choice_with<a0, a1, ...>(in, argument).
template <auto first, auto... rest, class Argument>
Parsed<ValueOf<without_argument<first>>> choice_with(ParserInput& in, Argument argument) {
  using T = ValueOf<without_argument<first>>;
  static constexpr Alternative<T, Argument> kAlternatives[] = {first, rest...};
  constexpr size_t n = 1 + sizeof...(rest);
  if (in.mode() == ParseMode::Fast) {
    static const auto* const by_kind = alternatives_by_kind<without_argument<first>, without_argument<rest>...>();
    return run_starting_alternatives<T>(in, kAlternatives, by_kind, argument);
  }
  return run_every_alternative<T, Argument>(in, kAlternatives, n, argument);
}

// One alternative of a choice node taken from another production: `parser`'s value made
// alternative `make` of the node, as in lift<Description::make_udp_declaration,
// udp_declaration_parser>. Arguments after the parser are passed to it:
// lift<PropertyActualArg::make_property_expr, property_expr_bp_parser, 0>.
template <auto make, auto parser, auto... arguments>
auto lift(ParserInput& in) -> Parsed<decltype(make(in.arena, *parser(in, arguments...)))> {
  const auto value = parser(in, arguments...);
  if (!value) return value.failure();
  return make(in.arena, *value);
}

// [ p ]: a backtracking p is undone and noted and yields the null value; a Cut passes on.
template <class T>
Parsed<T> opt_note(ParserInput& in, Parser<T> p) {
  const Cursor start = in.checkpoint();
  const kolva_syntax::Arena::Mark built = in.arena.mark();
  const Parsed<T> result = p(in);
  if (result || result.is_cut()) return result;
  in.reset(start);
  in.give_back(built);
  in.note_failure();
  return T{};
}

// Whether the fast mode leaves `parser` unrun at the cursor: it cannot begin with the token
// there, so it would backtrack at once and leave nothing the fast mode keeps, as an alternative
// a choice skips. The tokens are learnt only in the fast mode, so a probe never learns them.
template <auto parser>
bool fast_skips(ParserInput& in) {
  if (in.mode() != ParseMode::Fast) return false;
  static const FirstSet* const starts = learnt_first_set<parser>();
  return !starts->has(in.current_kind());
}

// [ p ] with p named where it is written, opt_note<p>(in): the fast mode does not run a p that
// cannot begin at the cursor.
template <auto p>
Parsed<ValueOf<p>> opt_note(ParserInput& in) {
  if (fast_skips<p>(in)) return ValueOf<p>{};
  return opt_note(in, p);
}

// The items of one repetition, at the end of the input's item buffer, given back when it ends.
template <class T>
class RepeatedItems {
 public:
  explicit RepeatedItems(ParserInput& in) : in_(in), begin_(in.items().size()) {}
  ~RepeatedItems() { in_.items().shrink_to(begin_); }
  RepeatedItems(const RepeatedItems&) = delete;
  RepeatedItems& operator=(const RepeatedItems&) = delete;

  void push_back(const T& item) { std::memcpy(in_.items().grow(sizeof(T)), &item, sizeof(T)); }
  kolva_syntax::List<T> list() const {
    return in_.arena.list_from_bytes<T>(in_.items().at(begin_), (in_.items().size() - begin_) / sizeof(T));
  }

 private:
  ParserInput& in_;
  size_t begin_;
};

// The runs a unit's items may leave remembered before those of the items read are forgotten: a
// table of this many stays within the caches.
inline constexpr size_t kUnitItemRuns = size_t{1} << 12;

// After an item of a unit's body: only a new reading of the whole unit goes back into the items
// read, and the runs remembered there would spare it only a part, at the cost of a table that
// grows with the unit and misses the caches at every look-up. So past kUnitItemRuns they are
// forgotten, the results of chains handed on included, since each was taken up inside its item.
inline void forget_read_items(ParserInput& in) {
  if (in.memo().size() > kUnitItemRuns) [[unlikely]] in.memo().clear();
}

// { p }: items in input order until p backtracks, which is undone and noted. An item that
// consumes nothing would repeat forever, so it ends the parse with a Cut. With `starts`, the
// tokens p can begin with, the repetition ends untried at any other.
template <class T, bool forgetting = false>
Parsed<kolva_syntax::List<T>> fold_repeat0_(ParserInput& in, Parser<T> item, const FirstSet* starts = nullptr) {
  RepeatedItems<T> items(in);
  for (;;) {
    if (starts != nullptr && !starts->has(in.current_kind())) break;
    const Cursor start = in.checkpoint();
    const kolva_syntax::Arena::Mark built = in.arena.mark();
    const Parsed<T> result = item(in);
    if (!result) {
      if (result.is_cut()) return result.failure();
      in.reset(start);
      in.give_back(built);
      in.note_failure();
      break;
    }
    if (in.checkpoint().remaining == start.remaining) return in.fail(ParseError::Mode::Cut);
    items.push_back(*result);
    if constexpr (forgetting) forget_read_items(in);
  }
  // One place makes the list, so that the repetition stays small enough to be inlined.
  return items.list();
}

// The loop of `fold_repeat0_<p>`, out of line, so that a repetition that ends at once costs its
// caller no frame for it.
template <class T, bool forgetting>
[[gnu::noinline]] Parsed<kolva_syntax::List<T>> repeat_items(ParserInput& in, Parser<T> item, const FirstSet* starts) {
  return fold_repeat0_<T, forgetting>(in, item, starts);
}

// { p } with p named where it is written, fold_repeat0_<p>(in): the fast mode ends the
// repetition, without trying p, at a token p cannot begin with. `forgetting` for the items of a
// unit's body, which forget_read_items keeps a bounded memo for.
template <auto item, bool forgetting = false>
Parsed<kolva_syntax::List<ValueOf<item>>> fold_repeat0_(ParserInput& in) {
  const FirstSet* starts = nullptr;
  if (in.mode() == ParseMode::Fast) {
    static const FirstSet* const learnt = learnt_first_set<item>();
    if (!learnt->has(in.current_kind())) return kolva_syntax::List<ValueOf<item>>{nullptr, 0};
    starts = learnt;
  }
  return repeat_items<ValueOf<item>, forgetting>(in, item, starts);
}

// { item } of the body of a module, interface, program, package or class.
template <auto item>
Parsed<kolva_syntax::List<ValueOf<item>>> unit_item_repeat0_(ParserInput& in) {
  return fold_repeat0_<item, true>(in);
}

// A further reading of what a parser has just read, from `from` on, for input the grammar's
// order leaves to fail where it stopped: kept where it succeeds and ends beyond the cursor, and
// a Cut, which ends the parse, passes on; elsewhere it is undone without a trace (the cursor,
// what it built, what it noted, its failure), so that the parse goes on, and fails, exactly as
// it did before. The null value when undone.
template <class T, class Read>
[[gnu::noinline]] Parsed<T> read_further(ParserInput& in, Cursor from, const Read& read) {
  const Cursor stopped = in.checkpoint();
  const kolva_syntax::Arena::Mark built = in.arena.mark();
  const bool recording = in.recording();
  RecordedError failure;
  if (recording) failure = in.recorded_failure();
  RecordedError* notes = recording ? set_notes_aside(in) : nullptr;
  in.reset(from);
  const Parsed<T> result = read(in);
  const bool kept = result ? in.checkpoint().remaining < stopped.remaining : result.is_cut();
  if (recording) restore_notes(in, notes, kept);
  if (kept) return result;
  in.reset(stopped);
  in.give_back(built);
  if (recording) in.recorded_failure() = std::move(failure);
  return T{};
}

}  // namespace kolva_parser
