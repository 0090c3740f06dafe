// Primaries (IEEE 1800 Annex A.8.4): the operands of expressions and their selects.
#pragma once

#include "kolva-parser/src/parser/spanned_token.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::ConstantPrimary*> constant_primary_parser(ParserInput& in);
Parsed<kolva_syntax::PrimaryLiteral*> primary_literal_parser(ParserInput& in);
Parsed<kolva_syntax::TimeLiteral*> time_literal_parser(ParserInput& in);
Parsed<kolva_syntax::TimeUnit*> time_unit_parser(ParserInput& in);
// Never backtracks: the bit selects present, possibly none, with the failure that ended them noted.
Parsed<kolva_syntax::ConstantBitSelect*> constant_bit_select_parser(ParserInput& in);

Parsed<kolva_syntax::Primary*> primary_parser(ParserInput& in);
// Never backtracks: the member, bit and part selects present, possibly none.
Parsed<kolva_syntax::ConstantSelect*> constant_select_parser(ParserInput& in);
Parsed<kolva_syntax::ConstantPartSelectRange*> constant_part_select_range_parser(ParserInput& in);
Parsed<kolva_syntax::ConstantIndexedRange*> constant_indexed_range_alternatives(ParserInput& in);

}  // namespace kolva_parser
