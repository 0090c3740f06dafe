/*
 * Parses continuous assignments, in a net form and a variable form, and net aliases into nodes
 * made in the input's arena. Every production reads its tokens in source order from the shared
 * ParserInput, and KOLVA_TRY hands the first failure to the caller, so a node is made only once
 * all its parts are read. Both forms begin with the same keyword, so the second starts over from
 * it when the first fails.
 */
#include "kolva-parser/src/parser/behavioral_statements/continuous_assignment_and_net_alias_statements.hpp"

#include "kolva-parser/src/parser/behavioral_statements/patterns.hpp"
#include "kolva-parser/src/parser/behavioral_statements/procedural_blocks_and_assignments.hpp"
#include "kolva-parser/src/parser/behavioral_statements/timing_control_statements.hpp"
#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/delays.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/strengths.hpp"
#include "kolva-parser/src/parser/expressions/expression_left_side_values.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/utils.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// assign [ drive_strength ] [ delay3 ] list_of_net_assignments ;
Parsed<ContinuousAssign*> net_continuous_assign(ParserInput& in) {
  KOLVA_TRY(assign, token(in, TokenKind::Assign));
  // An absent strength or delay is no failure: reading goes on at the same token, with that part
  // left empty in the node.
  KOLVA_TRY(strength, opt_note<drive_strength_parser>(in));
  KOLVA_TRY(delay, opt_note<delay3_parser>(in));
  KOLVA_TRY(assignments, list_of_net_assignments_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  // The form is chosen by syntax alone: assign #5 a = b; becomes a net node even where a is
  // declared as a variable, so a reader of the tree must look the name up.
  return ContinuousAssign::make_net(in.arena, assign, strength, delay, assignments, semicolon);
}

// assign [ delay_control ] list_of_variable_assignments ;
Parsed<ContinuousAssign*> variable_continuous_assign(ParserInput& in) {
  KOLVA_TRY(assign, token(in, TokenKind::Assign));
  KOLVA_TRY(delay, opt_note<delay_control_parser>(in));
  KOLVA_TRY(assignments, list_of_variable_assignments_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return ContinuousAssign::make_variable(in.arena, assign, delay, assignments, semicolon);
}

}  // namespace

// continuous_assign ::= assign [ drive_strength ] [ delay3 ] list_of_net_assignments ;
//   | assign [ delay_control ] list_of_variable_assignments ;
Parsed<ContinuousAssign*> continuous_assign_parser(ParserInput& in) {
  // The variable form is left for targets only a variable lvalue takes, such as a streaming
  // concatenation; a list that mixes both kinds is read whole by it.
  return choice<net_continuous_assign, variable_continuous_assign>(in);
}

// net_alias ::= alias net_lvalue = net_lvalue { = net_lvalue } ;
Parsed<NetAlias*> net_alias_parser(ParserInput& in) {
  KOLVA_TRY(alias, token(in, TokenKind::Alias));
  KOLVA_TRY(first, net_lvalue_parser(in));
  KOLVA_TRY(eq, token(in, TokenKind::Eq));
  KOLVA_TRY(second, net_lvalue_parser(in));
  // The first two names are read on their own, so an alias of a single name fails. In alias a = b
  // = c; only = c lands in this list.
  KOLVA_TRY(rest, net_lvalue_repeat(in, TokenKind::Eq));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return in.arena.make<NetAlias>(alias, first, eq, second, rest, semicolon);
}

// list_of_net_assignments ::= net_assignment { , net_assignment }
Parsed<ListOfNetAssignments*> list_of_net_assignments_parser(ParserInput& in) {
  KOLVA_TRY(first, net_assignment_parser(in));
  // An item that fails after its comma ends the list before that comma. In assign a = b, c; the
  // list holds a = b and the statement then fails, finding a comma for its semicolon.
  KOLVA_TRY(rest, fold_repeat0_<comma_item<NetAssignment*, net_assignment_parser>>(in));
  return in.arena.make<ListOfNetAssignments>(first, rest);
}

// list_of_variable_assignments ::= variable_assignment { , variable_assignment }
Parsed<ListOfVariableAssignments*> list_of_variable_assignments_parser(ParserInput& in) {
  KOLVA_TRY(first, variable_assignment_parser(in));
  KOLVA_TRY(rest, fold_repeat0_<comma_item<VariableAssignment*, variable_assignment_parser>>(in));
  return in.arena.make<ListOfVariableAssignments>(first, rest);
}

// net_assignment ::= net_lvalue = expression
Parsed<NetAssignment*> net_assignment_parser(ParserInput& in) {
  KOLVA_TRY(target, net_lvalue_parser(in));
  KOLVA_TRY(eq, token(in, TokenKind::Eq));
  // The whole expression is taken, so in a = b ? c : d the conditional belongs to the value, and a
  // comma after it is left to the list.
  KOLVA_TRY(value, whole_expression(in));
  return in.arena.make<NetAssignment>(target, eq, value);
}

}  // namespace kolva_parser
