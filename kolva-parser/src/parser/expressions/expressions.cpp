#include "kolva-parser/src/parser/expressions/expressions.hpp"

#include <algorithm>

#include "kolva-parser/src/parser/behavioral_statements/case_statements.hpp"
#include "kolva-parser/src/parser/behavioral_statements/conditional_statements.hpp"
#include "kolva-parser/src/parser/behavioral_statements/patterns.hpp"
#include "kolva-parser/src/parser/behavioral_statements/procedural_blocks_and_assignments.hpp"
#include "kolva-parser/src/parser/binding_power.hpp"
#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/net_and_variable_types.hpp"
#include "kolva-parser/src/parser/expressions/expression_left_side_values.hpp"
#include "kolva-parser/src/parser/expressions/operators.hpp"
#include "kolva-parser/src/parser/expressions/primaries.hpp"
#include "kolva-parser/src/parser/expressions/subroutine_calls.hpp"
#include "kolva-parser/src/parser/general/attributes.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/memo.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/behavioral_statements/conditional_statements.hpp"
#include "kolva-syntax/generated/expressions/expressions.hpp"
#include "kolva-syntax/generated/expressions/operators.hpp"
#include "kolva-syntax/src/iter.hpp"

#include "kolva-parser/src/parser/expressions/expressions.fast.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// The conditional's powers, shared by every operator grammar that has one: it binds at 4 and
// its value if false is parsed at 3, so conditionals chain to the right and a following -> or
// <-> takes the whole conditional.
constexpr BindingPower kConditional{4, 3};
// inside binds as the relational operators do, in expressions and constant expressions alike; its
// range list is no operand.
constexpr BindingPower kInside{21, 0};

// binary_operator { attribute_instance }, after the left operand, for the operand types of every
// operator grammar; the right operand follows.
template <class Operand, auto make_operator>
Parsed<Operand*> binary_rest(ParserInput& in, Operand* left, Metadata op, const InfixOperator<Operand>& row) {
  auto* binary = make_operator(in.arena, row.variant, op);
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  return Operand::make_binary(in.arena, left, binary, attributes, nullptr);
}

template <class Operand>
void complete_binary(Operand* combined, Operand* right) {
  combined->binary->_3 = right;
}

// : e : e, what follows the first expression of a triple. Out of line and called last, so that
// the frame around the first expression, which parentheses nest as deeply as the input, holds
// none of it.
template <class Mintypmax, auto bp, class Operand>
[[gnu::noinline]] Parsed<Mintypmax*> mintypmax_typ_max(ParserInput& in, Operand* min) {
  KOLVA_TRY(first_colon, token(in, TokenKind::Colon));
  KOLVA_TRY(typ, bp(in, 0));
  KOLVA_TRY(second_colon, token(in, TokenKind::Colon));
  KOLVA_TRY(max, bp(in, 0));
  return Mintypmax::make_ternary(in.arena, min, first_colon, typ, second_colon, max);
}

// e : e : e, the triple of a mintypmax form over the expressions `bp` reads
template <class Mintypmax, auto bp>
Parsed<Mintypmax*> mintypmax_triple(ParserInput& in) {
  KOLVA_TRY(min, bp(in, 0));
  return mintypmax_typ_max<Mintypmax, bp>(in, min);
}

// e | e : e : e over the expressions `bp` reads
template <class Mintypmax, auto bp>
Parsed<Mintypmax*> mintypmax_choice(ParserInput& in) {
  return settled_choice<kSingleFirst<Mintypmax, bp>, mintypmax_triple<Mintypmax, bp>,
                        lift<Mintypmax::make_single, bp, 0>>(in);
}

// unary_operator { attribute_instance } constant_primary
Parsed<ConstantExpression*> unary_operand(ParserInput& in) {
  KOLVA_TRY(op, unary_operator_parser(in));
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(operand, constant_primary_parser(in));
  return ConstantExpression::make_unary(in.arena, op, attributes, operand);
}

// constant_primary | unary_operator { attribute_instance } constant_primary
Parsed<ConstantExpression*> constant_expression_prefix_alternatives(ParserInput& in) {
  constexpr auto primary = lift<ConstantExpression::make_primary, constant_primary_parser>;
  if (ConstantExpression* lone = lone_reading<lone_constant_operand, primary>(in)) return lone;
  return choice<lift<ConstantExpression::make_primary, constant_primary_parser>,
                unary_operand>(in);
}

// ? { attribute_instance } constant_expression :, after the condition; the value if false follows.
Parsed<ConstantExpression*> constant_conditional_rest(ParserInput& in, ConstantExpression* condition, Metadata quest,
                                                      const InfixOperator<ConstantExpression>&) {
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(if_true, constant_expression_bp_parser(in, 0));
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  return ConstantExpression::make_ternary(in.arena, condition, quest, attributes, if_true, colon, nullptr);
}

void complete_constant_conditional(ConstantExpression* combined, ConstantExpression* if_false) {
  combined->ternary->_5 = if_false;
}

// inside { range_list }, after a constant expression
Parsed<ConstantExpression*> constant_inside_rest(ParserInput& in, ConstantExpression* left, Metadata inside,
                                                 const InfixOperator<ConstantExpression>&) {
  KOLVA_TRY(open, token(in, TokenKind::Brace));
  KOLVA_TRY(ranges, range_list_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EBrace));
  return ConstantExpression::make_constant_inside_expression(
      in.arena, in.arena.make<ConstantInsideExpression>(left, inside, open, ranges, close));
}

constexpr std::array<InfixOperator<ConstantExpression>, kBinaryOperators.size()> constant_binary_rows() {
  auto rows = binary_operator_rows<ConstantExpression, binary_rest<ConstantExpression, make_binary_operator>,
                                   complete_binary<ConstantExpression>>();
  for (InfixOperator<ConstantExpression>& row : rows) row.refused_before_close = row.token == TokenKind::Star;
  return rows;
}

// binary_operator | ? | inside, inside at its power in expressions
constexpr InfixTable kConstantInfix{joined(
    constant_binary_rows(), std::array<InfixOperator<ConstantExpression>, 2>{{
                                {.token = TokenKind::Quest, .power = kConditional, .rest = constant_conditional_rest, .complete = complete_constant_conditional},
                                {.token = TokenKind::Inside, .power = kInside, .rest = constant_inside_rest},
                            }})};

Parsed<ConstantExpression*> constant_expression_bp(ParserInput& in, uint8_t min_binding_power) {
  const NestingGuard nesting(in);
  if (nesting.too_deep<constant_expression_prefix_alternatives>()) return nesting.fail();
  return binding_power_loop(in, min_binding_power, constant_expression_prefix_alternatives, kConstantInfix);
}

constexpr TokenAlternative<IncOrDecOperator> kIncOrDecOperators[] = {
    {TokenKind::PlusPlus, IncOrDecOperator::make_plus_plus},
    {TokenKind::MinusMinus, IncOrDecOperator::make_minus_minus},
};

// inc_or_dec_operator { attribute_instance } variable_lvalue
Parsed<IncOrDecExpression*> prefix_inc_or_dec(ParserInput& in) {
  KOLVA_TRY(op, inc_or_dec_operator_parser(in));
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(lvalue, variable_lvalue_parser(in));
  return IncOrDecExpression::make_prefix(in.arena, op, attributes, lvalue);
}

// variable_lvalue { attribute_instance } inc_or_dec_operator
Parsed<IncOrDecExpression*> postfix_inc_or_dec(ParserInput& in) {
  KOLVA_TRY(lvalue, variable_lvalue_parser(in));
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(op, inc_or_dec_operator_parser(in));
  return IncOrDecExpression::make_postfix(in.arena, lvalue, attributes, op);
}

// unary_operator { attribute_instance } primary
Parsed<Expression*> unary_primary_operand(ParserInput& in) {
  KOLVA_TRY(op, unary_operator_parser(in));
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(operand, primary_parser(in));
  return Expression::make_unary(in.arena, op, attributes, operand);
}

// ( operator_assignment ), reached where the parenthesised primary stops at the operator
Parsed<Expression*> parenthesised_assignment(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(assignment, operator_assignment_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return Expression::make_operator_assignment(in.arena, open, assignment, close);
}

Parsed<Expression*> type_comparison(ParserInput& in);

// inc_or_dec_expression | primary | unary_operator { attribute_instance } primary
//   | ( operator_assignment ) | tagged_union_expression
constexpr Parser<Expression*> expression_prefix_choice =
    settled_choice<kPrimaryOperandFirst,
                   lift<Expression::make_inc_or_dec_expression, inc_or_dec_expression_parser>,
                   lift<Expression::make_primary, primary_parser>,
                   unary_primary_operand,
                   parenthesised_assignment,
                   lift<Expression::make_tagged_union_expression, tagged_union_expression_parser>,
                   type_comparison>;

// The same, where a lone name or literal is the operand's primary, read straight from its tokens.
Parsed<Expression*> expression_prefix_alternatives(ParserInput& in) {
  constexpr auto primary = lift<Expression::make_primary, primary_parser>;
  if (Expression* lone = lone_reading<lone_operand, primary>(in, kPrimaryOperandUnsettledBy)) return lone;
  return expression_prefix_choice(in);
}

// ? { attribute_instance } expression :, after the predicate; the value if false follows.
Parsed<Expression*> conditional_after_predicate(ParserInput& in, CondPredicate* predicate, Metadata quest) {
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(if_true, expression_bp_parser(in, 0));
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  return Expression::make_conditional_expression(
      in.arena, in.arena.make<ConditionalExpression>(predicate, quest, attributes, if_true, colon, nullptr));
}

void complete_conditional(Expression* combined, Expression* if_false) {
  combined->conditional_expression->if_false = if_false;
}

ExpressionOrCondPattern* plain_operand(Arena& arena, Expression* expression) {
  return ExpressionOrCondPattern::make_expression(arena, expression);
}

// ?, after an expression: the predicate is that expression alone.
Parsed<Expression*> conditional_rest(ParserInput& in, Expression* condition, Metadata quest,
                                     const InfixOperator<Expression>&) {
  CondPredicate* predicate = in.arena.make<CondPredicate>(plain_operand(in.arena, condition), CondPredicate::rest_t{});
  return conditional_after_predicate(in, predicate, quest);
}

// &&& expression [ matches pattern ], the items of a predicate after its first operand
Parsed<CondPredicate::rest_item> predicate_item(ParserInput& in, Metadata amps) {
  KOLVA_TRY(expression, expression_bp_parser(in, 9));
  KOLVA_TRY(pattern, optional_matches_pattern(in, 9));
  if (pattern == nullptr) return CondPredicate::rest_item{amps, plain_operand(in.arena, expression)};
  return CondPredicate::rest_item{
      amps, ExpressionOrCondPattern::make_cond_pattern(
                in.arena, in.arena.make<CondPattern>(expression, pattern->_0, pattern->_1))};
}

// { &&& expression_or_cond_pattern } ?, after the first operand and the items begun so far. An
// item once begun is not given back: after its &&& the expression is required.
Parsed<Expression*> predicate_rest(ParserInput& in, ExpressionOrCondPattern* first,
                                   std::vector<CondPredicate::rest_item>& items) {
  for (;;) {
    KOLVA_TRY(amps, optional_token(in, TokenKind::AmpAmpAmp));
    if (amps.span == nullptr) break;
    KOLVA_TRY(item, predicate_item(in, amps));
    items.push_back(item);
  }
  CondPredicate* predicate = in.arena.make<CondPredicate>(first, in.arena.list(items));
  KOLVA_TRY(quest, token(in, TokenKind::Quest));
  return conditional_after_predicate(in, predicate, quest);
}

// matches pattern { &&& ... } ?, after an expression
Parsed<Expression*> matches_rest(ParserInput& in, Expression* left, Metadata matches,
                                 const InfixOperator<Expression>&) {
  KOLVA_TRY(pattern, pattern_bp_parser(in, 9));
  ExpressionOrCondPattern* first =
      ExpressionOrCondPattern::make_cond_pattern(in.arena, in.arena.make<CondPattern>(left, matches, pattern));
  std::vector<CondPredicate::rest_item> items;
  return predicate_rest(in, first, items);
}

// &&& expression_or_cond_pattern { &&& ... } ?, after an expression
Parsed<Expression*> amps_rest(ParserInput& in, Expression* left, Metadata amps, const InfixOperator<Expression>&) {
  KOLVA_TRY(item, predicate_item(in, amps));
  std::vector<CondPredicate::rest_item> items{item};
  return predicate_rest(in, plain_operand(in.arena, left), items);
}

// inside { range_list }, after an expression
Parsed<Expression*> inside_rest(ParserInput& in, Expression* left, Metadata inside, const InfixOperator<Expression>&) {
  KOLVA_TRY(open, token(in, TokenKind::Brace));
  KOLVA_TRY(ranges, range_list_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EBrace));
  return Expression::make_inside_expression(in.arena,
                                            in.arena.make<InsideExpression>(left, inside, open, ranges, close));
}

// The primary of an operand that a method may be called on: a primary, alone or after a unary
// operator; null for any other operand.
Primary* receiver_of(const Expression& operand) {
  if (operand.alt == Expression::Alt::Primary) return operand.primary;
  if (operand.alt == Expression::Alt::Unary) return operand.unary->_2;
  return nullptr;
}

// . method_call_body ..., after an operand whose primary the call form leaves to others ({a,
// b}.sum(), "abc".len(), '{1, 2}.sum()) or that no receiver is (int'(x).len()): the primary
// becomes the call's. Read where the expression would end before the ., and declined without a
// trace where no call follows.
Parsed<Expression*> method_call_rest(ParserInput& in, Expression* left, Metadata, const InfixOperator<Expression>&) {
  Primary* receiver = receiver_of(*left);
  if (receiver == nullptr) return left;
  KOLVA_TRY(called, attempt<Primary*>(in, [receiver](ParserInput& input) {
    return methods_called_on(input, receiver);
  }));
  if (called == nullptr) return left;
  if (left->alt == Expression::Alt::Primary) return Expression::make_primary(in.arena, called);
  return Expression::make_unary(in.arena, tuple(in.arena, left->unary->_0, left->unary->_1, called));
}

constexpr auto kExpressionBinaryRows =
    binary_operator_rows<Expression, binary_rest<Expression, make_binary_operator>, complete_binary<Expression>>();
constexpr InfixOperator<Expression> kConditionalRow{
    .token = TokenKind::Quest, .power = kConditional, .rest = conditional_rest, .complete = complete_conditional};
constexpr InfixOperator<Expression> kInsideRow{.token = TokenKind::Inside, .power = kInside, .rest = inside_rest};

// binary_operator | ? | matches | &&& | inside | the . of a method call on the operand before it,
// which binds before every operator. A matches or &&& predicate goes on to the conditional, whose
// value if false is its right operand.
constexpr InfixTable kExpressionInfix{joined(
    kExpressionBinaryRows,
    std::array<InfixOperator<Expression>, 5>{{
        kConditionalRow,
        {.token = TokenKind::Matches, .power = {8, kConditional.right}, .rest = matches_rest, .complete = complete_conditional},
        {.token = TokenKind::AmpAmpAmp, .power = {6, kConditional.right}, .rest = amps_rest, .complete = complete_conditional},
        kInsideRow,
        {.token = TokenKind::Period, .power = {255, 0}, .rest = method_call_rest, .rest_reads_token = true},
    }})};

// binary_operator | ? | inside: the operators of an operand of a predicate, whose matches and
// &&& are the predicate's own.
constexpr InfixTable kPredicateOperandInfix{
    joined(kExpressionBinaryRows, std::array<InfixOperator<Expression>, 2>{{kConditionalRow, kInsideRow}})};

// The operators that compare types: == != === !==
constexpr std::initializer_list<TokenKind> kTypeComparisons = {TokenKind::EqEq, TokenKind::ExclEq, TokenKind::EqEqEq,
                                                               TokenKind::ExclEqEq};

// type_reference equality_operator { attribute_instance } type_reference, two types compared,
// refused before an operator that would take the second type as its operand
Parsed<Expression*> type_comparison_operands(ParserInput& in) {
  KOLVA_TRY(left, type_reference_operand_parser(in));
  const SpannedToken* op = in.next_of(kTypeComparisons);
  if (op == nullptr) return in.fail();
  const InfixOperator<Expression>& row = *kExpressionInfix.at(in.current_kind());
  in.advance();
  BinaryOperator* binary = make_binary_operator(in.arena, row.variant, Metadata{&op->span});
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(right, type_reference_operand_parser(in));
  const InfixOperator<Expression>* next = kExpressionInfix.at(in.current_kind());
  if (next != nullptr && next->power.left >= row.power.right) return in.fail();
  return Expression::make_binary(in.arena, left, binary, attributes, right);
}

// Types compared in procedural code, an operand where every other fails at the first type
// reference, which the cast reads first as its type: if (type(T) == type(int)). Undone without
// a trace where it fails too.
Parsed<Expression*> type_comparison(ParserInput& in) {
  if (in.next_of(TokenKind::Type) == nullptr) return in.fail();
  KOLVA_TRY(comparison, attempt<Expression*>(in, type_comparison_operands));
  if (comparison == nullptr) return in.fail();
  return comparison;
}

Parsed<Expression*> expression_bp(ParserInput& in, uint8_t min_binding_power) {
  const NestingGuard nesting(in);
  if (nesting.too_deep<expression_prefix_alternatives>()) return nesting.fail();
  return binding_power_loop(in, min_binding_power, expression_prefix_alternatives, kExpressionInfix);
}

// unary_module_path_operator { attribute_instance } module_path_primary
Parsed<ModulePathExpression*> unary_module_path_operand(ParserInput& in) {
  KOLVA_TRY(op, unary_module_path_operator_parser(in));
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(operand, module_path_primary_parser(in));
  return ModulePathExpression::make_unary(in.arena, op, attributes, operand);
}

// module_path_primary | unary_module_path_operator { attribute_instance } module_path_primary
Parsed<ModulePathExpression*> module_path_expression_prefix_alternatives(ParserInput& in) {
  return choice<lift<ModulePathExpression::make_primary, module_path_primary_parser>,
                unary_module_path_operand>(in);
}

// ? { attribute_instance } module_path_expression :, after the condition
Parsed<ModulePathExpression*> module_path_conditional_rest(ParserInput& in, ModulePathExpression* condition,
                                                           Metadata quest,
                                                           const InfixOperator<ModulePathExpression>&) {
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(if_true, module_path_expression_bp_parser(in, 0));
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  return ModulePathExpression::make_module_path_conditional_expression(
      in.arena, in.arena.make<ModulePathConditionalExpression>(condition, quest, attributes, if_true, colon, nullptr));
}

void complete_module_path_conditional(ModulePathExpression* combined, ModulePathExpression* if_false) {
  combined->module_path_conditional_expression->if_false = if_false;
}

// binary_module_path_operator | ?
constexpr InfixTable kModulePathInfix{joined(
    module_path_binary_rows<ModulePathExpression, binary_rest<ModulePathExpression, make_binary_module_path_operator>,
                            complete_binary<ModulePathExpression>>(),
    std::array<InfixOperator<ModulePathExpression>, 1>{{
        {.token = TokenKind::Quest, .power = kConditional, .rest = module_path_conditional_rest, .complete = complete_module_path_conditional},
    }})};

Parsed<ModulePathExpression*> module_path_expression_bp(ParserInput& in, uint8_t min_binding_power) {
  const NestingGuard nesting(in);
  if (nesting.too_deep<module_path_expression_prefix_alternatives>()) return nesting.fail();
  return binding_power_loop(in, min_binding_power, module_path_expression_prefix_alternatives, kModulePathInfix);
}

// What follows the expression of a parameter value read from `start`: where it stops before
// what no value goes on with, as C stops before the # of C #(bit), the data type that reads on.
// Out of line and called last, so that the frame around the expression, which class parameters
// nest as deeply as the input, holds none of it.
[[gnu::noinline]] Parsed<ParamExpression*> param_expression_after(ParserInput& in, Cursor start,
                                                                  MintypmaxExpression* value) {
  ParamExpression* expression = ParamExpression::make_mintypmax_expression(in.arena, value);
  if (in.next_of({TokenKind::Comma, TokenKind::EParen}) != nullptr) return expression;
  KOLVA_TRY(type, read_further<ParamExpression*>(in, start, lift<ParamExpression::make_data_type, data_type_parser>));
  return type != nullptr ? type : expression;
}

// mintypmax_expression, as a parameter value
Parsed<ParamExpression*> param_mintypmax_expression(ParserInput& in) {
  const Cursor start = in.checkpoint();
  KOLVA_TRY(value, mintypmax_expression_parser(in));
  return param_expression_after(in, start, value);
}

// $, a queue's last index, as an operand
Parsed<ConstantExpression*> dollar_operand(ParserInput& in) {
  KOLVA_TRY(dollar, token(in, TokenKind::Dollar));
  return ConstantExpression::make_primary(in.arena, ConstantPrimary::make_dollar(in.arena, dollar));
}

// ( bound ), a bound in parentheses with $ among its operands
Parsed<ConstantExpression*> parenthesised_bound(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(bound, part_select_bound_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  ConstantMintypmaxExpression* single = ConstantMintypmaxExpression::make_single(in.arena, bound);
  return ConstantExpression::make_primary(in.arena,
                                          ConstantPrimary::make_mintypmax_expression(in.arena, open, single, close));
}

// constant_primary | unary_operator { attribute_instance } constant_primary | $ | ( bound )
Parsed<ConstantExpression*> part_select_bound_prefix_alternatives(ParserInput& in) {
  return choice<constant_expression_prefix_alternatives, dollar_operand, parenthesised_bound>(in);
}

}  // namespace

bool constant_operator_follows(ParserInput& in, uint8_t min_binding_power) {
  const InfixOperator<ConstantExpression>* row = kConstantInfix.at(in.current_kind());
  return row != nullptr && row->power.left >= min_binding_power;
}

bool holds_constant_inside(const ParserInput& in, Cursor from, const Node& read) {
  // Mostly no inside stands among the tokens read, and the tree is not walked.
  const SpannedToken* const end = in.checkpoint().next;
  if (std::none_of(from.next, end, [](const SpannedToken& t) { return t.kind() == TokenKind::Inside; })) return false;
  NodeIter pending{read};
  while (!pending.empty()) {
    const Node node = pending.back();
    pending.pop_back();
    if (node.kind == NodeKind::ConstantInsideExpression) return true;
    append_children(node, pending);
  }
  return false;
}

Parsed<Expression*> predicate_operand_rest(ParserInput& in, Expression* operand) {
  return infix_loop(in, 0, operand, kPredicateOperandInfix, expression_prefix_alternatives);
}

// inc_or_dec_operator ::= ++ | --
Parsed<IncOrDecOperator*> inc_or_dec_operator_parser(ParserInput& in) {
  return token_alternatives(in, kIncOrDecOperators);
}

// constant_expression ::= constant_primary
//   | unary_operator { attribute_instance } constant_primary
//   | constant_expression binary_operator { attribute_instance } constant_expression
//   | constant_expression ? { attribute_instance } constant_expression : constant_expression
//   | constant_expression inside { range_list }
// Remembered: a parenthesised expression is tried first as a min:typ:max triple and then alone.
Parsed<ConstantExpression*> constant_expression_bp_parser(ParserInput& in, uint8_t min_binding_power) {
  constexpr auto lone_operand = lone_constant_expression<constant_expression_bp, kConstantInfix>;
  if (ConstantExpression* lone = lone_reading<lone_operand, constant_expression_bp_parser>(in, min_binding_power)) {
    return lone;
  }
  return remembered<constant_expression_bp>(in, min_binding_power);
}

// constant_mintypmax_expression ::= constant_expression
//   | constant_expression : constant_expression : constant_expression
Parsed<ConstantMintypmaxExpression*> constant_mintypmax_expression_parser(ParserInput& in) {
  return mintypmax_choice<ConstantMintypmaxExpression, constant_expression_bp_parser>(in);
}

// expression ::= primary | unary_operator { attribute_instance } primary | inc_or_dec_expression
//   | ( operator_assignment ) | expression binary_operator { attribute_instance } expression
//   | conditional_expression | inside_expression | tagged_union_expression
// Remembered: a parenthesised expression is read by the casting type, by the min:typ:max
// triple and then alone, and a name by the increment form before the primary.
Parsed<Expression*> expression_bp_parser(ParserInput& in, uint8_t min_binding_power) {
  constexpr auto lone_operand = lone_expression<expression_bp, kExpressionInfix>;
  if (Expression* lone = lone_reading<lone_operand, expression_bp_parser>(in, min_binding_power)) return lone;
  return remembered<expression_bp>(in, min_binding_power);
}

// inc_or_dec_expression ::= inc_or_dec_operator { attribute_instance } variable_lvalue
//   | variable_lvalue { attribute_instance } inc_or_dec_operator
Parsed<IncOrDecExpression*> inc_or_dec_expression_parser(ParserInput& in) {
  return choice<prefix_inc_or_dec, postfix_inc_or_dec>(in);
}

// tagged_union_expression ::= tagged member_identifier [ primary ]
Parsed<TaggedUnionExpression*> tagged_union_expression_parser(ParserInput& in) {
  KOLVA_TRY(tagged, token(in, TokenKind::Tagged));
  KOLVA_TRY(member, identifier_as<MemberIdentifier>(in));
  KOLVA_TRY(primary, opt_note<primary_parser>(in));
  return in.arena.make<TaggedUnionExpression>(tagged, member, primary);
}

// mintypmax_expression ::= expression | expression : expression : expression
Parsed<MintypmaxExpression*> mintypmax_expression_parser(ParserInput& in) {
  return mintypmax_choice<MintypmaxExpression, expression_bp_parser>(in);
}

// param_expression ::= mintypmax_expression | data_type | $
Parsed<ParamExpression*> param_expression_parser(ParserInput& in) {
  // A name is read as an expression even where it names a type: the data type comes second.
  using P = ParamExpression;
  return choice<param_mintypmax_expression, lift<P::make_data_type, data_type_parser>,
                lift<P::make_dollar, token_of<TokenKind::Dollar>>>(in);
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

// constant_range_expression ::= constant_expression | constant_part_select_range
Parsed<ConstantRangeExpression*> constant_range_expression_parser(ParserInput& in) {
  // The range first: it begins with the constant expression that a single index would be.
  using R = ConstantRangeExpression;
  return choice<lift<R::make_constant_part_select_range, constant_part_select_range_parser>,
                lift<R::make_constant_expression, constant_expression_bp_parser, 0>>(in);
}

// A constant expression with $ among its operands, a bound of a part-select of a queue: q[1:$],
// q[0:$-1].
Parsed<ConstantExpression*> part_select_bound_parser(ParserInput& in) {
  const NestingGuard nesting(in);
  if (nesting.too_deep<part_select_bound_prefix_alternatives>()) return nesting.fail();
  return binding_power_loop(in, 0, part_select_bound_prefix_alternatives, kConstantInfix);
}

// module_path_expression ::= module_path_primary
//   | unary_module_path_operator { attribute_instance } module_path_primary
//   | module_path_expression binary_module_path_operator { attribute_instance } module_path_expression
//   | module_path_conditional_expression
// Remembered: a parenthesised one is tried first as a min:typ:max triple and then alone.
Parsed<ModulePathExpression*> module_path_expression_bp_parser(ParserInput& in, uint8_t min_binding_power) {
  return remembered<module_path_expression_bp>(in, min_binding_power);
}

// module_path_mintypmax_expression ::= module_path_expression
//   | module_path_expression : module_path_expression : module_path_expression
Parsed<ModulePathMintypmaxExpression*> module_path_mintypmax_expression_parser(ParserInput& in) {
  return mintypmax_choice<ModulePathMintypmaxExpression, module_path_expression_bp_parser>(in);
}

}  // namespace kolva_parser
