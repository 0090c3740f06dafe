/*
 * Parses the loop statements, with their headers and bodies, into nodes made in the input's arena.
 * loop_statement_parser picks a form by its leading keyword; the form then reads its header
 * through the smaller productions here and its body through the statement parsers, which is how
 * loops nest. All of them advance the one ParserInput, and a failure in a required part fails the
 * whole loop.
 */
#include "kolva-parser/src/parser/behavioral_statements/looping_statements.hpp"

#include "kolva-parser/src/parser/behavioral_statements/continuous_assignment_and_net_alias_statements.hpp"
#include "kolva-parser/src/parser/behavioral_statements/procedural_blocks_and_assignments.hpp"
#include "kolva-parser/src/parser/behavioral_statements/statements.hpp"
#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/net_and_variable_types.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/expressions/subroutine_calls.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"

#include "kolva-parser/src/parser/behavioral_statements/looping_statements.fast.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// forever statement_or_null
Parsed<LoopStatement*> forever_loop(ParserInput& in) {
  KOLVA_TRY(forever, token(in, TokenKind::Forever));
  // No token closes this form: it ends where its body ends, so forever ; is complete with a null
  // statement.
  KOLVA_TRY(body, statement_or_null_parser(in));
  return LoopStatement::make_forever(in.arena, forever, body);
}

// keyword ( expression ) statement_or_null, for repeat and while
template <TokenKind keyword, LoopStatement* (*make)(Arena&, Metadata, Metadata, Expression*, Metadata,
                                                    StatementOrNull*)>
Parsed<LoopStatement*> counted_loop(ParserInput& in) {
  KOLVA_TRY(head, token(in, keyword));
  KOLVA_TRY(paren, token(in, TokenKind::Paren));
  KOLVA_TRY(expression, whole_expression(in));
  KOLVA_TRY(eparen, token(in, TokenKind::EParen));
  KOLVA_TRY(body, statement_or_null_parser(in));
  // The keyword and the maker must be given as a matching pair. The makers for repeat and while
  // share one signature, so a swapped pair would still compile and build the wrong kind of loop.
  return make(in.arena, head, paren, expression, eparen, body);
}

// for ( [ for_initialization ] ; [ expression ] ; [ for_step ] ) statement_or_null
Parsed<LoopStatement*> for_loop(ParserInput& in) {
  KOLVA_TRY(for_, token(in, TokenKind::For));
  KOLVA_TRY(paren, token(in, TokenKind::Paren));
  // In for (;;) the initialization, condition and step are each left empty, while both semicolons
  // and the closing parenthesis are still demanded. A malformed part is left out the same way, so
  // the loop then fails at the start of that part, where the next fixed token was expected.
  KOLVA_TRY(initialization, opt_note<for_initialization_parser>(in));
  KOLVA_TRY(first_semicolon, token(in, TokenKind::SColon));
  KOLVA_TRY(condition, opt_note<whole_expression>(in));
  KOLVA_TRY(second_semicolon, token(in, TokenKind::SColon));
  KOLVA_TRY(step, opt_note<for_step_parser>(in));
  KOLVA_TRY(eparen, token(in, TokenKind::EParen));
  KOLVA_TRY(body, statement_or_null_parser(in));
  return LoopStatement::make_for(in.arena, for_, paren, initialization, first_semicolon, condition, second_semicolon,
                                 step, eparen, body);
}

// for_variable_declaration { , for_variable_declaration }
Parsed<ForInitialization*> for_variable_declarations(ParserInput& in) {
  KOLVA_TRY(first, for_variable_declaration_parser(in));
  // Two lists compete for the comma, and the declaration's own declarators go first. In int i = 0,
  // j = 1 they take j, and this list stays empty. In int i = 0, T k = 1 they read T as a name,
  // miss the = after it and give the comma back, so this list reads T k = 1 as a second
  // declaration.
  KOLVA_TRY(rest, fold_repeat0_<comma_item<ForVariableDeclaration*, for_variable_declaration_parser>>(in));
  return ForInitialization::make_for_variable_declarations(in.arena, first, rest);
}

// function_subroutine_call
Parsed<ForStepAssignment*> call_step(ParserInput& in) {
  KOLVA_TRY(call, subroutine_call_parser(in));
  // The call is wrapped in two nodes, a FunctionSubroutineCall and the step around it, so this
  // alternative has a function of its own where the other steps use lift.
  return ForStepAssignment::make_function_subroutine_call(in.arena, in.arena.make<FunctionSubroutineCall>(call));
}

// do statement_or_null while ( expression ) ;
Parsed<LoopStatement*> do_while_loop(ParserInput& in) {
  KOLVA_TRY(do_, token(in, TokenKind::Do));
  KOLVA_TRY(body, statement_or_null_parser(in));
  // The body is read to its end first, so a while directly after do opens a nested loop. In do
  // while (a) x = 1; while (b); the first while belongs to the body and the second closes the do.
  KOLVA_TRY(while_, token(in, TokenKind::While));
  KOLVA_TRY(paren, token(in, TokenKind::Paren));
  KOLVA_TRY(condition, whole_expression(in));
  KOLVA_TRY(eparen, token(in, TokenKind::EParen));
  // This form alone takes a semicolon of its own after the condition. Left unread, it would pass
  // for a null statement in an enclosing block.
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return LoopStatement::make_do_while(in.arena, do_, body, while_, paren, condition, eparen, semicolon);
}

// foreach ( ps_or_hierarchical_array_identifier [ loop_variables ] ) statement
Parsed<LoopStatement*> foreach_loop(ParserInput& in) {
  KOLVA_TRY(foreach, token(in, TokenKind::Foreach));
  KOLVA_TRY(paren, token(in, TokenKind::Paren));
  // The array name has to end before the bracket that holds the loop variables, because that
  // bracket is demanded next.
  KOLVA_TRY(array, ps_or_hierarchical_array_identifier_parser(in));
  KOLVA_TRY(bracket, token(in, TokenKind::Bracket));
  KOLVA_TRY(variables, loop_variables_parser(in));
  KOLVA_TRY(ebracket, token(in, TokenKind::EBracket));
  KOLVA_TRY(eparen, token(in, TokenKind::EParen));
  KOLVA_TRY(body, statement_parser(in));
  return LoopStatement::make_foreach(in.arena, foreach, paren, array, bracket, variables, ebracket, eparen, body);
}

// , variable_identifier = expression
Parsed<ForVariableDeclaration::declarators_item> later_declarator(ParserInput& in) {
  KOLVA_TRY(comma, token(in, TokenKind::Comma));
  KOLVA_TRY(name, identifier_as<VariableIdentifier>(in));
  // The = is what tells a further declarator from a new declaration whose type is a plain name.
  KOLVA_TRY(eq, token(in, TokenKind::Eq));
  KOLVA_TRY(value, whole_expression(in));
  return ForVariableDeclaration::declarators_item{comma, name, eq, value};
}

// [ index_variable_identifier ]
Parsed<IndexVariableIdentifier*> optional_index_variable(ParserInput& in) {
  return opt_note<identifier_as<IndexVariableIdentifier>>(in);
}

// , [ index_variable_identifier ]
Parsed<LoopVariables::index_variable_identifiers_item> later_index_variable(ParserInput& in) {
  KOLVA_TRY(comma, token(in, TokenKind::Comma));
  // Nothing after the comma still makes an item, with no name, so [i,] has two positions and not
  // one.
  KOLVA_TRY(name, optional_index_variable(in));
  return LoopVariables::index_variable_identifiers_item{comma, name};
}

}  // namespace

// loop_statement ::= forever statement_or_null | repeat ( expression ) statement_or_null
//   | while ( expression ) statement_or_null
//   | for ( [ for_initialization ] ; [ expression ] ; [ for_step ] ) statement_or_null
//   | do statement_or_null while ( expression ) ; | foreach ( ps_or_hierarchical_array_identifier
//     [ loop_variables ] ) statement
Parsed<LoopStatement*> loop_statement_parser(ParserInput& in) {
  // Each alternative demands a different first keyword, so at most one gets past its first token
  // and their order does not change the result. A while that begins a statement is never the tail
  // of a do, since that tail is read inside do_while_loop.
  return choice<forever_loop, counted_loop<TokenKind::Repeat, LoopStatement::make_repeat>,
                counted_loop<TokenKind::While, LoopStatement::make_while>, for_loop, do_while_loop, foreach_loop>(in);
}

// for_initialization ::= list_of_variable_assignments
//   | for_variable_declaration { , for_variable_declaration }
Parsed<ForInitialization*> for_initialization_parser(ParserInput& in) {
  // The assignments first, and whichever succeeds decides the whole: the two never mix.
  return shortcut<declares_atom_typed_variable, for_variable_declarations,
                  choice<lift<ForInitialization::make_list_of_variable_assignments, list_of_variable_assignments_parser>,
                         for_variable_declarations>>(in);
}

// for_step ::= for_step_assignment { , for_step_assignment }
Parsed<ForStep*> for_step_parser(ParserInput& in) {
  KOLVA_TRY(first, for_step_assignment_parser(in));
  // A comma without a step after it is not taken, so for (;; i++, ) fails at the comma, where the
  // closing parenthesis is expected.
  KOLVA_TRY(rest, fold_repeat0_<comma_item<ForStepAssignment*, for_step_assignment_parser>>(in));
  return in.arena.make<ForStep>(first, rest);
}

// for_step_assignment ::= operator_assignment | inc_or_dec_expression | function_subroutine_call
Parsed<ForStepAssignment*> for_step_assignment_parser(ParserInput& in) {
  using F = ForStepAssignment;
  // Each alternative starts again at the same token. With i++ the assignment fails for want of an
  // operator and the second alternative reads it; a call such as f(i) is left to the last.
  return choice<lift<F::make_operator_assignment, operator_assignment_parser>,
                lift<F::make_inc_or_dec_expression, inc_or_dec_expression_parser>, call_step>(in);
}

// for_variable_declaration ::= [ var ] data_type variable_identifier = expression
//   { , variable_identifier = expression }
Parsed<ForVariableDeclaration*> for_variable_declaration_parser(ParserInput& in) {
  // A later name without its = and value ends the declaration: its , may begin another one.
  KOLVA_TRY(var, optional_token(in, TokenKind::Var));
  // A type is demanded even after var, so var i = 0 is no declaration here.
  KOLVA_TRY(type, data_type_parser(in));
  KOLVA_TRY(name, identifier_as<VariableIdentifier>(in));
  // The initial value is required: int i with no = fails, unlike a declaration elsewhere in a
  // block.
  KOLVA_TRY(eq, token(in, TokenKind::Eq));
  KOLVA_TRY(value, whole_expression(in));
  KOLVA_TRY(declarators, fold_repeat0_<later_declarator>(in));
  // The first name and value have fields of their own and later ones sit in the list: int i = 0, j
  // = 1, k = 2 gives i directly and two declarators, each keeping its comma.
  return in.arena.make<ForVariableDeclaration>(var, type, name, eq, value, declarators);
}

// loop_variables ::= [ index_variable_identifier ] { , [ index_variable_identifier ] }
Parsed<LoopVariables*> loop_variables_parser(ParserInput& in) {
  KOLVA_TRY(first, optional_index_variable(in));
  KOLVA_TRY(rest, fold_repeat0_<later_index_variable>(in));
  // Positions are kept even when empty, so a name's place tells its dimension: [i, , k] gives i
  // first, then an item with no name, then k. Empty brackets still make a node, with no first name
  // and an empty list.
  return in.arena.make<LoopVariables>(first, rest);
}

}  // namespace kolva_parser
