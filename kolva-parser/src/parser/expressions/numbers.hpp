// Numbers (IEEE 1800 Annex A.8.7): each number is one token, chosen by its kind and kept as
// written.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

// A primary literal tries the time literal before this, so a number with its unit directly after
// it, such as 1.5ns, does not end up as a number and a stray name.
Parsed<kolva_syntax::Number*> number_parser(ParserInput& in);
Parsed<kolva_syntax::IntegralNumber*> integral_number_parser(ParserInput& in);
Parsed<kolva_syntax::DecimalNumber*> decimal_number_parser(ParserInput& in);
Parsed<kolva_syntax::BinaryNumber*> binary_number_parser(ParserInput& in);
Parsed<kolva_syntax::OctalNumber*> octal_number_parser(ParserInput& in);
Parsed<kolva_syntax::HexNumber*> hex_number_parser(ParserInput& in);
Parsed<kolva_syntax::RealNumber*> real_number_parser(ParserInput& in);
// A time literal tries this before unsigned_number_parser.
Parsed<kolva_syntax::FixedPointNumber*> fixed_point_number_parser(ParserInput& in);
Parsed<kolva_syntax::ScientificNumber*> scientific_number_parser(ParserInput& in);
Parsed<kolva_syntax::UnsignedNumber*> unsigned_number_parser(ParserInput& in);
// Primary literals list this as an alternative of its own, beside number_parser.
Parsed<kolva_syntax::UnbasedUnsizedLiteral*> unbased_unsized_literal_parser(ParserInput& in);

}  // namespace kolva_parser
