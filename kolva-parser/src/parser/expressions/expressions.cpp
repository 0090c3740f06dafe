#include "kolva-parser/src/parser/expressions/expressions.hpp"

#include <iterator>

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/net_and_variable_types.hpp"
#include "kolva-parser/src/parser/expressions/operators.hpp"
#include "kolva-parser/src/parser/expressions/primaries.hpp"
#include "kolva-parser/src/parser/general/attributes.hpp"
#include "kolva-parser/src/parser/memo.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/expressions/expressions.hpp"
#include "kolva-syntax/generated/expressions/operators.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

struct BindingPower {
  uint8_t left;
  uint8_t right;
};

// Of each binary operator, in the order of its alternatives. A right power one above the left
// groups to the left; -> and <-> group to the right.
constexpr BindingPower kBinaryBindingPowers[] = {
    {25, 26}, {25, 26},                                      // + -
    {27, 28}, {27, 28}, {27, 28},                            // * / %
    {19, 20}, {19, 20}, {19, 20}, {19, 20}, {19, 20}, {19, 20},  // == != === !== ==? !=?
    {11, 12},                                                // &&
    {9, 10},                                                 // ||
    {29, 30},                                                // **
    {21, 22}, {21, 22}, {21, 22}, {21, 22},                  // < <= > >=
    {17, 18},                                                // &
    {13, 14},                                                // |
    {15, 16}, {15, 16}, {15, 16},                            // ^ ^~ ~^
    {23, 24}, {23, 24}, {23, 24}, {23, 24},                  // >> << >>> <<<
    {2, 1}, {2, 1},                                          // -> <->
};
static_assert(std::size(kBinaryBindingPowers) == static_cast<size_t>(BinaryOperator::Alt::LtMinusGt) + 1);

// The conditional ? binds at 4; its value if false is parsed at 3, so conditionals chain to
// the right and a following -> or <-> takes the whole conditional.
constexpr BindingPower kConditionalBindingPower{4, 3};

Parsed<ConstantExpression*> constant_primary_operand(ParserInput& in) {
  return alternative(in, constant_primary_parser(in), ConstantExpression::make_primary);
}

// unary_operator { attribute_instance } constant_primary
Parsed<ConstantExpression*> unary_operand(ParserInput& in) {
  KOLVA_TRY(op, unary_operator_parser(in));
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(operand, constant_primary_parser(in));
  return ConstantExpression::make_unary(in.arena, tuple(in.arena, op, attributes, operand));
}

// constant_primary | unary_operator { attribute_instance } constant_primary
Parsed<ConstantExpression*> constant_expression_prefix_alternatives(ParserInput& in) {
  return choice(in, {constant_primary_operand, unary_operand});
}

// The operator taken by the infix step: a binary operator, or the ? of a conditional.
struct Infix {
  BinaryOperator* binary;
  Metadata quest;
  uint8_t right;
};

// A * directly followed by ) closes an attribute instance: as a multiplication it could never
// succeed, since no operand starts with ), and the value of the last attribute would be lost.
bool closes_attribute_instance(const ParserInput& in, const BinaryOperator* op) {
  const SpannedToken* next = in.current();
  return op->alt == BinaryOperator::Alt::Star && next != nullptr && next->token.kind == TokenKind::EParen;
}

// binary_operator | ?, each taken only when it binds at least as strongly as `min_bp`. A
// refused operator is given back; the caller ends the expression there without noting why.
Parsed<Infix> constant_expression_infix_alternatives(ParserInput& in, uint8_t min_bp) {
  const Cursor start = in.checkpoint();
  if (const Parsed<BinaryOperator*> op = binary_operator_parser(in)) {
    const BindingPower power = kBinaryBindingPowers[static_cast<size_t>((*op)->alt)];
    if (power.left >= min_bp && !closes_attribute_instance(in, *op)) return Infix{*op, {}, power.right};
    in.reset(start);
    return in.fail();
  }
  if (const Parsed<Metadata> quest = token(in, TokenKind::Quest)) {
    if (kConditionalBindingPower.left >= min_bp) return Infix{nullptr, *quest, kConditionalBindingPower.right};
    in.reset(start);
    return in.fail();
  }
  return in.fail();
}

// ? { attribute_instance } constant_expression : constant_expression, after the condition
Parsed<ConstantExpression*> conditional_rest(ParserInput& in, ConstantExpression* condition, Metadata quest,
                                             uint8_t right) {
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(if_true, constant_expression_bp_parser(in, 0));
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  KOLVA_TRY(if_false, constant_expression_bp_parser(in, right));
  return ConstantExpression::make_ternary(in.arena,
                                         tuple(in.arena, condition, quest, attributes, if_true, colon, if_false));
}

// binary_operator { attribute_instance } constant_expression, after the left operand
Parsed<ConstantExpression*> binary_rest(ParserInput& in, ConstantExpression* left, BinaryOperator* op,
                                        uint8_t right) {
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(operand, constant_expression_bp_parser(in, right));
  return ConstantExpression::make_binary(in.arena, tuple(in.arena, left, op, attributes, operand));
}

// constant_expression : constant_expression : constant_expression
Parsed<ConstantMintypmaxExpression*> constant_mintypmax_triple(ParserInput& in) {
  KOLVA_TRY(min, constant_expression_bp_parser(in, 0));
  KOLVA_TRY(first_colon, token(in, TokenKind::Colon));
  KOLVA_TRY(typ, constant_expression_bp_parser(in, 0));
  KOLVA_TRY(second_colon, token(in, TokenKind::Colon));
  KOLVA_TRY(max, constant_expression_bp_parser(in, 0));
  return ConstantMintypmaxExpression::make_ternary(in.arena,
                                                  tuple(in.arena, min, first_colon, typ, second_colon, max));
}

Parsed<ConstantMintypmaxExpression*> constant_mintypmax_single(ParserInput& in) {
  return alternative(in, constant_expression_bp_parser(in, 0), ConstantMintypmaxExpression::make_single);
}

Parsed<ConstantExpression*> constant_expression_bp(ParserInput& in, uint8_t min_binding_power) {
  const NestingGuard nesting(in);
  if (nesting.too_deep()) return nesting.fail();
  KOLVA_TRY(operand, constant_expression_prefix_alternatives(in));
  ConstantExpression* left = operand;
  // An operator once taken is never given back: a failure after it fails the expression.
  for (;;) {
    const Parsed<Infix> infix = constant_expression_infix_alternatives(in, min_binding_power);
    if (!infix) return left;
    const Parsed<ConstantExpression*> combined = infix->binary != nullptr
                                                     ? binary_rest(in, left, infix->binary, infix->right)
                                                     : conditional_rest(in, left, infix->quest, infix->right);
    if (!combined) return combined;
    left = *combined;
  }
}

}  // namespace

// constant_expression ::= constant_primary
//   | unary_operator { attribute_instance } constant_primary
//   | constant_expression binary_operator { attribute_instance } constant_expression
//   | constant_expression ? { attribute_instance } constant_expression : constant_expression
// Remembered: a parenthesised expression is tried first as a min:typ:max triple and then alone.
Parsed<ConstantExpression*> constant_expression_bp_parser(ParserInput& in, uint8_t min_binding_power) {
  return remembered(in, Remembered::ConstantExpression, min_binding_power, constant_expression_bp);
}

// constant_mintypmax_expression ::= constant_expression
//   | constant_expression : constant_expression : constant_expression
Parsed<ConstantMintypmaxExpression*> constant_mintypmax_expression_parser(ParserInput& in) {
  return choice(in, {constant_mintypmax_triple, constant_mintypmax_single});
}

namespace {

Parsed<Expression*> primary_operand(ParserInput& in) {
  return alternative(in, primary_parser(in), Expression::make_primary);
}

// unary_operator { attribute_instance } primary
Parsed<Expression*> unary_primary_operand(ParserInput& in) {
  KOLVA_TRY(op, unary_operator_parser(in));
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(operand, primary_parser(in));
  return Expression::make_unary(in.arena, tuple(in.arena, op, attributes, operand));
}

// primary | unary_operator { attribute_instance } primary
Parsed<Expression*> expression_prefix_alternatives(ParserInput& in) {
  return choice(in, {primary_operand, unary_primary_operand});
}

// binary_operator, taken only when it binds at least as strongly as `min_bp`; a refused
// operator is given back.
Parsed<Infix> expression_infix_alternatives(ParserInput& in, uint8_t min_bp) {
  const Cursor start = in.checkpoint();
  KOLVA_TRY(op, binary_operator_parser(in));
  const BindingPower power = kBinaryBindingPowers[static_cast<size_t>(op->alt)];
  if (power.left >= min_bp) return Infix{op, {}, power.right};
  in.reset(start);
  return in.fail();
}

// binary_operator { attribute_instance } expression, after the left operand
Parsed<Expression*> expression_binary_rest(ParserInput& in, Expression* left, BinaryOperator* op, uint8_t right) {
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(operand, expression_bp_parser(in, right));
  return Expression::make_binary(in.arena, tuple(in.arena, left, op, attributes, operand));
}

// expression : expression : expression
Parsed<MintypmaxExpression*> mintypmax_triple(ParserInput& in) {
  KOLVA_TRY(min, expression_bp_parser(in, 0));
  KOLVA_TRY(first_colon, token(in, TokenKind::Colon));
  KOLVA_TRY(typ, expression_bp_parser(in, 0));
  KOLVA_TRY(second_colon, token(in, TokenKind::Colon));
  KOLVA_TRY(max, expression_bp_parser(in, 0));
  return MintypmaxExpression::make_ternary(in.arena, tuple(in.arena, min, first_colon, typ, second_colon, max));
}

Parsed<MintypmaxExpression*> mintypmax_single(ParserInput& in) {
  return alternative(in, expression_bp_parser(in, 0), MintypmaxExpression::make_single);
}

Parsed<ParamExpression*> param_mintypmax(ParserInput& in) {
  return alternative(in, mintypmax_expression_parser(in), ParamExpression::make_mintypmax_expression);
}

Parsed<ParamExpression*> param_data_type(ParserInput& in) {
  return alternative(in, data_type_parser(in), ParamExpression::make_data_type);
}

Parsed<ParamExpression*> param_dollar(ParserInput& in) {
  return alternative(in, token(in, TokenKind::Dollar), ParamExpression::make_dollar);
}

Parsed<ConstantParamExpression*> constant_param_mintypmax(ParserInput& in) {
  return alternative(in, constant_mintypmax_expression_parser(in),
                     ConstantParamExpression::make_constant_mintypmax_expression);
}

Parsed<ConstantParamExpression*> constant_param_data_type(ParserInput& in) {
  return alternative(in, data_type_parser(in), ConstantParamExpression::make_data_type);
}

Parsed<ConstantParamExpression*> constant_param_dollar(ParserInput& in) {
  return alternative(in, token(in, TokenKind::Dollar), ConstantParamExpression::make_dollar);
}

Parsed<Expression*> expression_bp(ParserInput& in, uint8_t min_binding_power) {
  const NestingGuard nesting(in);
  if (nesting.too_deep()) return nesting.fail();
  KOLVA_TRY(operand, expression_prefix_alternatives(in));
  Expression* left = operand;
  // An operator once taken is never given back: a failure after it fails the expression.
  for (;;) {
    const Parsed<Infix> infix = expression_infix_alternatives(in, min_binding_power);
    if (!infix) return left;
    KOLVA_TRY(combined, expression_binary_rest(in, left, infix->binary, infix->right));
    left = combined;
  }
}

}  // namespace

// expression ::= primary | unary_operator { attribute_instance } primary
//   | expression binary_operator { attribute_instance } expression | ...
// Remembered: a parenthesised expression is tried first as a min:typ:max triple and then alone.
Parsed<Expression*> expression_bp_parser(ParserInput& in, uint8_t min_binding_power) {
  return remembered(in, Remembered::Expression, min_binding_power, expression_bp);
}

// mintypmax_expression ::= expression | expression : expression : expression
Parsed<MintypmaxExpression*> mintypmax_expression_parser(ParserInput& in) {
  return choice(in, {mintypmax_triple, mintypmax_single});
}

// param_expression ::= mintypmax_expression | data_type | $
Parsed<ParamExpression*> param_expression_parser(ParserInput& in) {
  // A name is read as an expression even where it names a type: the data type comes second.
  return choice(in, {param_mintypmax, param_data_type, param_dollar});
}

// constant_param_expression ::= constant_mintypmax_expression | data_type | $
Parsed<ConstantParamExpression*> constant_param_expression_parser(ParserInput& in) {
  return choice(in, {constant_param_mintypmax, constant_param_data_type, constant_param_dollar});
}

// constant_range ::= constant_expression : constant_expression
Parsed<ConstantRange*> constant_range_parser(ParserInput& in) {
  KOLVA_TRY(left, constant_expression_bp_parser(in, 0));
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  KOLVA_TRY(right, constant_expression_bp_parser(in, 0));
  return in.arena.make<ConstantRange>(left, colon, right);
}

}  // namespace kolva_parser
