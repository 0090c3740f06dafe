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

namespace kolva_parser {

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

// Whether the fast mode refuses, untried, the production that `refusal` describes at the cursor.
template <Refusal refusal>
bool refuses(const ParserInput& in) {
  return in.mode() == ParseMode::Fast && refusal(LookAhead(in));
}

// Whether the fast mode takes a shortcut in place of the production at the cursor: a reading of
// the tokens ahead that gives the production's tree where its test holds, and records nothing.
// The other modes read the production, for the failures and notes it records.
inline bool takes_shortcuts(const ParserInput& in) { return in.mode() == ParseMode::Fast; }

// The refusals the grammar shares (see `refuses`), named by what lets the production through.

// A production that nothing but `kinds` begins: it is refused at any other token.
template <TokenKind... kinds>
[[gnu::always_inline]] inline bool unless_first(LookAhead ahead) {
  return ((ahead.kind(0) != static_cast<size_t>(kinds)) && ...);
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

// An instantiation that begins with a name: what follows that name is one of `kinds` or the name
// of the instance, and what follows the instance's name its unpacked dimensions or the ( of its
// connections. None can Cut before those tokens.
template <TokenKind... kinds>
[[gnu::always_inline]] inline bool unless_instance_after_name(LookAhead ahead) {
  if (!is_name_kind(ahead.kind(0))) return false;
  if (is_name_kind(ahead.kind(1))) return !is_one_of(ahead.kind(2), {TokenKind::Bracket, TokenKind::Paren});
  return unless_second<kinds...>(ahead);
}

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
  const Cursor start = in.checkpoint();
  const kolva_syntax::Arena::Mark built = in.arena.mark();
  const Parsed<T> read = first.read(in);
  if (read && !first.unsettled_by.has(in.current_kind())) return read;
  in.reset(start);
  in.give_back(built);
  const SettledChoice<T, Mask>& choice = settled_choice_of<first, alternatives...>();
  if (read || read.is_cut()) return run_unsettled<T, Mask>(in, choice.alternatives, choice.by_kind);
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
