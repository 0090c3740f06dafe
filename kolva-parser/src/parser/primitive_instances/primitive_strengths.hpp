// Primitive strengths (IEEE 1800 Annex A.3.2): the strengths of pull-down and pull-up sources.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

// The two pairs first, then the one strength of the source's own value.
Parsed<kolva_syntax::PulldownStrength*> pulldown_strength_parser(ParserInput& in);
Parsed<kolva_syntax::PullupStrength*> pullup_strength_parser(ParserInput& in);

}  // namespace kolva_parser
