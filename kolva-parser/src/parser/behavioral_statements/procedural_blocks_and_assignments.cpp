#include "kolva-parser/src/parser/behavioral_statements/procedural_blocks_and_assignments.hpp"

#include "kolva-parser/src/parser/expressions/expression_left_side_values.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/behavioral_statements/procedural_blocks_and_assignments.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

using O = AssignmentOperator;
constexpr TokenAlternative<O> kAssignmentOperators[] = {
    {TokenKind::Eq, O::make_eq},           {TokenKind::PlusEq, O::make_plus_eq},
    {TokenKind::MinusEq, O::make_minus_eq}, {TokenKind::StarEq, O::make_star_eq},
    {TokenKind::SlashEq, O::make_slash_eq}, {TokenKind::PercentEq, O::make_percent_eq},
    {TokenKind::AmpEq, O::make_amp_eq},     {TokenKind::PipeEq, O::make_pipe_eq},
    {TokenKind::CaretEq, O::make_caret_eq}, {TokenKind::LtLtEq, O::make_lt_lt_eq},
    {TokenKind::GtGtEq, O::make_gt_gt_eq},  {TokenKind::LtLtLtEq, O::make_lt_lt_lt_eq},
    {TokenKind::GtGtGtEq, O::make_gt_gt_gt_eq},
};

}  // namespace

// operator_assignment ::= variable_lvalue assignment_operator expression
Parsed<OperatorAssignment*> operator_assignment_parser(ParserInput& in) {
  KOLVA_TRY(lvalue, variable_lvalue_parser(in));
  KOLVA_TRY(op, assignment_operator_parser(in));
  KOLVA_TRY(expression, expression_bp_parser(in, 0));
  return in.arena.make<OperatorAssignment>(lvalue, op, expression);
}

// assignment_operator ::= = | += | -= | *= | /= | %= | &= | |= | ^= | <<= | >>= | <<<= | >>>=
Parsed<AssignmentOperator*> assignment_operator_parser(ParserInput& in) {
  return token_alternatives(in, kAssignmentOperators);
}

}  // namespace kolva_parser
