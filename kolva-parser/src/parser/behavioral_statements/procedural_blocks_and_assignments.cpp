#include "kolva-parser/src/parser/behavioral_statements/procedural_blocks_and_assignments.hpp"

#include "kolva-parser/src/parser/behavioral_statements/continuous_assignment_and_net_alias_statements.hpp"
#include "kolva-parser/src/parser/behavioral_statements/statements.hpp"
#include "kolva-parser/src/parser/behavioral_statements/timing_control_statements.hpp"
#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_assignments.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/net_and_variable_types.hpp"
#include "kolva-parser/src/parser/expressions/expression_left_side_values.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/expressions/primaries.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"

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
}  // namespace kolva_parser

// The fast pass's claims on the assignments, after the operators they read.
#include "kolva-parser/src/parser/behavioral_statements/procedural_blocks_and_assignments.fast.hpp"

namespace kolva_parser {
namespace {

// variable_lvalue = delay_or_event_control expression
Parsed<BlockingAssignment*> controlled_blocking_assignment(ParserInput& in) {
  if (refuses<unless_names_assigned<delay_or_event_control_parser, kLvalueGoesOn>, controlled_blocking_assignment>(in)) {
    return Failure{ParseError::Mode::Backtrack};
  }
  KOLVA_TRY(target, variable_lvalue_parser(in));
  KOLVA_TRY(eq, token(in, TokenKind::Eq));
  KOLVA_TRY(control, delay_or_event_control_parser(in));
  KOLVA_TRY(value, whole_expression(in));
  return BlockingAssignment::make_control(in.arena, target, eq, control, value);
}

// nonrange_variable_lvalue = dynamic_array_new
Parsed<BlockingAssignment*> dynamic_array_assignment(ParserInput& in) {
  if (refuses<unless_names_assigned<dynamic_array_new_parser, kNonrangeLvalueGoesOn>, dynamic_array_assignment>(in)) {
    return Failure{ParseError::Mode::Backtrack};
  }
  KOLVA_TRY(target, nonrange_variable_lvalue_parser(in));
  KOLVA_TRY(eq, token(in, TokenKind::Eq));
  KOLVA_TRY(value, dynamic_array_new_parser(in));
  return BlockingAssignment::make_dynamic_array_new(in.arena, target, eq, value);
}

// implicit_class_handle .
Parsed<ImplicitClassHandleOrClassScopeOrPackageScope*> implicit_class_handle_prefix(ParserInput& in) {
  KOLVA_TRY(handle, implicit_class_handle_parser(in));
  KOLVA_TRY(period, token(in, TokenKind::Period));
  return ImplicitClassHandleOrClassScopeOrPackageScope::make_implicit_class_handle(in.arena, handle, period);
}

// implicit_class_handle . | class_scope | package_scope
Parsed<ImplicitClassHandleOrClassScopeOrPackageScope*> class_new_prefix(ParserInput& in) {
  // The class scope takes any name followed by ::, so only $unit:: reaches the package scope.
  using P = ImplicitClassHandleOrClassScopeOrPackageScope;
  return choice<implicit_class_handle_prefix, lift<P::make_class_scope, class_scope_parser>,
                lift<P::make_package_scope, package_scope_parser>>(in);
}

// [ implicit_class_handle . | class_scope | package_scope ] hierarchical_variable_identifier
//   select = class_new
Parsed<BlockingAssignment*> class_new_assignment(ParserInput& in) {
  if (refuses<unless_class_new_assigned, class_new_assignment>(in)) {
    return Failure{ParseError::Mode::Backtrack};
  }
  KOLVA_TRY(prefix, opt_note<class_new_prefix>(in));
  KOLVA_TRY(target, selected_variable_parser(in));
  KOLVA_TRY(eq, token(in, TokenKind::Eq));
  KOLVA_TRY(value, class_new_parser(in));
  return BlockingAssignment::make_class_new(in.arena, prefix, target.name, target.select, eq, value);
}

// inc_or_dec_expression, the last form of a blocking assignment
Parsed<BlockingAssignment*> inc_or_dec_assignment(ParserInput& in) {
  if (refuses<unless_inc_or_dec_after_name, inc_or_dec_assignment>(in)) return Failure{ParseError::Mode::Backtrack};
  KOLVA_TRY(expression, inc_or_dec_expression_parser(in));
  return BlockingAssignment::make_inc_or_dec_expression(in.arena, expression);
}

// operator_assignment, a form of a blocking assignment
Parsed<BlockingAssignment*> operator_form_assignment(ParserInput& in) {
  return lift<BlockingAssignment::make_operator_assignment, operator_assignment_parser>(in);
}

// The last two forms of a blocking assignment, where the three before them are refused.
Parsed<BlockingAssignment*> operator_or_inc_or_dec_assignment(ParserInput& in) {
  return choice<operator_form_assignment, inc_or_dec_assignment>(in);
}

// keyword variable_assignment, keyword variable_lvalue ... : the six forms
template <TokenKind keyword, class Target, ProceduralContinuousAssignment* (*make)(Arena&, Metadata, Target*),
          Parsed<Target*> (*target)(ParserInput&)>
Parsed<ProceduralContinuousAssignment*> keyword_assignment(ParserInput& in) {
  KOLVA_TRY(head, token(in, keyword));
  KOLVA_TRY(value, target(in));
  return make(in.arena, head, value);
}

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
  // Tried at the names that begin statements and the steps of for loops: after a lone name
  // stands the operator.
  if (refuses<unless_operator_after_lone_name, operator_assignment_parser>(in)) {
    return Failure{ParseError::Mode::Backtrack};
  }
  KOLVA_TRY(lvalue, variable_lvalue_parser(in));
  KOLVA_TRY(op, assignment_operator_parser(in));
  KOLVA_TRY(expression, expression_bp_parser(in, 0));
  return in.arena.make<OperatorAssignment>(lvalue, op, expression);
}

// assignment_operator ::= = | += | -= | *= | /= | %= | &= | |= | ^= | <<= | >>= | <<<= | >>>=
Parsed<AssignmentOperator*> assignment_operator_parser(ParserInput& in) {
  return token_alternatives(in, kAssignmentOperators);
}

// blocking_assignment ::= variable_lvalue = delay_or_event_control expression
//   | nonrange_variable_lvalue = dynamic_array_new
//   | [ implicit_class_handle . | class_scope | package_scope ] hierarchical_variable_identifier
//     select = class_new
//   | operator_assignment | inc_or_dec_expression
Parsed<BlockingAssignment*> blocking_assignment_parser(ParserInput& in) {
  // Tried first at the names that begin statements.
  if (refuses<unless_blocking_after_names, blocking_assignment_parser>(in)) return Failure{ParseError::Mode::Backtrack};
  // new is no expression: an allocation never reads as an operator assignment, and a dynamic
  // array's [ tells its form from the class form's ( or nothing.
  return shortcut<operator_or_inc_or_dec_after_names, operator_or_inc_or_dec_assignment,
                  choice<controlled_blocking_assignment, dynamic_array_assignment, class_new_assignment,
                         operator_form_assignment, inc_or_dec_assignment>>(in);
}

// nonblocking_assignment ::= variable_lvalue <= [ delay_or_event_control ] expression
Parsed<NonblockingAssignment*> nonblocking_assignment_parser(ParserInput& in) {
  // Tried at the names that begin statements, after the blocking forms: mostly calls.
  if (refuses<unless_nonblocking_after_names, nonblocking_assignment_parser>(in)) {
    return Failure{ParseError::Mode::Backtrack};
  }
  KOLVA_TRY(target, variable_lvalue_parser(in));
  KOLVA_TRY(lt_eq, token(in, TokenKind::LtEq));
  KOLVA_TRY(control, opt_note<delay_or_event_control_parser>(in));
  KOLVA_TRY(value, whole_expression(in));
  return in.arena.make<NonblockingAssignment>(target, lt_eq, control, value);
}

// procedural_continuous_assignment ::= assign variable_assignment | deassign variable_lvalue
//   | force variable_assignment | force net_assignment | release variable_lvalue
//   | release net_lvalue
Parsed<ProceduralContinuousAssignment*> procedural_continuous_assignment_parser(ParserInput& in) {
  // Each variable form before its net form: a target both accept is a variable.
  using P = ProceduralContinuousAssignment;
  return choice<keyword_assignment<TokenKind::Assign, VariableAssignment, P::make_assign, variable_assignment_parser>,
                keyword_assignment<TokenKind::Deassign, VariableLvalue, P::make_deassign, variable_lvalue_parser>,
                keyword_assignment<TokenKind::Force, VariableAssignment, P::make_force_variable,
                                   variable_assignment_parser>,
                keyword_assignment<TokenKind::Force, NetAssignment, P::make_force_net, net_assignment_parser>,
                keyword_assignment<TokenKind::Release, VariableLvalue, P::make_release_variable,
                                   variable_lvalue_parser>,
                keyword_assignment<TokenKind::Release, NetLvalue, P::make_release_net, net_lvalue_parser>>(in);
}

// variable_assignment ::= variable_lvalue = expression
Parsed<VariableAssignment*> variable_assignment_parser(ParserInput& in) {
  KOLVA_TRY(target, variable_lvalue_parser(in));
  KOLVA_TRY(eq, token(in, TokenKind::Eq));
  KOLVA_TRY(value, whole_expression(in));
  return in.arena.make<VariableAssignment>(target, eq, value);
}

}  // namespace kolva_parser
