// The shapes every production is written with: ordered choice, alternatives lifted from other
// productions, optional parts that note why they were left out, repetitions that note why they
// stopped, and productions that nest.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <type_traits>

#include "kolva-parser/src/parser/memo.hpp"
#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

// A try of a parser from the cursor: where it began and what the arena held then. undo() puts
// both back, giving back what the try built (but what a remembered result refers to); a loop of
// tries from one place rewinds the cursor before each and gives back after each that fails.
//
// What each try restores where it does not stand, besides the cursor and the arena:
//   choice, choice_with, ordered_choice,   the failures merge in try order; the last one's cursor
//   settled_choice, Alternatives, or_else  stays (or_else: the second's failure alone stands)
//   opt_note, fold_repeat0_                the failure is noted
//   opt_unnoted                            the failure and the notes stay as the reading left them
//   look_ahead, followed_by                nothing more, and the cursor goes back where it succeeds
//   read_unnoted                           the failure slot; the notes it made are dropped
//   read_further, attempt                  the failure slot and the notes, as before it
//   read_kept_where                        the notes; it fails at the cursor, expecting nothing
//   record_reading, record_reading_from    the cursor and arena alone, whatever it gives
class Attempt {
 public:
  explicit Attempt(ParserInput& in) : in_(in), start_(in.checkpoint()), built_(in.arena.mark()) {}
  Attempt(const Attempt&) = delete;
  Attempt& operator=(const Attempt&) = delete;

  Cursor start() const { return start_; }
  // The cursor back where the try began.
  void rewind() const { in_.reset(start_); }
  // What the try built given back.
  void give_back() const { in_.give_back(built_); }
  void undo() const {
    rewind();
    give_back();
  }

 private:
  ParserInput& in_;
  Cursor start_;
  kolva_syntax::Arena::Mark built_;
};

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
  const Attempt attempt(in);
  AlternativeErrors errors;
  for (size_t i = 0; i < count; ++i) {
    attempt.rewind();
    const Parsed<T> result = alternatives[i](in, argument...);
    if (result || result.is_cut()) return result;
    attempt.give_back();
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
  for (size_t i = 0; i < count; ++i) {
    starts[i].for_each([&masks, i](size_t kind) { masks[kind] |= static_cast<Mask>(Mask{1} << i); });
  }
  return masks;
}

// The learner of the masks of a choice's alternatives.
template <auto... alternatives>
[[gnu::noinline, gnu::cold]] Learnt learn_alternative_masks() {
  using Mask = AlternativeMask<sizeof...(alternatives)>;
  const auto masks = masks_by_kind<Mask, sizeof...(alternatives)>(alternative_starts<alternatives...>());
  return Learnt{AlternativeMasks{std::vector<uint64_t>(masks.begin(), masks.end()), sizeof(Mask)}};
}

// The masks of a choice's alternatives from the tables learnt ahead, or learnt now.
template <auto... alternatives>
[[gnu::noinline, gnu::cold]] const AlternativeMask<sizeof...(alternatives)>* alternative_masks_ahead_or_learnt() {
  using Mask = AlternativeMask<sizeof...(alternatives)>;
  const uint64_t key = listed_key<learn_alternative_masks<alternatives...>>();
  if (const void* ahead = alternative_masks_ahead(key, sizeof(Mask))) return static_cast<const Mask*>(ahead);
  const auto masks = masks_by_kind<Mask, sizeof...(alternatives)>(alternative_starts<alternatives...>());
  return static_cast<const Mask*>(kept_alternative_masks(masks.data(), sizeof masks));
}

// The alternatives that may begin with each token kind, found once; out of line for the same
// reason as `alternative_starts`.
template <auto... alternatives>
[[gnu::noinline]] const AlternativeMask<sizeof...(alternatives)>* alternatives_by_kind() {
  static_assert(sizeof...(alternatives) <= 64, "a choice has at most 64 alternatives");
  using Mask = AlternativeMask<sizeof...(alternatives)>;
  static const Mask* const masks = alternative_masks_ahead_or_learnt<alternatives...>();
  return masks;
}

// The fast mode's choice when more than one alternative may begin with the token at the cursor:
// those run in order.
template <class T, class... Argument>
[[gnu::noinline]] Parsed<T> run_starting_alternatives_from(ParserInput& in, uint64_t starting,
                                                           const Alternative<T, Argument...>* alternatives,
                                                           Argument... argument) {
  const Attempt attempt(in);
  for (; starting != 0; starting &= starting - 1) {
    attempt.rewind();
    const Parsed<T> result = alternatives[std::countr_zero(starting)](in, argument...);
    if (result || result.is_cut()) return result;
    attempt.give_back();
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
  const FailureAtStart* const* failures;
};

// How `alternative` fails at a token it cannot begin with; null where it begins with any.
template <auto alternative>
const FailureAtStart* failure_unless_any_start() {
  return first_set<alternative>() == FirstSet::all() ? nullptr : learnt_failure_at_start<alternative>();
}

template <class T, auto... alternatives>
[[gnu::noinline]] const RecordedChoice<T>* recorded_choice(const Alternative<T>* table) {
  static const std::array<const FailureAtStart*, sizeof...(alternatives)> failures = {
      failure_unless_any_start<alternatives>()...};
  static const RecordedChoice<T> choice{table, alternative_starts<alternatives...>(), failures.data()};
  return &choice;
}

// The recording mode's choice: every alternative in order, as `run_every_alternative` runs them,
// except that one that cannot begin with the token at the cursor is not run: the failure it
// would leave there is recorded instead (the reference mode runs it all the same), or, before the
// error floor, where that failure and what it notes lose every merge, left out, but for one failure
// for the choice where all are. Everything it needs sits behind one pointer, so that its frame,
// which nests at every level of input, is no larger than the plain loop's.
template <class T>
[[gnu::noinline]] Parsed<T> run_recorded_alternatives(ParserInput& in, const RecordedChoice<T>* choice, size_t count) {
  const Attempt attempt(in);
  const bool before_floor = in.before_error_floor();
  bool failed = false;
  AlternativeErrors errors;
  for (size_t i = 0; i < count; ++i) {
    attempt.rewind();
    if (!choice->starts[i].has(in.current_kind()) && in.mode() != ParseMode::Reference) {
      if (before_floor) continue;
      in.fail_at_start(*choice->failures[i]);
      errors.add(in);
      failed = true;
      continue;
    }
    const Parsed<T> result = choice->alternatives[i](in);
    if (result || result.is_cut()) return result;
    attempt.give_back();
    errors.add(in);
    failed = true;
  }
  if (!failed) {
    attempt.rewind();
    static_cast<void>(in.fail());
    errors.add(in);
  }
  return errors.fail(in);
}

// A probe's choice, which runs no alternative whose learnt kinds show that it fails at no token
// (probed_as_learnt): a probe that records failures records the failure each leaves there, as
// the recording mode's choice does at a token such an alternative cannot begin with.
template <class T, auto... alternatives>
[[gnu::noinline, gnu::cold]] Parsed<T> probed_choice(ParserInput& in, const Alternative<T>* table) {
  constexpr size_t count = sizeof...(alternatives);
  if (in.recording()) return run_recorded_alternatives<T>(in, recorded_choice<T, alternatives...>(table), count);
  const FirstSet* starts = alternative_starts<alternatives...>();
  const Attempt attempt(in);
  for (size_t i = 0; i < count; ++i) {
    if (in.probe_as(starts[i])) continue;
    attempt.rewind();
    const Parsed<T> result = table[i](in);
    if (result || result.is_cut()) return result;
    attempt.give_back();
  }
  return Failure{ParseError::Mode::Backtrack};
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
  if (in.mode() == ParseMode::Probe) return probed_choice<T, first, rest...>(in, kAlternatives);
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

// a0 | a1 | ... over alternatives given the caller's arguments, which may decide the tokens an
// alternative begins with (the keyword of a declaration, the separators of a list), written
// ordered_choice<a0, a1, ...>(in, arguments...): every alternative runs in order in every mode.
// Out of line and calling last, so that the production that makes it keeps no frame for it.
template <auto first, auto... rest, class... Argument>
[[gnu::noinline]] auto ordered_choice(ParserInput& in, Argument... argument) -> decltype(first(in, argument...)) {
  using T = std::remove_cvref_t<decltype(*first(in, argument...))>;
  static constexpr Alternative<T, Argument...> kAlternatives[] = {first, rest...};
  return run_every_alternative<T, Argument...>(in, kAlternatives, 1 + sizeof...(rest), argument...);
}

// first | second where second's failure alone stands: the first's is dropped, what it noted stays
// noted. For a second form that takes nearly any input, which the first leaves to decide.
template <class T, class First, class Second>
Parsed<T> or_else(ParserInput& in, const First& first, const Second& second) {
  const Attempt attempt(in);
  const Parsed<T> result = first(in);
  if (result || result.is_cut()) return result;
  attempt.undo();
  return second(in);
}

// A choice written out alternative by alternative, for alternatives that take what the production
// was given or what the ones before read: each reads from where the choice began, as a choice's
// alternatives do, and their failures merge in try order.
class Alternatives {
 public:
  explicit Alternatives(ParserInput& in) : in_(in), attempt_(in) {}

  // `read`, given `argument`s, tried ahead of the alternatives, out of the grammar's order: kept
  // where it succeeds or Cuts; where it backtracks, nothing of it stays, not even what it noted,
  // and the value is null.
  template <class T, class... Argument>
  Parsed<T> ahead(Parsed<T> (*read)(ParserInput&, Argument...), std::type_identity_t<Argument>... argument) {
    RecordedError* before = in_.recording() ? set_notes_aside(in_) : nullptr;
    const Parsed<T> result = read(in_, argument...);
    if (in_.recording()) restore_notes(in_, before, result || result.is_cut());
    if (result || result.is_cut()) return result;
    attempt_.undo();
    return T{};
  }
  // Whether `result`, the outcome of an alternative before the last, ends the choice: a success
  // or a Cut. Otherwise its failure is merged with those before, and the next alternative reads
  // from where the choice began.
  template <class T>
  bool end(const Parsed<T>& result) {
    if (result || result.is_cut()) return true;
    errors_.add(in_);
    attempt_.undo();
    return false;
  }
  // The outcome of the choice, given `result`, that of its last alternative.
  template <class T>
  Parsed<T> last(const Parsed<T>& result) {
    if (result || result.is_cut()) return result;
    errors_.add(in_);
    return errors_.fail(in_);
  }

 private:
  ParserInput& in_;
  Attempt attempt_;
  AlternativeErrors errors_;
};

// One form of a list, told apart from the others by how many items it has.
template <class T>
struct CountedForm {
  size_t items;
  Parser<T> form;
};

// The fast mode's reading of `counted_choice`. Out of line, off the stack of its caller.
template <auto item, TokenKind separator, const auto& forms, class T>
[[gnu::noinline]] Parsed<T> read_counted_form(ParserInput& in) {
  const Cursor start = in.checkpoint();
  size_t count = 0;
  while (count < forms[0].items) {
    if (count > 0) {
      if (in.next_of(separator) == nullptr) break;
      in.advance();
    }
    const auto value = item(in);
    if (value.is_cut()) return value.failure();
    if (!value) break;
    ++count;
  }
  in.reset(start);
  for (const CountedForm<T>& form : forms) {
    if (form.items <= count) return form.form(in);
  }
  return Failure{ParseError::Mode::Backtrack};
}

// The forms of a list of `item`s between `separator`s, `forms` longest first, each beginning with
// every shorter one: the ordered choice of the forms. The fast mode counts the items once, up to
// the longest form's, and reads the longest form they make up, which the choice takes once every
// longer form has failed at the first item it lacks; a Cut while counting is the one the longest
// form meets first. The other modes run the forms in order, for what each records.
template <auto item, TokenKind separator, const auto& forms>
auto counted_choice(ParserInput& in) -> Parsed<std::remove_cvref_t<decltype(*forms[0].form(in))>> {
  using T = std::remove_cvref_t<decltype(*forms[0].form(in))>;
  if (in.mode() == ParseMode::Fast) return read_counted_form<item, separator, forms, T>(in);
  static constexpr auto kForms = [] {
    std::array<Alternative<T>, std::size(forms)> table{};
    for (size_t i = 0; i < table.size(); ++i) table[i] = forms[i].form;
    return table;
  }();
  return run_every_alternative<T>(in, kForms.data(), kForms.size());
}

// One alternative of a choice node taken from another production: `parser`'s value made
// alternative `make` of the node, as in lift<Description::make_udp_declaration,
// udp_declaration_parser>. Arguments after the parser are passed to it:
// lift<PropertyActualArg::make_property_expr, property_expr_bp_parser, 0>.
template <auto make, auto parser, auto... arguments>
inline auto lift(ParserInput& in) -> Parsed<decltype(make(in.arena, *parser(in, arguments...)))> {
  const auto value = parser(in, arguments...);
  if (!value) return value.failure();
  return make(in.arena, *value);
}

// [ p ]: a backtracking p is undone and noted and yields the null value; a Cut passes on. The
// `argument`s after p are passed to it: opt_note(in, matches_pattern, min_binding_power).
template <class T, class... Argument>
Parsed<T> opt_note(ParserInput& in, Parsed<T> (*p)(ParserInput&, Argument...),
                   std::type_identity_t<Argument>... argument) {
  const Attempt attempt(in);
  const Parsed<T> result = p(in, argument...);
  if (result || result.is_cut()) return result;
  attempt.undo();
  in.note_failure();
  return T{};
}

// [ p ], read by `read`, for a production that records itself what the grammar's forms note
// where p backtracks: that reading is undone, leaving its failure and what it noted, and yields
// the null value; a Cut passes on.
template <class T, class Read>
Parsed<T> opt_unnoted(ParserInput& in, const Read& read) {
  const Attempt attempt(in);
  const Parsed<T> result = read(in);
  if (result || result.is_cut()) return result;
  attempt.undo();
  return T{};
}

// [ p ] with p named where it is written, opt_note<p>(in): the fast mode does not run a p that
// cannot begin at the cursor, as a choice skips an alternative.
template <auto p>
Parsed<ValueOf<p>> opt_note(ParserInput& in) {
  if (in.mode() == ParseMode::Fast) {
    static const FirstSet* const starts = learnt_first_set<p>();
    if (!starts->has(in.current_kind())) return ValueOf<p>{};
  }
  if (probed_as_learnt<p>(in)) {
    in.note_failure();
    return ValueOf<p>{};
  }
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
// tokens p can begin with, the repetition ends untried at any other. `forgetting` for a unit's
// body, whose items the input's log of units' items takes note of, or takes as read.
template <class T, bool forgetting = false>
Parsed<kolva_syntax::List<T>> fold_repeat0_(ParserInput& in, Parser<T> item, const FirstSet* starts = nullptr) {
  RepeatedItems<T> items(in);
  for (;;) {
    if (starts != nullptr && !starts->has(in.current_kind())) break;
    if constexpr (forgetting) in.take_unit_items_as_read(reinterpret_cast<uintptr_t>(item));
    const Attempt attempt(in);
    const Parsed<T> result = item(in);
    if (!result) {
      if (result.is_cut()) return result.failure();
      attempt.undo();
      in.note_failure();
      break;
    }
    if (in.checkpoint().remaining == attempt.start().remaining) return in.fail(ParseError::Mode::Cut);
    items.push_back(*result);
    if constexpr (forgetting) {
      in.unit_item_read(reinterpret_cast<uintptr_t>(item), attempt.start());
      forget_read_items(in);
    }
  }
  if constexpr (forgetting) in.unit_items_stopped();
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
  } else if (probed_as_learnt<item>(in)) {
    in.note_failure();
    return kolva_syntax::List<ValueOf<item>>{nullptr, 0};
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
  const Attempt attempt(in);
  const bool recording = in.recording();
  RecordedError failure;
  if (recording) failure = in.recorded_failure();
  RecordedError* notes = recording ? set_notes_aside(in) : nullptr;
  in.reset(from);
  const Parsed<T> result = read(in);
  const bool kept = result ? in.checkpoint().remaining < attempt.start().remaining : result.is_cut();
  if (recording) restore_notes(in, notes, kept);
  if (kept) return result;
  attempt.undo();
  if (recording) in.recorded_failure() = std::move(failure);
  return T{};
}

// `read` for its value alone, as a form that never fails with errors of its own: what it notes is
// dropped, and where it backtracks, the cursor, what it built and the failure before it are as
// they were. A Cut passes on.
template <class T, class Read>
[[gnu::noinline]] Parsed<T> read_unnoted(ParserInput& in, const Read& read) {
  const Attempt attempt(in);
  const bool recording = in.recording();
  RecordedError failure;
  if (recording) failure = in.recorded_failure();
  RecordedError* notes = recording ? set_notes_aside(in) : nullptr;
  const Parsed<T> result = read(in);
  if (recording) restore_notes(in, notes, false);
  if (result || result.is_cut()) return result;
  attempt.undo();
  if (recording) in.recorded_failure() = std::move(failure);
  return result;
}

// `read`, kept only where `kept` holds after it: elsewhere nothing of it stays, not even what it
// noted, and it fails at the cursor, expecting nothing. The notes made before it are set aside
// while it runs and come back after its own.
template <class T, class Read, class Kept>
[[gnu::noinline]] Parsed<T> read_kept_where(ParserInput& in, const Read& read, const Kept& kept) {
  const Attempt attempt(in);
  std::optional<RecordedError> before = in.take_noted_error();
  const Parsed<T> result = read(in);
  const bool keep = result.is_cut() || (result && kept(in));
  if (!keep) {
    in.take_noted_error();
    attempt.undo();
  }
  if (before) in.note(std::move(*before));
  if (keep) return result;
  return in.fail();
}

// A try of `read` from `from`, for a reading that reads at least one token where it succeeds:
// kept there, and a Cut passes on; elsewhere undone without a trace, as `read_further` undoes a
// reading, and the null value.
template <class T, class Read>
Parsed<T> attempt(ParserInput& in, Cursor from, const Read& read) {
  in.reset(from);
  return read_further<T>(in, from, read);
}

// The same at the cursor.
template <class T, class Read>
Parsed<T> attempt(ParserInput& in, const Read& read) {
  return read_further<T>(in, in.checkpoint(), read);
}

// Whether `read` reads at the cursor, reading nothing: the cursor goes back and what it built is
// given back, whatever it gives. Its failure is left in the failure slot and what it noted stays
// noted, as a step of the production that reads ahead. Inline: every declaration reads one.
template <class T>
[[gnu::always_inline]] inline Parsed<T> look_ahead(ParserInput& in, Parser<T> read) {
  const Attempt attempt(in);
  const Parsed<T> result = read(in);
  attempt.undo();
  return result;
}

// The steps of `followed_by`, in sequence: each must succeed where the one before stopped.
template <auto first, auto... rest>
Parsed<bool> steps_match(ParserInput& in) {
  const auto step = first(in);
  if (!step) return step.failure();
  if constexpr (sizeof...(rest) == 0) {
    return true;
  } else {
    return steps_match<rest...>(in);
  }
}

// A step that reads nothing and succeeds where `steps` read in sequence at the cursor, as
// `look_ahead` reads: followed_by<identifier_parser, token_of<TokenKind::Period>>.
template <auto... steps>
Parsed<bool> followed_by(ParserInput& in) {
  return look_ahead<bool>(in, steps_match<steps...>);
}

// A step that reads nothing and fails at the cursor, expecting nothing, where `p` would read
// there: what `p` begins is refused. A Cut in `p` passes on.
template <auto p>
[[gnu::always_inline]] inline Parsed<bool> not_followed_by(ParserInput& in) {
  const auto read = look_ahead<ValueOf<p>>(in, p);
  if (read.is_cut()) return read.failure();
  if (read) return in.fail();
  return true;
}

// The reading of `record_reading_from`, out of line, off the frame of the production that makes
// it.
template <class Read, class... Argument>
[[gnu::noinline]] Parsed<bool> read_for_the_record(ParserInput& in, Cursor from, const Read& read,
                                                   Argument... argument) {
  const Attempt attempt(in);
  in.reset(from);
  const auto result = read(in, argument...);
  attempt.undo();
  if (result.is_cut()) return result.failure();
  return true;
}

// `read` from `from`, given `argument`s, for what it records alone: the notes it makes and the
// failure it leaves, as a form of the grammar that reads there makes and leaves them. The cursor
// stays and what it built is given back; a Cut passes on, as it would from that form. The modes
// that record nothing leave it unread.
template <class Read, class... Argument>
Parsed<bool> record_reading_from(ParserInput& in, Cursor from, const Read& read, Argument... argument) {
  if (!in.recording()) return true;
  return read_for_the_record(in, from, read, argument...);
}

// The same at the cursor.
template <class Read, class... Argument>
Parsed<bool> record_reading(ParserInput& in, const Read& read, Argument... argument) {
  if (!in.recording()) return true;
  return read_for_the_record(in, in.checkpoint(), read, argument...);
}

}  // namespace kolva_parser
