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
#include <vector>

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/parser_input.hpp"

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
  // operand, or, for a row with `complete`, the combined operand still without its right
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
  // Puts the right operand, parsed at `power.right`, into what `rest` built when `rest` leaves it
  // out; null for a row whose rest reads all that follows the operator.
  void (*complete)(Operand* combined, Operand* right) = nullptr;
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

// The operations still waiting for their right operand, innermost last: a few live inline, so
// that an ordinary expression allocates nothing.
template <class Operand>
class PendingOperations {
 public:
  struct Entry {
    Operand* combined;
    void (*complete)(Operand*, Operand*);
    uint8_t min_binding_power;
  };
  bool empty() const { return size_ == 0; }
  void push(const Entry& entry) {
    if (size_ < kInline) {
      inline_[size_] = entry;
    } else {
      more_.push_back(entry);
    }
    ++size_;
  }
  Entry pop() {
    --size_;
    if (size_ < kInline) return inline_[size_];
    const Entry entry = more_.back();
    more_.pop_back();
    return entry;
  }

 private:
  static constexpr size_t kInline = 2;
  Entry inline_[kInline];
  std::vector<Entry> more_;
  size_t size_ = 0;
};

// The operand that `prefix` reads; a prefix that takes the minimum reads one that stops where
// the operators of that power do (a property's sequence stops at the same `and` and `or`).
template <class Operand>
Parsed<Operand*> operand_at(Parser<Operand*> prefix, ParserInput& in, uint8_t) {
  return prefix(in);
}
template <class Operand>
Parsed<Operand*> operand_at(Parsed<Operand*> (*prefix)(ParserInput&, uint8_t), ParserInput& in, uint8_t minimum) {
  return prefix(in, minimum);
}

// The row of the token at the cursor where it is an operator whose left power is at least
// `minimum`, else null.
template <class Operand, size_t N>
const InfixOperator<Operand>* operator_at(ParserInput& in, const InfixTable<Operand, N>& infix, uint8_t minimum) {
  const InfixOperator<Operand>* row = infix.at(in.current_kind());
  return row != nullptr && row->power.left >= minimum ? row : nullptr;
}

// { infix_operator rest } after the operand `left`, each operator taken only when its left power
// is at least `min_binding_power`. The loop ends silently where no row takes the token at the
// cursor: that failure is neither returned nor noted, and the cursor stays after the operand. A
// rest that yields the left operand itself declines its operator: what it built is given back
// and the loop ends before the operator.
//
// A row with `complete` takes its right operand from the loop itself, run on at the operator's
// right power with `prefix` for the operand, not from a nested call: so a chain that groups to
// the right (a ? b : c ? d : e ..., a -> b -> c ...) costs no stack. Its operations wait here
// until the operand ends, then take it innermost first.
template <class Operand, size_t N, class Prefix>
[[gnu::noinline]] Parsed<Operand*> infix_operations(ParserInput& in, uint8_t min_binding_power, Operand* left,
                                                    const InfixTable<Operand, N>& infix, Prefix prefix) {
  PendingOperations<Operand> pending;
  uint8_t minimum = min_binding_power;
  for (;;) {
    const InfixOperator<Operand>* row = operator_at(in, infix, minimum);
    if (row != nullptr) {
      const Attempt attempt(in);
      const kolva_syntax::Metadata op{&attempt.start().next->span};
      if (!row->rest_reads_token) in.advance();
      if (!row->refused_before_close || in.current_kind() != static_cast<size_t>(TokenKind::EParen)) {
        const Parsed<Operand*> combined = row->rest(in, left, op, *row);
        if (!combined) return combined;
        if (*combined != left && row->complete == nullptr) {
          left = *combined;
          continue;
        }
        if (*combined != left) {
          pending.push({*combined, row->complete, minimum});
          minimum = row->power.right;
          const Parsed<Operand*> operand = operand_at<Operand>(prefix, in, minimum);
          if (!operand) return operand;
          left = *operand;
          continue;
        }
        attempt.give_back();
      }
      attempt.rewind();
    }
    if (pending.empty()) return left;
    const typename PendingOperations<Operand>::Entry waiting = pending.pop();
    waiting.complete(waiting.combined, left);
    left = waiting.combined;
    minimum = waiting.min_binding_power;
  }
}

// The same, where mostly no operator follows the operand: the loop is not entered then.
template <class Operand, size_t N, class Prefix = Parser<Operand*>>
Parsed<Operand*> infix_loop(ParserInput& in, uint8_t min_binding_power, Operand* left,
                            const InfixTable<Operand, N>& infix, Prefix prefix = nullptr) {
  if (operator_at(in, infix, min_binding_power) == nullptr) return left;
  return infix_operations(in, min_binding_power, left, infix, prefix);
}

// prefix { infix_operator rest }: the operand, then the infix loop.
template <class Operand, size_t N>
Parsed<Operand*> binding_power_loop(ParserInput& in, uint8_t min_binding_power, Parser<Operand*> prefix,
                                    const InfixTable<Operand, N>& infix) {
  const Parsed<Operand*> first = prefix(in);
  if (!first) return first;
  return infix_loop(in, min_binding_power, *first, infix, prefix);
}

}  // namespace kolva_parser
