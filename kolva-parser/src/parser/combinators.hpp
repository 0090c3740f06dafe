// The shapes every production is written with: ordered choice, optional parts that note why
// they were left out, and repetitions that note why they stopped.
#pragma once

#include <initializer_list>
#include <vector>

#include "kolva-parser/src/parser/spanned_token.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

// The failures of the alternatives of one choice, merged in try order.
class AlternativeErrors {
 public:
  // Takes the failure the last alternative left in the input.
  void add(ParserInput& in);
  // Leaves the merged failure in the input.
  Failure fail(ParserInput& in);

 private:
  VerboseError merged_;
  bool any_ = false;
};

// a0 | a1 | ...: each alternative runs from where the choice began; the first success wins and
// a Cut ends the choice at once. When all backtrack, their errors are merged in try order.
template <class T>
Parsed<T> choice(ParserInput& in, std::initializer_list<Parser<T>> alternatives) {
  const Cursor start = in.checkpoint();
  AlternativeErrors errors;
  for (const Parser<T> alternative : alternatives) {
    in.reset(start);
    const Parsed<T> result = alternative(in);
    if (result || result.is_cut()) return result;
    errors.add(in);
  }
  return errors.fail(in);
}

// [ p ]: a backtracking p is undone and noted and yields the null value; a Cut passes on.
template <class T>
Parsed<T> opt_note(ParserInput& in, Parser<T> p) {
  const Cursor start = in.checkpoint();
  const Parsed<T> result = p(in);
  if (result || result.is_cut()) return result;
  in.reset(start);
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
    const Parsed<T> result = item(in);
    if (!result) {
      if (result.is_cut()) return result.failure();
      in.reset(start);
      in.note_failure();
      return in.arena.list(items);
    }
    if (in.remaining() == start.remaining) return in.fail(ParseError::Mode::Cut);
    items.push_back(*result);
  }
}

}  // namespace kolva_parser
