// Operators (IEEE 1800 Annex A.8.6): each is one token, so a choice only compares kinds.
#pragma once

#include "kolva-parser/src/parser/spanned_token.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::UnaryOperator*> unary_operator_parser(ParserInput& in);
Parsed<kolva_syntax::BinaryOperator*> binary_operator_parser(ParserInput& in);

}  // namespace kolva_parser
