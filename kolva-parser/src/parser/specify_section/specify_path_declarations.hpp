// Specify path declarations (IEEE 1800 Annex A.7.2 and the edge-sensitive paths of A.7.4).
#pragma once

#include "kolva-parser/src/parser/spanned_token.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

// Also the edge of an event expression and of a clocking skew.
Parsed<kolva_syntax::EdgeIdentifier*> edge_identifier_parser(ParserInput& in);

}  // namespace kolva_parser
