// Assertion declarations (IEEE 1800 Annex A.2.10): the formal types of ports.
#pragma once

#include "kolva-parser/src/parser/spanned_token.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::PropertyFormalType*> property_formal_type_parser(ParserInput& in);
Parsed<kolva_syntax::SequenceFormalType*> sequence_formal_type_parser(ParserInput& in);

}  // namespace kolva_parser
