#include "kolva-parser/src/parser/behavioral_statements/procedural_blocks_and_assignments.hpp"

#include "kolva-parser/src/parser/behavioral_statements/statements.hpp"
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

}  // namespace kolva_parser
