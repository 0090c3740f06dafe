// Block item declarations (IEEE 1800 Annex A.2.8): the declarations that open a procedural
// scope, before its statements.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::BlockItemDeclaration*> block_item_declaration_parser(ParserInput& in);
// Never backtracks: the declarations up to the first line that is none, whose failure is noted.
Parsed<kolva_syntax::List<kolva_syntax::BlockItemDeclaration*>> block_item_declaration_repeat(ParserInput& in);

}  // namespace kolva_parser
