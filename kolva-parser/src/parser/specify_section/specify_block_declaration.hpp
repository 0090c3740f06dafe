// Specify blocks (IEEE 1800 Annex A.7.1): the module item that holds a module's path delays and
// timing checks. Every kind of item begins with tokens of its own, so their order only decides
// the order of what a failure expects.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

// A malformed item ends the items, and the block then fails at it expecting endspecify; the
// item's own failure, further in, is noted.
Parsed<kolva_syntax::SpecifyBlock*> specify_block_parser(ParserInput& in);
Parsed<kolva_syntax::SpecifyItem*> specify_item_parser(ParserInput& in);
Parsed<kolva_syntax::PulsestyleDeclaration*> pulsestyle_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::ShowcancelledDeclaration*> showcancelled_declaration_parser(ParserInput& in);

}  // namespace kolva_parser
