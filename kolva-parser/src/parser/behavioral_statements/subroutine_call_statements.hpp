// Subroutine call statements (IEEE 1800 Annex A.6.9).
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/behavioral_statements/subroutine_call_statements.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::SubroutineCallStatement*> subroutine_call_statement_parser(ParserInput& in);

}  // namespace kolva_parser
