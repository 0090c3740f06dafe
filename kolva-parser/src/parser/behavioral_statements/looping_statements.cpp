#include "kolva-parser/src/parser/behavioral_statements/looping_statements.hpp"

#include "kolva-parser/src/parser/behavioral_statements/statements.hpp"
#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/net_and_variable_types.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// forever statement_or_null
Parsed<LoopStatement*> forever_loop(ParserInput& in) {
  KOLVA_TRY(forever, token(in, TokenKind::Forever));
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
  return make(in.arena, head, paren, expression, eparen, body);
}

// do statement_or_null while ( expression ) ;
Parsed<LoopStatement*> do_while_loop(ParserInput& in) {
  KOLVA_TRY(do_, token(in, TokenKind::Do));
  KOLVA_TRY(body, statement_or_null_parser(in));
  KOLVA_TRY(while_, token(in, TokenKind::While));
  KOLVA_TRY(paren, token(in, TokenKind::Paren));
  KOLVA_TRY(condition, whole_expression(in));
  KOLVA_TRY(eparen, token(in, TokenKind::EParen));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return LoopStatement::make_do_while(in.arena, do_, body, while_, paren, condition, eparen, semicolon);
}

// foreach ( ps_or_hierarchical_array_identifier [ loop_variables ] ) statement
Parsed<LoopStatement*> foreach_loop(ParserInput& in) {
  KOLVA_TRY(foreach, token(in, TokenKind::Foreach));
  KOLVA_TRY(paren, token(in, TokenKind::Paren));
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
  KOLVA_TRY(eq, token(in, TokenKind::Eq));
  KOLVA_TRY(value, whole_expression(in));
  return ForVariableDeclaration::declarators_item{comma, name, eq, value};
}

// [ index_variable_identifier ]
Parsed<IndexVariableIdentifier*> optional_index_variable(ParserInput& in) {
  return opt_note(in, identifier_as<IndexVariableIdentifier>);
}

// , [ index_variable_identifier ]
Parsed<LoopVariables::index_variable_identifiers_item> later_index_variable(ParserInput& in) {
  KOLVA_TRY(comma, token(in, TokenKind::Comma));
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
  return choice<forever_loop, counted_loop<TokenKind::Repeat, LoopStatement::make_repeat>,
                counted_loop<TokenKind::While, LoopStatement::make_while>, do_while_loop, foreach_loop>(in);
}

// for_variable_declaration ::= [ var ] data_type variable_identifier = expression
//   { , variable_identifier = expression }
Parsed<ForVariableDeclaration*> for_variable_declaration_parser(ParserInput& in) {
  // A later name without its = and value ends the declaration: its , may begin another one.
  KOLVA_TRY(var, optional_token(in, TokenKind::Var));
  KOLVA_TRY(type, data_type_parser(in));
  KOLVA_TRY(name, identifier_as<VariableIdentifier>(in));
  KOLVA_TRY(eq, token(in, TokenKind::Eq));
  KOLVA_TRY(value, whole_expression(in));
  KOLVA_TRY(declarators, fold_repeat0_(in, later_declarator));
  return in.arena.make<ForVariableDeclaration>(var, type, name, eq, value, declarators);
}

// loop_variables ::= [ index_variable_identifier ] { , [ index_variable_identifier ] }
Parsed<LoopVariables*> loop_variables_parser(ParserInput& in) {
  KOLVA_TRY(first, optional_index_variable(in));
  KOLVA_TRY(rest, fold_repeat0_(in, later_index_variable));
  return in.arena.make<LoopVariables>(first, rest);
}

}  // namespace kolva_parser
