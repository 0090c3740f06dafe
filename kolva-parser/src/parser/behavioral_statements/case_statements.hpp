// Case statements (IEEE 1800 Annex A.6.7): the value ranges of case-inside items, inside and
// constraints.
#pragma once

#include "kolva-parser/src/parser/spanned_token.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::RangeList*> range_list_parser(ParserInput& in);
Parsed<kolva_syntax::ValueRange*> value_range_parser(ParserInput& in);

}  // namespace kolva_parser
