// Strings (IEEE 1800 Annex A.8.8).
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::StringLiteral*> string_literal_parser(ParserInput& in);

}  // namespace kolva_parser
