#include "kolva-parser/src/parser/expressions/expressions.hpp"

#include "kolva-parser/src/parser/binding_power.hpp"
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

// unary_operator { attribute_instance } constant_primary
Parsed<ConstantExpression*> unary_operand(ParserInput& in) {
  KOLVA_TRY(op, unary_operator_parser(in));
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(operand, constant_primary_parser(in));
  return ConstantExpression::make_unary(in.arena, op, attributes, operand);
}

// constant_primary | unary_operator { attribute_instance } constant_primary
Parsed<ConstantExpression*> constant_expression_prefix_alternatives(ParserInput& in) {
  return choice<lift<ConstantExpression::make_primary, constant_primary_parser>, unary_operand>(in);
}

// binary_operator { attribute_instance } constant_expression, after the left operand
Parsed<ConstantExpression*> constant_binary_rest(ParserInput& in, ConstantExpression* left, Metadata op,
                                                 const InfixOperator<ConstantExpression>& row) {
  BinaryOperator* binary = make_binary_operator(in.arena, row.variant, op);
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(operand, constant_expression_bp_parser(in, row.power.right));
  return ConstantExpression::make_binary(in.arena, left, binary, attributes, operand);
}

// ? { attribute_instance } constant_expression : constant_expression, after the condition
Parsed<ConstantExpression*> conditional_rest(ParserInput& in, ConstantExpression* condition, Metadata quest,
                                             const InfixOperator<ConstantExpression>& row) {
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(if_true, constant_expression_bp_parser(in, 0));
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  KOLVA_TRY(if_false, constant_expression_bp_parser(in, row.power.right));
  return ConstantExpression::make_ternary(in.arena, condition, quest, attributes, if_true, colon, if_false);
}

constexpr std::array<InfixOperator<ConstantExpression>, kBinaryOperators.size()> constant_binary_rows() {
  auto rows = binary_operator_rows<ConstantExpression, constant_binary_rest>();
  for (InfixOperator<ConstantExpression>& row : rows) row.refused_before_close = row.token == TokenKind::Star;
  return rows;
}

// binary_operator | ?. The conditional binds at 4; its value if false is parsed at 3, so
// conditionals chain to the right and a following -> or <-> takes the whole conditional.
constexpr InfixTable kConstantInfix{joined(
    constant_binary_rows(),
    std::array<InfixOperator<ConstantExpression>, 1>{{{TokenKind::Quest, {4, 3}, conditional_rest}}})};

Parsed<ConstantExpression*> constant_expression_bp(ParserInput& in, uint8_t min_binding_power) {
  const NestingGuard nesting(in);
  if (nesting.too_deep<constant_expression_prefix_alternatives>()) return nesting.fail();
  return binding_power_loop(in, min_binding_power, constant_expression_prefix_alternatives, kConstantInfix);
}

// constant_expression : constant_expression : constant_expression
Parsed<ConstantMintypmaxExpression*> constant_mintypmax_triple(ParserInput& in) {
  KOLVA_TRY(min, constant_expression_bp_parser(in, 0));
  KOLVA_TRY(first_colon, token(in, TokenKind::Colon));
  KOLVA_TRY(typ, constant_expression_bp_parser(in, 0));
  KOLVA_TRY(second_colon, token(in, TokenKind::Colon));
  KOLVA_TRY(max, constant_expression_bp_parser(in, 0));
  return ConstantMintypmaxExpression::make_ternary(in.arena, min, first_colon, typ, second_colon, max);
}

// unary_operator { attribute_instance } primary
Parsed<Expression*> unary_primary_operand(ParserInput& in) {
  KOLVA_TRY(op, unary_operator_parser(in));
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(operand, primary_parser(in));
  return Expression::make_unary(in.arena, op, attributes, operand);
}

// primary | unary_operator { attribute_instance } primary
Parsed<Expression*> expression_prefix_alternatives(ParserInput& in) {
  return choice<lift<Expression::make_primary, primary_parser>, unary_primary_operand>(in);
}

// binary_operator { attribute_instance } expression, after the left operand
Parsed<Expression*> expression_binary_rest(ParserInput& in, Expression* left, Metadata op,
                                           const InfixOperator<Expression>& row) {
  BinaryOperator* binary = make_binary_operator(in.arena, row.variant, op);
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(operand, expression_bp_parser(in, row.power.right));
  return Expression::make_binary(in.arena, left, binary, attributes, operand);
}

// binary_operator; the other infix forms join as the grammar parses them.
constexpr InfixTable kExpressionInfix{binary_operator_rows<Expression, expression_binary_rest>()};

Parsed<Expression*> expression_bp(ParserInput& in, uint8_t min_binding_power) {
  const NestingGuard nesting(in);
  if (nesting.too_deep<expression_prefix_alternatives>()) return nesting.fail();
  return binding_power_loop(in, min_binding_power, expression_prefix_alternatives, kExpressionInfix);
}

// expression : expression : expression
Parsed<MintypmaxExpression*> mintypmax_triple(ParserInput& in) {
  KOLVA_TRY(min, expression_bp_parser(in, 0));
  KOLVA_TRY(first_colon, token(in, TokenKind::Colon));
  KOLVA_TRY(typ, expression_bp_parser(in, 0));
  KOLVA_TRY(second_colon, token(in, TokenKind::Colon));
  KOLVA_TRY(max, expression_bp_parser(in, 0));
  return MintypmaxExpression::make_ternary(in.arena, min, first_colon, typ, second_colon, max);
}

}  // namespace

// constant_expression ::= constant_primary
//   | unary_operator { attribute_instance } constant_primary
//   | constant_expression binary_operator { attribute_instance } constant_expression
//   | constant_expression ? { attribute_instance } constant_expression : constant_expression
// Remembered: a parenthesised expression is tried first as a min:typ:max triple and then alone.
Parsed<ConstantExpression*> constant_expression_bp_parser(ParserInput& in, uint8_t min_binding_power) {
  return remembered<constant_expression_bp>(in, min_binding_power);
}

// constant_mintypmax_expression ::= constant_expression
//   | constant_expression : constant_expression : constant_expression
Parsed<ConstantMintypmaxExpression*> constant_mintypmax_expression_parser(ParserInput& in) {
  return choice<constant_mintypmax_triple,
                lift<ConstantMintypmaxExpression::make_single, constant_expression_bp_parser, 0>>(in);
}

// expression ::= primary | unary_operator { attribute_instance } primary
//   | expression binary_operator { attribute_instance } expression | ...
// Remembered: a parenthesised expression is tried first as a min:typ:max triple and then alone.
Parsed<Expression*> expression_bp_parser(ParserInput& in, uint8_t min_binding_power) {
  return remembered<expression_bp>(in, min_binding_power);
}

// mintypmax_expression ::= expression | expression : expression : expression
Parsed<MintypmaxExpression*> mintypmax_expression_parser(ParserInput& in) {
  return choice<mintypmax_triple, lift<MintypmaxExpression::make_single, expression_bp_parser, 0>>(in);
}

// param_expression ::= mintypmax_expression | data_type | $
Parsed<ParamExpression*> param_expression_parser(ParserInput& in) {
  // A name is read as an expression even where it names a type: the data type comes second.
  using P = ParamExpression;
  return choice<lift<P::make_mintypmax_expression, mintypmax_expression_parser>,
                lift<P::make_data_type, data_type_parser>, lift<P::make_dollar, token_of<TokenKind::Dollar>>>(in);
}

// constant_param_expression ::= constant_mintypmax_expression | data_type | $
Parsed<ConstantParamExpression*> constant_param_expression_parser(ParserInput& in) {
  using P = ConstantParamExpression;
  return choice<lift<P::make_constant_mintypmax_expression, constant_mintypmax_expression_parser>,
                lift<P::make_data_type, data_type_parser>, lift<P::make_dollar, token_of<TokenKind::Dollar>>>(in);
}

// constant_range ::= constant_expression : constant_expression
Parsed<ConstantRange*> constant_range_parser(ParserInput& in) {
  KOLVA_TRY(left, constant_expression_bp_parser(in, 0));
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  KOLVA_TRY(right, constant_expression_bp_parser(in, 0));
  return in.arena.make<ConstantRange>(left, colon, right);
}

}  // namespace kolva_parser
