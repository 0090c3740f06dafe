// Strengths (IEEE 1800 Annex A.2.2.2): the drive and charge strengths of nets, continuous
// assignments and gates.
#pragma once

#include "kolva-parser/src/parser/spanned_token.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::DriveStrength*> drive_strength_parser(ParserInput& in);
Parsed<kolva_syntax::Strength0*> strength0_parser(ParserInput& in);
Parsed<kolva_syntax::Strength1*> strength1_parser(ParserInput& in);
Parsed<kolva_syntax::ChargeStrength*> charge_strength_parser(ParserInput& in);

}  // namespace kolva_parser
