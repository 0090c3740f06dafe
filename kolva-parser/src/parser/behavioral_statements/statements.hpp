// Statements (IEEE 1800 Annex A.6.4): the way into all procedural code, and the one place
// where the kinds of statement are put in order.
#pragma once

#include "kolva-parser/src/parser/fast.hpp"
#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/behavioral_statements/statements.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

// Remembered: action blocks and else branches read one statement again from where they began.
Parsed<kolva_syntax::Statement*> statement_parser(ParserInput& in);
// [ block_identifier : ] where the fast mode does not leave it out in place, out of line.
Parsed<kolva_syntax::Statement::label_t> noted_block_label(ParserInput& in);
// [ block_identifier : ]: null when absent, the failure noted. Read before every statement and
// assertion item, and mostly absent: the fast mode, which notes nothing, reads a label only where
// a name and its colon stand.
inline Parsed<kolva_syntax::Statement::label_t> optional_block_label(ParserInput& in) {
  if (refuses<unless_name_then<TokenKind::Colon>, noted_block_label, Refused::Empty>(in)) {
    return kolva_syntax::Statement::label_t{};
  }
  return noted_block_label(in);
}
Parsed<kolva_syntax::StatementItem*> statement_item_parser(ParserInput& in);
// A statement first, so that attribute instances in front of one belong to it.
Parsed<kolva_syntax::StatementOrNull*> statement_or_null_parser(ParserInput& in);
Parsed<kolva_syntax::FunctionStatementOrNull*> function_statement_or_null_parser(ParserInput& in);

}  // namespace kolva_parser
