// The one binding-power loop of every operator parser (expressions, constant expressions, and
// the operator grammars that join later): an operand, then each infix operator at the cursor
// that binds at least as strongly as the minimum, its right side parsed by the operator's row.
//
// An operator parser is a prefix parser and a table of infix rows, one per operator: its token,
// its binding powers, and the rest of the operation after the token. A right power one above the
// left groups to the left; a right power below it groups to the right.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "kolva-parser/src/parser/spanned_token.hpp"

namespace kolva_parser {

struct BindingPower {
  uint8_t left;
  uint8_t right;
};

template <class Operand>
struct InfixOperator {
  TokenKind token;
  BindingPower power;
  // What follows the operator's token: given the left operand and the token, the combined
  // operand. Once the token is taken, a failure here fails the whole expression.
  Parsed<Operand*> (*rest)(ParserInput& in, Operand* left, kolva_syntax::Metadata op, const InfixOperator& row);
  // The operator node the row builds, for rows that build one: its variant.
  uint8_t variant = 0;
  // Given back when ) follows: a * before ) closes an attribute instance, and as a
  // multiplication it could never go on, since no operand begins with ).
  bool refused_before_close = false;
  // The rest reads the operator's token itself, for operators of several tokens (a cycle delay
  // range begins with its ##).
  bool rest_reads_token = false;
};

// The rows of one operator parser, found by the kind of the token at the cursor; the first row
// of a kind wins.
template <class Operand, size_t N>
class InfixTable {
 public:
  constexpr explicit InfixTable(const std::array<InfixOperator<Operand>, N>& rows) : rows_(rows), by_kind_{} {
    for (size_t i = N; i-- > 0;) by_kind_[static_cast<size_t>(rows_[i].token)] = static_cast<uint8_t>(i + 1);
  }
  constexpr const InfixOperator<Operand>* at(size_t kind) const {
    return by_kind_[kind] == 0 ? nullptr : &rows_[by_kind_[kind] - 1];
  }

 private:
  static_assert(N < 255);
  std::array<InfixOperator<Operand>, N> rows_;
  std::array<uint8_t, kTokenKindCount + 1> by_kind_;
};

// The rows of both tables, `a`'s first.
template <class Operand, size_t N, size_t M>
constexpr std::array<InfixOperator<Operand>, N + M> joined(const std::array<InfixOperator<Operand>, N>& a,
                                                           const std::array<InfixOperator<Operand>, M>& b) {
  std::array<InfixOperator<Operand>, N + M> out{};
  for (size_t i = 0; i < N; ++i) out[i] = a[i];
  for (size_t i = 0; i < M; ++i) out[N + i] = b[i];
  return out;
}

// { infix_operator rest } after the operand `left`, each operator taken only when its left power
// is at least `min_binding_power`. The loop ends silently where no row takes the token at the
// cursor: that failure is neither returned nor noted, and the cursor stays after the operand. A
// rest that yields the left operand itself declines its operator: what it built is given back
// and the loop ends before the operator.
template <class Operand, size_t N>
Parsed<Operand*> infix_loop(ParserInput& in, uint8_t min_binding_power, Operand* left,
                            const InfixTable<Operand, N>& infix) {
  for (;;) {
    const InfixOperator<Operand>* row = infix.at(in.current_kind());
    if (row == nullptr || row->power.left < min_binding_power) return left;
    const Cursor before = in.checkpoint();
    const kolva_syntax::Arena::Mark built = in.arena.mark();
    const kolva_syntax::Metadata op{&before.next->span};
    if (!row->rest_reads_token) in.advance();
    if (row->refused_before_close && in.current_kind() == static_cast<size_t>(TokenKind::EParen)) {
      in.reset(before);
      return left;
    }
    const Parsed<Operand*> combined = row->rest(in, left, op, *row);
    if (!combined) return combined;
    if (*combined == left) {
      in.reset(before);
      in.give_back(built);
      return left;
    }
    left = *combined;
  }
}

// prefix { infix_operator rest }: the operand, then the infix loop.
template <class Operand, size_t N>
Parsed<Operand*> binding_power_loop(ParserInput& in, uint8_t min_binding_power, Parser<Operand*> prefix,
                                    const InfixTable<Operand, N>& infix) {
  const Parsed<Operand*> first = prefix(in);
  if (!first) return first;
  return infix_loop(in, min_binding_power, *first, infix);
}

}  // namespace kolva_parser
