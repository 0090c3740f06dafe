#include "kolva-parser/src/parser/behavioral_statements/procedural_blocks_and_assignments.hpp"

#include "kolva-parser/src/parser/behavioral_statements/statements.hpp"
#include "kolva-parser/src/parser/expressions/expression_left_side_values.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/utils.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// The order of IEEE 1800, not that of the token numbers.
constexpr TokenAlternative<AlwaysKeyword> kAlwaysKeywords[] = {
    {TokenKind::Always, AlwaysKeyword::make_always},
    {TokenKind::AlwaysComb, AlwaysKeyword::make_always_comb},
    {TokenKind::AlwaysLatch, AlwaysKeyword::make_always_latch},
    {TokenKind::AlwaysFf, AlwaysKeyword::make_always_ff},
};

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

// initial_construct ::= initial statement_or_null
Parsed<InitialConstruct*> initial_construct_parser(ParserInput& in) {
  KOLVA_TRY(initial, token(in, TokenKind::Initial));
  KOLVA_TRY(statement, statement_or_null_parser(in));
  return in.arena.make<InitialConstruct>(initial, statement);
}

// final_construct ::= final function_statement
Parsed<FinalConstruct*> final_construct_parser(ParserInput& in) {
  KOLVA_TRY(final, token(in, TokenKind::Final));
  KOLVA_TRY(statement, statement_parser(in));
  return in.arena.make<FinalConstruct>(final, in.arena.make<FunctionStatement>(statement));
}

// always_construct ::= always_keyword statement
Parsed<AlwaysConstruct*> always_keyword_and_statement(ParserInput& in) {
  KOLVA_TRY(keyword, token_alternatives(in, kAlwaysKeywords));
  KOLVA_TRY(statement, statement_parser(in));
  return in.arena.make<AlwaysConstruct>(keyword, statement);
}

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
