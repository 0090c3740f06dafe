// Assertion declarations (IEEE 1800 Annex A.2.10): the formal types of ports, actual
// arguments, and property and sequence expressions.
#pragma once

#include <cstdint>

#include "kolva-parser/src/parser/spanned_token.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::PropertyFormalType*> property_formal_type_parser(ParserInput& in);
Parsed<kolva_syntax::SequenceFormalType*> sequence_formal_type_parser(ParserInput& in);
Parsed<kolva_syntax::PropertyActualArg*> property_actual_arg_parser(ParserInput& in);

// Minimum 0 parses a whole property expression.
Parsed<kolva_syntax::PropertyExpr*> property_expr_bp_parser(ParserInput& in, uint8_t min_binding_power);
// With `sequence_only` 0 a sequence read as a property operand leaves an `and` or `or` whose
// right operand is no sequence to the property.
Parsed<kolva_syntax::SequenceExpr*> sequence_expr_bp_parser(ParserInput& in, uint8_t min_binding_power,
                                                            uint8_t sequence_only);

}  // namespace kolva_parser
