// Constraints (IEEE 1800 Annex A.1.10): expressions with an optional distribution.
#pragma once

#include "kolva-parser/src/parser/spanned_token.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::ExpressionOrDist*> expression_or_dist_parser(ParserInput& in);

}  // namespace kolva_parser
