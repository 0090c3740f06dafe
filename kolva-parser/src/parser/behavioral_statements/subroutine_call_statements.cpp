/*
 * Parses a subroutine call used as a statement, either bare or with its result discarded through
 * void'( ). Both forms read the call itself with subroutine_call_parser and include the closing
 * semicolon, so statement_item_parser adds none.
 */
#include "kolva-parser/src/parser/behavioral_statements/subroutine_call_statements.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/expressions/subroutine_calls.hpp"
#include "kolva-parser/src/parser/utils.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// subroutine_call ;
Parsed<SubroutineCallStatement*> call_statement(ParserInput& in) {
  KOLVA_TRY(call, subroutine_call_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return SubroutineCallStatement::make_subroutine_call(in.arena, call, semicolon);
}

// void ' ( function_subroutine_call ) ;
Parsed<SubroutineCallStatement*> void_call_statement(ParserInput& in) {
  KOLVA_TRY(void_, token(in, TokenKind::Void));
  KOLVA_TRY(apost, token(in, TokenKind::Apost));
  KOLVA_TRY(paren, token(in, TokenKind::Paren));
  // The grammar's function call here has the syntax of any subroutine call, so the general parser
  // reads it and the result is wrapped in FunctionSubroutineCall below.
  KOLVA_TRY(call, subroutine_call_parser(in));
  KOLVA_TRY(eparen, token(in, TokenKind::EParen));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return SubroutineCallStatement::make_void(in.arena, void_, apost, paren, in.arena.make<FunctionSubroutineCall>(call),
                                            eparen, semicolon);
}

}  // namespace

// subroutine_call_statement ::= subroutine_call ; | void ' ( function_subroutine_call ) ;
Parsed<SubroutineCallStatement*> subroutine_call_statement_parser(ParserInput& in) {
  // f(x); is taken by the first form, while void'(f(x)); begins with a keyword and is left to the
  // second.
  return choice<call_statement, void_call_statement>(in);
}

}  // namespace kolva_parser
