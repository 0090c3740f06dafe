// Delays (IEEE 1800 Annex A.2.2.3): the delays of nets, continuous assignments and gates.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::Delay3*> delay3_parser(ParserInput& in);
Parsed<kolva_syntax::Delay2*> delay2_parser(ParserInput& in);
Parsed<kolva_syntax::DelayValue*> delay_value_parser(ParserInput& in);

}  // namespace kolva_parser
