// The shapes every production is written with: ordered choice, alternatives lifted from other
// productions, optional parts that note why they were left out, repetitions that note why they
// stopped, and productions that nest.
#pragma once

#include <array>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "kolva-parser/src/parser/spanned_token.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

// The failures of the alternatives of one choice, merged in try order. Only recording keeps
// them; otherwise both steps do nothing.
class AlternativeErrors {
 public:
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

  VerboseError merged_;
  bool any_ = false;
};

// Runs the alternatives in order from where the choice began; the first success wins and a Cut
// ends the choice at once. When all backtrack, their errors are merged in try order. With
// `starts`, the fast mode runs only the alternatives whose set holds the token at the cursor.
template <class T>
Parsed<T> run_choice(ParserInput& in, const Parser<T>* alternatives, size_t count, const FirstSet* starts) {
  const Cursor start = in.checkpoint();
  const kolva_syntax::Arena::Mark built = in.arena.mark();
  if (starts != nullptr) {
    const size_t kind = in.current_kind();
    for (size_t i = 0; i < count; ++i) {
      if (!starts[i].has(kind)) continue;
      in.reset(start);
      const Parsed<T> result = alternatives[i](in);
      if (result || result.is_cut()) return result;
      in.give_back(built);
    }
    return Failure{ParseError::Mode::Backtrack};
  }
  AlternativeErrors errors;
  for (size_t i = 0; i < count; ++i) {
    in.reset(start);
    const Parsed<T> result = alternatives[i](in);
    if (result || result.is_cut()) return result;
    in.give_back(built);
    errors.add(in);
  }
  return errors.fail(in);
}

// The tokens each alternative can begin with, learnt once by probing the alternatives
// themselves.
template <class T, size_t N>
std::array<FirstSet, N> first_sets_of(const Parser<T> (&alternatives)[N]) {
  std::array<FirstSet, N> sets;
  for (size_t i = 0; i < N; ++i) sets[i] = ParserInput::first_set_of(alternatives[i]);
  return sets;
}

// a0 | a1 | ...: an ordered choice among parsers of one value type, written
// choice<a0, a1, ...>(in). The fast mode skips an alternative that cannot begin with the token
// at the cursor; every other mode runs them all.
template <auto first, auto... rest>
Parsed<ValueOf<first>> choice(ParserInput& in) {
  using T = ValueOf<first>;
  static constexpr Parser<T> kAlternatives[] = {first, rest...};
  constexpr size_t n = 1 + sizeof...(rest);
  if (in.mode() == ParseMode::Fast) {
    static const std::array<FirstSet, n> starts = first_sets_of(kAlternatives);
    return run_choice(in, kAlternatives, n, starts.data());
  }
  return run_choice(in, kAlternatives, n, nullptr);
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

// { p }: items in input order until p backtracks, which is undone and noted. An item that
// consumes nothing would repeat forever, so it ends the parse with a Cut.
template <class T>
Parsed<kolva_syntax::List<T>> fold_repeat0_(ParserInput& in, Parser<T> item) {
  std::vector<T> items;
  for (;;) {
    const Cursor start = in.checkpoint();
    const kolva_syntax::Arena::Mark built = in.arena.mark();
    const Parsed<T> result = item(in);
    if (!result) {
      if (result.is_cut()) return result.failure();
      in.reset(start);
      in.give_back(built);
      in.note_failure();
      return in.arena.list(items);
    }
    if (in.checkpoint().remaining == start.remaining) return in.fail(ParseError::Mode::Cut);
    items.push_back(*result);
  }
}

}  // namespace kolva_parser
