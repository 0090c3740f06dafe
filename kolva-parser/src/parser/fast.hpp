// What the fast pass alone knows of the grammar: the claims by which it reads a production
// otherwise than the production is written, and the framework they stand on.
//
// A claim says that the plain grammar would agree where it acts: a refusal, that the production
// would backtrack there without a Cut (or give what its caller gives in its place); a shortcut or
// lone reading, that it gives the production's tree; a settled choice, that the alternatives
// before the one read first fail where it stands. The fast mode alone acts on a claim: the other
// modes read the production as written, for what they record. Each grammar file keeps its claims
// in a sibling <file>.fast.hpp, which that file alone includes, and one hook line in each
// production that a claim guards.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/memo.hpp"
#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-parser/src/parser/utils.hpp"

#ifdef KOLVA_CHECK_FAST
#include <string>
#include <string_view>
#include <type_traits>

#include "kolva-parser/src/tree_text.hpp"
#endif

namespace kolva_parser {

#ifdef KOLVA_CHECK_FAST
// The checking build reads a production again where a claim on it acts: from the same cursor, on
// a scratch input over the same tokens, in the recording mode and nested as deep, and the run stops
// at the first claim whose outcome differs, naming the claim, the production and the token. It
// checks the refusals, the lone readings and the settled choices, in every fast pass, the threaded
// stretches' included.
class ClaimCheck {
 public:
  ClaimCheck(const ParserInput& in, Cursor from);
  ParserInput& input() { return scratch_; }
  // Whether the reading Cut at the nesting limit, where every mode stops at the same place: that
  // ends the parse whatever the claim gave, and no claim stands for the limit.
  bool cut_at_nesting_limit();
  // Stops the run: `claim` on `production` does not hold at `from`, as `how` says.
  [[noreturn, gnu::cold]] static void stop(std::string_view claim, std::string_view production, Cursor from,
                                           std::string_view how);
  // The name the compiler gives the template argument of `pretty`, a __PRETTY_FUNCTION__.
  static std::string_view argument_of(std::string_view pretty);

 private:
  kolva_syntax::Arena arena_;
  ParserInput scratch_;
};

// The name of the function or object given as the template argument.
template <auto f>
std::string_view name_of() {
  static const std::string_view name = ClaimCheck::argument_of(__PRETTY_FUNCTION__);
  return name;
}
template <const auto& object>
std::string_view name_of_object() {
  static const std::string_view name = ClaimCheck::argument_of(__PRETTY_FUNCTION__);
  return name;
}

// A test's false claim on purpose: the claim of that name, its last component, acts wherever it is
// asked. Empty for none.
void spoil_claim_for_testing(std::string_view claim);

// Whether two trees are alike node for node: kinds, identifiers' texts and byte ranges.
bool same_tree(kolva_syntax::Node a, kolva_syntax::Node b);

// Whether two values that a claim and its production read are alike: trees node for node, a value
// made of trees, which gives them as its `trees()`, tree for tree; a value that holds no tree is
// alike where it ends at the same token, which the caller compares.
template <class T>
bool same_value(const T& claimed, const T& plain) {
  if constexpr (requires { std::remove_pointer_t<T>::kind; }) {
    return same_tree(kolva_syntax::Node(claimed), kolva_syntax::Node(plain));
  } else if constexpr (requires { claimed.trees(); }) {
    const auto claimed_trees = claimed.trees();
    const auto plain_trees = plain.trees();
    for (size_t i = 0; i < claimed_trees.size(); ++i) {
      if (!same_tree(claimed_trees[i], plain_trees[i])) return false;
    }
    return true;
  } else {
    return true;
  }
}

// How the stop shows the tree the production read: after a colon where the value is one tree.
template <class T>
std::string shown_tree(const T& plain) {
  std::string shown;
  if constexpr (requires { std::remove_pointer_t<T>::kind; }) {
    shown = ": ";
    describe_tree(kolva_syntax::Node(plain), shown);
  }
  return shown;
}

// Stops the run unless `outcome`, read from `from` to the cursor by `claim` in place of
// `production`, is `read`, what the production read from there on `check`'s scratch input: the
// same tree to the same token, or the same failure, a Backtrack or a Cut.
template <class T>
void compare_outcome(ClaimCheck& check, const ParserInput& in, Cursor from, const Parsed<T>& outcome,
                     const std::type_identity_t<Parsed<T>>& read, std::string_view claim,
                     std::string_view production) {
  if (read.is_cut() && check.cut_at_nesting_limit()) return;
  if (!read && !outcome && read.is_cut() == outcome.is_cut()) return;
  if (!read) {
    ClaimCheck::stop(claim, production, from, read.is_cut() ? "the production Cuts there" : "the production fails there");
  }
  if (!outcome) ClaimCheck::stop(claim, production, from, "the production reads there");
  if (check.input().checkpoint().remaining != in.checkpoint().remaining) {
    ClaimCheck::stop(claim, production, from, "the production ends at another token");
  }
  if (!same_value(*outcome, *read)) {
    ClaimCheck::stop(claim, production, from, "the production reads another tree" + shown_tree(*read));
  }
}

// Whether `value`, read from `from` to the cursor in place of `production` given `argument`s, is
// what the production reads there: the same tree, ending at the same token.
template <auto production, class T, class... Argument>
[[gnu::noinline, gnu::cold]] void check_reading(ParserInput& in, Cursor from, T value, std::string_view claim,
                                               std::string_view production_name, Argument... argument) {
  ClaimCheck check(in, from);
  compare_outcome(check, in, from, Parsed<T>(value), production(check.input(), argument...), claim, production_name);
}

#endif

// A lone reading by `read` in place of `production`, which reads the same where `read` reads,
// given `argument`s (or none, where it takes none): its value, or null, reading nothing. The
// checking build reads the production again where it reads.
template <auto read, auto production, class... Argument>
[[gnu::always_inline]] inline auto lone_reading(ParserInput& in, Argument... argument) {
#ifdef KOLVA_CHECK_FAST
  const Cursor from = in.checkpoint();
  const auto lone = read(in, argument...);
  if (lone == nullptr) return lone;
  // The production takes what the reading is given, or reads without it.
  if constexpr (std::is_invocable_v<decltype(production), ParserInput&, Argument...>) {
    check_reading<production>(in, from, lone, name_of<read>(), name_of<production>(), argument...);
  } else {
    check_reading<production>(in, from, lone, name_of<read>(), name_of<production>());
  }
  return lone;
#else
  return read(in, argument...);
#endif
}

// What a refusal reads: the kinds of the tokens from the cursor on, and how deep the parse is
// nested. A choice learns nothing from a token past the cursor, so only a refusal may test one.
class LookAhead {
 public:
  explicit LookAhead(const ParserInput& in) : in_(in) {}

  // The kind of the token `offset` tokens after the cursor, the end of input counted as a kind of
  // its own.
  size_t kind(size_t offset) const {
    return in_.cursor_.remaining > offset ? static_cast<size_t>(in_.cursor_.next[offset].kind())
                                          : FirstSet::kEndOfInput;
  }
  // The token `offset` tokens after the cursor, or null past the end.
  const SpannedToken* token(size_t offset) const {
    return in_.cursor_.remaining > offset ? in_.cursor_.next + offset : nullptr;
  }
  // Whether a production nested `levels` deeper than those running stays within the nesting
  // limit and the stack, so that its nesting guard cannot cut.
  bool nests_within_limit(size_t levels = 1) const {
    return in_.nesting_ + levels <= in_.nesting_limit_ && stack_position() >= in_.stack_floor_;
  }

 private:
  const ParserInput& in_;
};

// A test of the tokens ahead by which the fast mode turns a production away untried: it holds
// only where the production would backtrack there without a Cut, or give what its caller gives
// in its place, leaving nothing the fast mode keeps. The other modes read the production all the
// same, for the failure and the notes it records.
using Refusal = bool (*)(LookAhead);

// What a refused production gives the fast mode: a Backtrack, or its empty form, read from no
// token, which the production gives in its place.
enum class Refused : uint8_t { Backtrack, Empty };

#ifdef KOLVA_CHECK_FAST
// Whether a test has made `claim` false on purpose (spoil_claim_for_testing).
bool spoiled(std::string_view claim);

// Whether `production` backtracks without a Cut at the cursor, or, `refused` Empty, gives its empty
// form there, reading nothing, as `claim` says.
template <auto production>
[[gnu::noinline, gnu::cold]] void check_backtrack(ParserInput& in, std::string_view claim,
                                                  Refused refused = Refused::Backtrack) {
  const Cursor from = in.checkpoint();
  ClaimCheck check(in, from);
  const auto read = production(check.input());
  const bool holds = refused == Refused::Backtrack ? !read && !read.is_cut()
                                                   : read && check.input().checkpoint().remaining == from.remaining;
  if (holds || (read.is_cut() && check.cut_at_nesting_limit())) return;
  ClaimCheck::stop(claim, name_of<production>(), from,
                   read.is_cut() ? "the production Cuts there"
                   : read        ? "the production reads there"
                                 : "the production backtracks there");
}
#endif

// Whether the fast mode refuses, untried, `production` at the cursor, as `refusal` claims it may:
// the hook of a refusal, written first in the production it guards.
template <Refusal refusal, auto production, Refused refused = Refused::Backtrack>
[[gnu::always_inline]] inline bool refuses(ParserInput& in) {
  if (in.mode() != ParseMode::Fast) return false;
#ifdef KOLVA_CHECK_FAST
  if (!refusal(LookAhead(in)) && !spoiled(name_of<refusal>())) return false;
  check_backtrack<production>(in, name_of<refusal>(), refused);
  return true;
#else
  return refusal(LookAhead(in));
#endif
}

// Whether the fast mode takes a shortcut in place of the production at the cursor: a reading of
// the tokens ahead that gives the production's tree where its test holds, and records nothing.
// The other modes read the production, for the failures and notes it records. A lone reading
// asks it first; the hooks below ask it themselves.
inline bool takes_shortcuts(const ParserInput& in) { return in.mode() == ParseMode::Fast; }

#ifdef KOLVA_CHECK_FAST
// Whether `outcome`, read from `from` to the cursor by the shortcut `claim` in place of `plain`, is
// what `plain` reads there: the same tree to the same token, or the same failure, a Backtrack or a
// Cut.
template <auto plain, class T>
[[gnu::noinline, gnu::cold]] void check_outcome(ParserInput& in, Cursor from, const Parsed<T>& outcome,
                                                std::string_view claim) {
  ClaimCheck check(in, from);
  compare_outcome(check, in, from, outcome, plain(check.input()), claim, name_of<plain>());
}
#endif

// The shortcut `read`, taken in place of `plain` as `claim` says it may be.
template <auto claim, auto read, auto plain>
[[gnu::always_inline]] inline Parsed<ValueOf<read>> taken_shortcut(ParserInput& in) {
#ifdef KOLVA_CHECK_FAST
  const Cursor from = in.checkpoint();
  const Parsed<ValueOf<read>> outcome = read(in);
  check_outcome<plain>(in, from, outcome, name_of<claim>());
  return outcome;
#else
  return read(in);
#endif
}

// A production read by `plain` as written, which the fast mode reads by `read` where `test` holds
// of the tokens ahead: a shortcut, which reads there what `plain` reads, the same tree to the same
// token or the same failure, a Backtrack or a Cut. The checking build reads `plain` again wherever
// the shortcut is taken. Every way ends on a call made last, so that the production's frame is
// gone from the stack under what it reads.
template <Refusal test, auto read, auto plain>
[[gnu::always_inline]] inline Parsed<ValueOf<plain>> shortcut(ParserInput& in) {
  if (in.mode() != ParseMode::Fast || !test(LookAhead(in))) return plain(in);
  return taken_shortcut<test, read, plain>(in);
}

// The same where the fast mode reads by `read` wherever it reads the production.
template <auto read, auto plain>
[[gnu::always_inline]] inline Parsed<ValueOf<plain>> fast_reading(ParserInput& in) {
  if (in.mode() != ParseMode::Fast) return plain(in);
  return taken_shortcut<read, read, plain>(in);
}

// Whether the fast mode ends the production `plain`, begun at `from`, with `value`, read so far,
// where `test` holds of the tokens after it: a shortcut, which gives what `plain` reads there, the
// same tree to the same token. The checking build reads `plain` again where it ends so.
template <Refusal test, auto plain, class T>
[[gnu::always_inline]] inline bool ends_with(ParserInput& in, [[maybe_unused]] Cursor from, [[maybe_unused]] T value) {
  if (in.mode() != ParseMode::Fast || !test(LookAhead(in))) return false;
#ifdef KOLVA_CHECK_FAST
  check_outcome<plain>(in, from, Parsed<T>(value), name_of<test>());
#endif
  return true;
}

// The refusals the grammar shares (see `refuses`), named by what lets the production through.

// A production that nothing but `kinds` begins: it is refused at any other token.
template <TokenKind... kinds>
[[gnu::always_inline]] inline bool unless_first(LookAhead ahead) {
  return ((ahead.kind(0) != static_cast<size_t>(kinds)) && ...);
}

// A production that nothing but the token kinds of `kinds` begins: it is refused at any other.
template <const FirstSet& kinds>
[[gnu::always_inline]] inline bool unless_first_in(LookAhead ahead) {
  return !kinds.has(ahead.kind(0));
}

// A production that nothing but `first` and then `second` begins: it is refused at any other two
// tokens.
template <TokenKind first, TokenKind second>
[[gnu::always_inline]] inline bool unless_first_two(LookAhead ahead) {
  return ahead.kind(0) != static_cast<size_t>(first) || ahead.kind(1) != static_cast<size_t>(second);
}

// A production whose second token is always one of `kinds`, and which cannot Cut before it: it is
// refused where the token after the cursor is none of them.
template <TokenKind... kinds>
[[gnu::always_inline]] inline bool unless_second(LookAhead ahead) {
  return ((ahead.kind(1) != static_cast<size_t>(kinds)) && ...);
}

// A production that, where it begins with a name, always has one of `kinds` after that name and
// cannot Cut before it: the test is made only at a name.
template <TokenKind... kinds>
[[gnu::always_inline]] inline bool unless_after_name(LookAhead ahead) {
  return is_name_kind(ahead.kind(0)) && unless_second<kinds...>(ahead);
}

// A production that begins with a name and one of `kinds` after it, and cannot Cut before them: it
// is refused at any other token.
template <TokenKind... kinds>
[[gnu::always_inline]] inline bool unless_name_then(LookAhead ahead) {
  return !is_name_kind(ahead.kind(0)) || unless_second<kinds...>(ahead);
}

// An instantiation that begins with a name: what follows that name is one of `kinds` or the name
// of the instance, and what follows the instance's name its unpacked dimensions or the ( of its
// connections. None can Cut before those tokens.
template <TokenKind... kinds>
[[gnu::always_inline]] inline bool unless_instance_after_name(LookAhead ahead) {
  if (!is_name_kind(ahead.kind(0))) return false;
  if (is_name_kind(ahead.kind(1))) return !is_one_of(ahead.kind(2), {TokenKind::Bracket, TokenKind::Paren});
  return unless_second<kinds...>(ahead);
}

// The claims that two grammar files share, each defined beside its production.

// In instantiations/checker_instantiation.fast.hpp: A refusal of a checker instantiation at a name: the checker's name, after a package's name and
// ::, is followed by the instance's name and its dimensions or the ( of its connections. Nothing
// can Cut before those tokens.
bool unless_checker_instance(LookAhead ahead);

// The token scans that claims share, reading no further than the fast mode looks ahead.

// The offset past the close that matches the (, { or [ at `open`, or 0 where that close lies
// further on than the fast mode looks ahead, or nowhere.
[[gnu::noinline]] size_t group_end(const LookAhead& ahead, size_t open);
// Whether the ( at `open` holds names or numbers that :s join, as a mintypmax expression's, and
// then a comma: a parenthesised expression there fails at the comma, having read nothing nested
// but those values.
bool lone_values_then_comma(const LookAhead& ahead, size_t open);
// The offset past the names at the cursor that .s join, a.b.c: each . has a name after it.
size_t dotted_names_end(const LookAhead& ahead);

// The joins of the names that begin a target or a call: a path's or member's ., a scope's ::.
inline constexpr FirstSet kNameJoins{TokenKind::Period, TokenKind::ColonColon};

// Whether an index select of one name or number stands at `at`: [ x ]. Such an index is read as
// an expression whose nesting guards cannot cut within the limit, and x alone reads nothing
// nested.
inline bool lone_index_at(LookAhead ahead, size_t at) {
  const size_t index = ahead.kind(at + 1);
  return ahead.kind(at) == static_cast<size_t>(TokenKind::Bracket) &&
         (is_name_kind(index) || index == static_cast<size_t>(TokenKind::UnsignedNumber)) &&
         ahead.kind(at + 2) == static_cast<size_t>(TokenKind::EBracket) && ahead.nests_within_limit();
}

// The offset of the token after the names joined by kNameJoins from the cursor, each with its
// lone index selects, 0 where no name stands there.
inline size_t after_joined_names(LookAhead ahead) {
  if (!is_name_kind(ahead.kind(0))) return 0;
  size_t after = 1;
  for (;;) {
    while (lone_index_at(ahead, after)) after += 3;
    if (!kNameJoins.has(ahead.kind(after)) || !is_name_kind(ahead.kind(after + 1))) return after;
    after += 2;
  }
}

// A shortcut's mark of `parameter` at `position` in lane `lane`, left in place of remembering the
// run the shortcut stands for where reading it again gives the same value: a store, where
// remembering is a look-up. False where the lane holds another parameter's mark there, or for the
// last parameter, which no mark holds: the caller remembers the run instead. A section wipes the
// marks from its start on, as it forgets the runs remembered.
inline bool mark_shortcut(ParserInput& in, size_t position, size_t lane, uint8_t parameter) {
  if (parameter == UINT8_MAX) return false;
  if (in.marks_ == nullptr) [[unlikely]] in.allocate_marks();
  const size_t index = position * ParserInput::kMarkLanes + lane;
  uint8_t& held = in.marks_.get()[index];
  const uint8_t value = static_cast<uint8_t>(parameter + 1);
  if (held != 0 && held != value) return false;
  held = value;
  if (index >= in.marked_to_) in.marked_to_ = index + 1;
  return true;
}
// Whether lane `lane` holds the mark of `parameter` at `position`.
inline bool shortcut_marked(const ParserInput& in, size_t position, size_t lane, uint8_t parameter) {
  return parameter != UINT8_MAX && in.marks_ != nullptr &&
         in.marks_.get()[position * ParserInput::kMarkLanes + lane] == static_cast<uint8_t>(parameter + 1);
}

// A shortcut's `value`, read from `position` in place of the first run of `run` there with
// `parameter`, remembered as that run would be: a later run at the position replays it, even one
// nested too deeply to run. A shortcut records nothing, so there are no errors to keep.
template <auto run, class T>
T remembered_shortcut(ParserInput& in, size_t position, uint8_t parameter, T value) {
  if (in.remembering()) static_cast<void>(remembered_outcome<run, T>(in, position, parameter, value, 0));
  return value;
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

// How the fast mode may settle a choice by reading one of its alternatives first, a claim of the
// grammar that the differential tests hold it to: where `read` succeeds and none of
// `unsettled_by` follows it, every alternative before it fails. `where` gives the tokens where
// that holds; null is where `read` can begin. With `fails_alone`, every other alternative also
// fails where `read` backtracks.
template <class T>
struct FirstReading {
  Parser<T> read;
  FirstSet unsettled_by;
  const FirstSet& (*where)() = nullptr;
  bool fails_alone = false;
};

// What the fast mode's reading of a settled choice needs, behind one pointer: the alternatives,
// those that may begin with each token kind, with and without the one read first, and where
// that one is read first.
template <class T, class Mask>
struct SettledChoice {
  const Alternative<T>* alternatives;
  const Mask* by_kind;
  const Mask* others_by_kind;
  FirstSet where;
};

template <const auto& first, auto... alternatives>
[[gnu::noinline]] const SettledChoice<ValueOf<first.read>, AlternativeMask<sizeof...(alternatives)>>&
learnt_settled_choice() {
  using T = ValueOf<first.read>;
  using Mask = AlternativeMask<sizeof...(alternatives)>;
  static constexpr Alternative<T> kAlternatives[] = {alternatives...};
  // Found at the first call, since builds with sanitizers do not compare function addresses as
  // constants; a reading that is none of the alternatives is a fault of the grammar's code, which
  // the first parse through the choice shows.
  static const size_t index = [] {
    size_t i = 0;
    while (i < sizeof...(alternatives) && kAlternatives[i] != first.read) ++i;
    if (i == sizeof...(alternatives)) std::abort();
    return i;
  }();
  const Mask* by_kind = alternatives_by_kind<alternatives...>();
  static const std::array<Mask, FirstSet::kEndOfInput + 1> others = [by_kind] {
    std::array<Mask, FirstSet::kEndOfInput + 1> masks{};
    for (size_t kind = 0; kind < masks.size(); ++kind) masks[kind] = by_kind[kind] & ~(Mask{1} << index);
    return masks;
  }();
  static const SettledChoice<T, Mask> choice{kAlternatives, by_kind, others.data(),
                                             first.where != nullptr ? first.where() : first_set<first.read>()};
  return choice;
}

// The table of a settled choice, learnt once.
template <const auto& first, auto... alternatives>
const SettledChoice<ValueOf<first.read>, AlternativeMask<sizeof...(alternatives)>>& settled_choice_of() {
  static const auto& choice = learnt_settled_choice<first, alternatives...>();
  return choice;
}

// The fast mode's choice where the reading that would settle it did not: out of line, off the
// frame of that reading.
template <class T, class Mask>
[[gnu::noinline]] Parsed<T> run_unsettled(ParserInput& in, const Alternative<T>* alternatives, const Mask* by_kind) {
  return run_starting_alternatives<T>(in, alternatives, by_kind);
}

// The fast mode's reading of a settled choice where its first reading may settle it: where that
// reading does not stand, nothing is left of it, and the choice goes on without it where it
// backtracked, or runs whole. Out of line, so that the reading's frame, which nests as deeply as
// the input does, is no more than a cursor and a mark.
template <const auto& first, auto... alternatives>
[[gnu::noinline]] Parsed<ValueOf<first.read>> read_first(ParserInput& in) {
  using T = ValueOf<first.read>;
  using Mask = AlternativeMask<sizeof...(alternatives)>;
  const Attempt attempt(in);
  const Parsed<T> read = first.read(in);
  if (read && !first.unsettled_by.has(in.current_kind())) {
#ifdef KOLVA_CHECK_FAST
    check_reading<kolva_parser::choice<alternatives...>>(in, attempt.start(), *read, name_of_object<first>(),
                                                         "the choice it settles");
#endif
    return read;
  }
  attempt.undo();
  const SettledChoice<T, Mask>& choice = settled_choice_of<first, alternatives...>();
  if (read || read.is_cut()) return run_unsettled<T, Mask>(in, choice.alternatives, choice.by_kind);
#ifdef KOLVA_CHECK_FAST
  if (first.fails_alone) check_backtrack<kolva_parser::choice<alternatives...>>(in, name_of_object<first>());
#endif
  if (first.fails_alone) return no_alternative_begins<T>();
  return run_unsettled<T, Mask>(in, choice.alternatives, choice.others_by_kind);
}

// a0 | a1 | ..., which the fast mode mostly settles by reading one alternative first, as `first`
// says: choice<a0, a1, ...> in every other mode, and in the fast mode where `first` does not
// apply. The alternative read first is read once, where a choice in the grammar's order would
// read it after every alternative before it has failed. Out of line, and every way on a call it
// makes last, so that the production that makes it, which nests as deeply as the input does,
// keeps no frame for it.
template <const auto& first, auto a0, auto... rest>
[[gnu::noinline]] Parsed<ValueOf<a0>> settled_choice(ParserInput& in) {
  using T = ValueOf<a0>;
  if (in.mode() != ParseMode::Fast) return choice<a0, rest...>(in);
  const SettledChoice<T, AlternativeMask<1 + sizeof...(rest)>>& settled = settled_choice_of<first, a0, rest...>();
  if (settled.where.has(in.current_kind())) return read_first<first, a0, rest...>(in);
  return run_starting_alternatives<T>(in, settled.alternatives, settled.by_kind);
}

}  // namespace kolva_parser
