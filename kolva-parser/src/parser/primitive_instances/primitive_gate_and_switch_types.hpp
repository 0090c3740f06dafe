// Primitive gate and switch types (IEEE 1800 Annex A.3.4): the keyword choices that begin a
// gate instantiation.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::CmosSwitchtype*> cmos_switchtype_parser(ParserInput& in);
Parsed<kolva_syntax::EnableGatetype*> enable_gatetype_parser(ParserInput& in);
Parsed<kolva_syntax::MosSwitchtype*> mos_switchtype_parser(ParserInput& in);
Parsed<kolva_syntax::NInputGatetype*> n_input_gatetype_parser(ParserInput& in);
Parsed<kolva_syntax::NOutputGatetype*> n_output_gatetype_parser(ParserInput& in);
Parsed<kolva_syntax::PassEnSwitchtype*> pass_en_switchtype_parser(ParserInput& in);
Parsed<kolva_syntax::PassSwitchtype*> pass_switchtype_parser(ParserInput& in);

}  // namespace kolva_parser
