// The fast pass's claims on the productions of expressions.cpp, which alone includes
// this file (parser/fast.hpp says what a claim holds to).
#pragma once

#include "kolva-parser/src/parser/fast.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

// Read in expressions/primaries.fast.hpp: the fast mode's lone readings of an operand, built
// straight from its tokens where the token after them settles it; elsewhere null, reading nothing.
ConstantExpression* lone_constant_operand(ParserInput& in);
Expression* lone_operand(ParserInput& in, const FirstSet& unsettled_by);
size_t named_operand_end(const LookAhead& ahead);

// The offset past the tokens lone_operand reads at the cursor, where it reads any.
inline size_t lone_operand_end(const LookAhead& ahead) {
  // Only a name that a . or a select follows reads more than its token.
  if (!is_one_of(ahead.kind(1), {TokenKind::Period, TokenKind::Bracket})) return 1;
  return named_operand_end(ahead);
}

// The tokens after a primary that carry on an operand's other forms: the postfix increment's
// ++ or --, and the ( of the attribute instance before it.
constexpr FirstSet kPrimaryOperandUnsettledBy{TokenKind::PlusPlus, TokenKind::MinusMinus, TokenKind::Paren};

namespace {

// A mintypmax expression's single form first: both forms begin with the same expression, and
// mostly no : follows it: there the triple fails without a Cut and the single form stands. Where the expression backtracks, both do.
template <class Mintypmax, auto bp>
constexpr FirstReading<Mintypmax*> kSingleFirst{lift<Mintypmax::make_single, bp, 0>, {TokenKind::Colon}, nullptr, true};

// An operand's primary first where one can begin, which ++ and -- cannot: there the increment tried
// before it is postfix, and fails unless ++, -- or the ( of an attribute instance follows the
// primary, as its lvalue ends where the primary does or at a token the primary goes on over.
constexpr FirstReading<Expression*> kPrimaryOperandFirst{
    lift<Expression::make_primary, primary_parser>, kPrimaryOperandUnsettledBy};

// A constant lone operand is one token.
size_t one_token_end(const LookAhead&) { return 1; }

// Where the fast mode may read the expression at the cursor as a lone operand alone, without its
// nesting guard and its operator loop: where no operator that binds at `min_binding_power` follows
// the tokens `operand_end` gives the operand. Within the nesting limit the guard could not cut
// there; beyond it the reading stands only for a run made at the position before.
enum class LoneReading : uint8_t { None, WithinLimit, BeyondLimit };

template <size_t (*operand_end)(const LookAhead&), class Operand, size_t N>
LoneReading lone_reading(ParserInput& in, uint8_t min_binding_power, const InfixTable<Operand, N>& infix) {
  if (!takes_shortcuts(in)) return LoneReading::None;
  const LookAhead ahead(in);
  const InfixOperator<Operand>* row = infix.at(ahead.kind(operand_end(ahead)));
  if (row != nullptr && row->power.left >= min_binding_power) return LoneReading::None;
  return ahead.nests_within_limit() ? LoneReading::WithinLimit : LoneReading::BeyondLimit;
}

// The lanes of the shortcuts' marks, one for each parser whose lone operands are marked.
constexpr size_t kExpressionLane = 0;
constexpr size_t kConstantExpressionLane = 1;

// A lone operand `value` read from `position` in place of the first run of `run` there with
// `min_binding_power`. A later call at the position reads it again, unless it is nested too deeply
// to: that one replays the run. Where reading the operand again reads the same at any depth, the
// position is marked, a store where remembering is a look-up, and such a call reads it again too.
template <auto run, class T>
T lone_shortcut(ParserInput& in, size_t position, size_t lane, uint8_t min_binding_power, T value,
                bool reads_alike_at_any_depth) {
  if (!in.remembering() || (reads_alike_at_any_depth && mark_shortcut(in, position, lane, min_binding_power))) {
    return value;
  }
  return remembered_shortcut<run>(in, position, min_binding_power, value);
}

// Whether the position holds the mark of a lone operand read there at `min_binding_power`.
bool marked_lone(ParserInput& in, size_t lane, uint8_t min_binding_power) {
  return in.remembering() && shortcut_marked(in, in.position(), lane, min_binding_power);
}

// Whether the lone operand just read ended with a select, whose reading tests the nesting.
bool ended_with_select(const ParserInput& in) {
  return in.checkpoint().next[-1].kind() == TokenKind::EBracket;
}

// The fast mode's reading of an expression, at `min_binding_power`, that is a lone operand: null
// elsewhere, reading nothing. `run` is the remembered run it stands for (see lone_shortcut), `infix`
// the operators that carry the expression on.
template <auto run, const auto& infix>
[[gnu::always_inline]] inline Expression* lone_expression(ParserInput& in, uint8_t min_binding_power) {
  const LoneReading reading = lone_reading<lone_operand_end>(in, min_binding_power, infix);
  if (reading == LoneReading::WithinLimit) {
    const size_t position = in.position();
    if (Expression* lone = lone_operand(in, kPrimaryOperandUnsettledBy)) {
      return lone_shortcut<run>(in, position, kExpressionLane, min_binding_power, lone, !ended_with_select(in));
    }
  } else if (reading == LoneReading::BeyondLimit && marked_lone(in, kExpressionLane, min_binding_power)) {
    return lone_operand(in, kPrimaryOperandUnsettledBy);
  }
  return nullptr;
}

// The same for a constant expression, whose lone operand is a name or a literal, read alike at
// any depth.
template <auto run, const auto& infix>
[[gnu::always_inline]] inline ConstantExpression* lone_constant_expression(ParserInput& in, uint8_t min_binding_power) {
  const LoneReading reading = lone_reading<one_token_end>(in, min_binding_power, infix);
  if (reading == LoneReading::WithinLimit) {
    const size_t position = in.position();
    if (ConstantExpression* lone = lone_constant_operand(in)) {
      return lone_shortcut<run>(in, position, kConstantExpressionLane, min_binding_power, lone, true);
    }
  } else if (reading == LoneReading::BeyondLimit && marked_lone(in, kConstantExpressionLane, min_binding_power)) {
    return lone_constant_operand(in);
  }
  return nullptr;
}

}  // namespace

}  // namespace kolva_parser
