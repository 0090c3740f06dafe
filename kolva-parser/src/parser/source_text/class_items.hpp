// Class items (IEEE 1800 Annex A.1.9).
#pragma once

#include "kolva-parser/src/parser/spanned_token.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::RandomQualifier*> random_qualifier_parser(ParserInput& in);
Parsed<kolva_syntax::MethodPrototype*> method_prototype_parser(ParserInput& in);

}  // namespace kolva_parser
