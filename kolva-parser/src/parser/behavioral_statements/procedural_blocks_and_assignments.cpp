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
#include "kolva-parser/src/parser/fast.hpp"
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

// What, after the name that begins a variable lvalue, carries it on: a package's or class's ::,
// a class's #, a path's or member's ., a select's [, and the ' of an assignment pattern that the
// name types. After any other token the lvalue is the name alone.
constexpr FirstSet kLvalueGoesOn{TokenKind::ColonColon, TokenKind::Pound, TokenKind::Period, TokenKind::Bracket,
                                 TokenKind::Apost};
// The same for a nonrange lvalue, which has neither a class's # nor an assignment pattern.
constexpr FirstSet kNonrangeLvalueGoesOn{TokenKind::ColonColon, TokenKind::Period, TokenKind::Bracket};
// The same for the target of a class's new, which has no assignment pattern.
constexpr FirstSet kClassNewTargetGoesOn{TokenKind::ColonColon, TokenKind::Pound, TokenKind::Period,
                                         TokenKind::Bracket};

// The joins of the names that begin a target or a call: a path's or member's ., a scope's ::.
constexpr FirstSet kNameJoins{TokenKind::Period, TokenKind::ColonColon};

// Whether an index select of one name or number stands at `at`: [ x ]. Such an index is read as
// an expression whose nesting guards cannot cut within the limit, and x alone reads nothing
// nested.
bool lone_index_at(LookAhead ahead, size_t at) {
  const size_t index = ahead.kind(at + 1);
  return ahead.kind(at) == static_cast<size_t>(TokenKind::Bracket) &&
         (is_name_kind(index) || index == static_cast<size_t>(TokenKind::UnsignedNumber)) &&
         ahead.kind(at + 2) == static_cast<size_t>(TokenKind::EBracket) && ahead.nests_within_limit();
}

// The offset of the token after the names joined by kNameJoins from the cursor, each with its
// lone index selects, 0 where no name stands there.
size_t after_joined_names(LookAhead ahead) {
  if (!is_name_kind(ahead.kind(0))) return 0;
  size_t after = 1;
  for (;;) {
    while (lone_index_at(ahead, after)) after += 3;
    if (!kNameJoins.has(ahead.kind(after)) || !is_name_kind(ahead.kind(after + 1))) return after;
    after += 2;
  }
}

// An assignment whose target begins with a name, which `goes_on` may carry on, and is followed by
// = and a token `value` can begin with: after names joined by kNameJoins, with their lone index
// selects, that none of `goes_on` follows, the target is at most those and the assignment
// backtracks at the token after them or after its =. Nothing in them can Cut.
// The same given `after`, the offset that after_joined_names gives.
template <auto value, const FirstSet& goes_on>
bool unless_assigned_after(LookAhead ahead, size_t after) {
  if (after == 0) return false;
  const size_t next = ahead.kind(after);
  if (goes_on.has(next)) return false;
  if (next != static_cast<size_t>(TokenKind::Eq)) return true;
  static const FirstSet* const starts = learnt_first_set<value>();
  return !starts->has(ahead.kind(after + 1));
}

template <auto value, const FirstSet& goes_on>
bool unless_names_assigned(LookAhead ahead) {
  return unless_assigned_after<value, goes_on>(ahead, after_joined_names(ahead));
}

// Whether the name at `at` may begin the class scope of a new: the names that :: join, ending in
// the new after the last ::, as p::C::new, or going on with a class's #. Where they end otherwise,
// as p::x, the scope and the new fail on names alone.
bool scope_of_new_at(LookAhead ahead, size_t at) {
  while (is_name_kind(ahead.kind(at)) && ahead.kind(at + 1) == static_cast<size_t>(TokenKind::ColonColon)) at += 2;
  return ahead.kind(at) == static_cast<size_t>(TokenKind::New) ||
         (is_name_kind(ahead.kind(at)) && ahead.kind(at + 1) == static_cast<size_t>(TokenKind::Pound));
}

// A class's new assigned to names: as unless_names_assigned, and where a name follows the =, it
// begins the class scope of the new.
bool unless_class_new_assigned_after(LookAhead ahead, size_t after) {
  if (unless_assigned_after<class_new_parser, kClassNewTargetGoesOn>(ahead, after)) return true;
  return after != 0 && ahead.kind(after) == static_cast<size_t>(TokenKind::Eq) && is_name_kind(ahead.kind(after + 1)) &&
         !scope_of_new_at(ahead, after + 1);
}

bool unless_class_new_assigned(LookAhead ahead) {
  return unless_class_new_assigned_after(ahead, after_joined_names(ahead));
}

// Whether the three forms of a blocking assignment that a timing control or an allocation ends
// are all refused, given `after`, the offset that after_joined_names gives: their three refusals
// read in one pass, as the goings-on of the nonrange lvalue and of the class's new target are
// among those of the lvalue.
bool refuses_control_and_allocation(LookAhead ahead, size_t after) {
  static_assert([] {
    for (size_t kind = 0; kind <= FirstSet::kEndOfInput; ++kind) {
      if ((kNonrangeLvalueGoesOn.has(kind) || kClassNewTargetGoesOn.has(kind)) && !kLvalueGoesOn.has(kind)) return false;
    }
    return true;
  }());
  if (after == 0 || kLvalueGoesOn.has(ahead.kind(after))) return false;
  if (ahead.kind(after) != static_cast<size_t>(TokenKind::Eq)) return true;
  static const FirstSet* const control = learnt_first_set<delay_or_event_control_parser>();
  static const FirstSet* const dynamic_new = learnt_first_set<dynamic_array_new_parser>();
  static const FirstSet* const class_new = learnt_first_set<class_new_parser>();
  const size_t value = ahead.kind(after + 1);
  return !control->has(value) && !dynamic_new->has(value) &&
         (!class_new->has(value) || (is_name_kind(value) && !scope_of_new_at(ahead, after + 1)));
}

// An operator assignment at a name that nothing carries on as an lvalue: the operator must follow
// the name.
bool unless_operator_after_lone_name(LookAhead ahead) {
  if (!is_name_kind(ahead.kind(0)) || kLvalueGoesOn.has(ahead.kind(1))) return false;
  for (const TokenAlternative<O>& op : kAssignmentOperators) {
    if (ahead.kind(1) == static_cast<size_t>(op.kind)) return false;
  }
  return true;
}

// A call at the cursor, given `after`, the offset that after_joined_names gives: names joined by
// kNameJoins, with their lone index selects, then the ( of its arguments rather than the (* of an
// attribute instance. No assignment begins so: where its lvalue is such names, its operator
// follows them, and nothing in them can Cut.
bool call_after(LookAhead ahead, size_t after) {
  return after != 0 && ahead.kind(after) == static_cast<size_t>(TokenKind::Paren) &&
         ahead.kind(after + 1) != static_cast<size_t>(TokenKind::Star);
}

// A nonblocking assignment at the cursor, given `after`, the offset that after_joined_names gives:
// names joined by kNameJoins, with their lone index selects, then <=. No blocking assignment begins
// so: where its lvalue is such names, = or an assignment operator or an increment follows them,
// and nothing in them can Cut.
bool nonblocking_after(LookAhead ahead, size_t after) {
  return after != 0 && ahead.kind(after) == static_cast<size_t>(TokenKind::LtEq);
}

// A nonblocking assignment at names that nothing carries on as an lvalue: the <= must follow the
// names.
bool unless_nonblocking_after_names(LookAhead ahead) {
  const size_t after = after_joined_names(ahead);
  return after != 0 && !kLvalueGoesOn.has(ahead.kind(after)) &&
         ahead.kind(after) != static_cast<size_t>(TokenKind::LtEq);
}

// variable_lvalue = delay_or_event_control expression
Parsed<BlockingAssignment*> controlled_blocking_assignment(ParserInput& in) {
  if (refuses<unless_names_assigned<delay_or_event_control_parser, kLvalueGoesOn>>(in)) {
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
  if (refuses<unless_names_assigned<dynamic_array_new_parser, kNonrangeLvalueGoesOn>>(in)) {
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
  if (refuses<unless_class_new_assigned>(in)) {
    return Failure{ParseError::Mode::Backtrack};
  }
  KOLVA_TRY(prefix, opt_note<class_new_prefix>(in));
  KOLVA_TRY(target, selected_variable_parser(in));
  KOLVA_TRY(eq, token(in, TokenKind::Eq));
  KOLVA_TRY(value, class_new_parser(in));
  return BlockingAssignment::make_class_new(in.arena, prefix, target.name, target.select, eq, value);
}

// An increment or decrement at a name, the lvalue of the postfix form: what follows the name
// carries the lvalue on, or is the operator or the (* of the attribute instances before it. So a
// call's ( refuses it. Nothing in a lvalue that begins with a name can Cut at the name.
bool unless_inc_or_dec_after_name(LookAhead ahead) {
  static constexpr FirstSet kOperators{TokenKind::PlusPlus, TokenKind::MinusMinus};
  if (!is_name_kind(ahead.kind(0))) return false;
  const size_t second = ahead.kind(1);
  if (kLvalueGoesOn.has(second) || kOperators.has(second)) return false;
  return second != static_cast<size_t>(TokenKind::Paren) || ahead.kind(2) != static_cast<size_t>(TokenKind::Star);
}

// inc_or_dec_expression, the last form of a blocking assignment
Parsed<BlockingAssignment*> inc_or_dec_assignment(ParserInput& in) {
  if (refuses<unless_inc_or_dec_after_name>(in)) return Failure{ParseError::Mode::Backtrack};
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
  if (refuses<unless_operator_after_lone_name>(in)) {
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
  // Tried first at the names that begin statements, which are mostly calls, nonblocking
  // assignments and plain assignments, where each form would read the names as its lvalue: the
  // fast mode reads those names once for all the forms' refusals.
  if (takes_shortcuts(in)) {
    const LookAhead ahead(in);
    const size_t after = after_joined_names(ahead);
    if (call_after(ahead, after) || nonblocking_after(ahead, after)) return Failure{ParseError::Mode::Backtrack};
    if (refuses_control_and_allocation(ahead, after)) return operator_or_inc_or_dec_assignment(in);
  }
  // new is no expression: an allocation never reads as an operator assignment, and a dynamic
  // array's [ tells its form from the class form's ( or nothing.
  return choice<controlled_blocking_assignment, dynamic_array_assignment, class_new_assignment,
                operator_form_assignment, inc_or_dec_assignment>(in);
}

// nonblocking_assignment ::= variable_lvalue <= [ delay_or_event_control ] expression
Parsed<NonblockingAssignment*> nonblocking_assignment_parser(ParserInput& in) {
  // Tried at the names that begin statements, after the blocking forms: mostly calls.
  if (refuses<unless_nonblocking_after_names>(in)) return Failure{ParseError::Mode::Backtrack};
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
