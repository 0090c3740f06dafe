// Declaration ranges (IEEE 1800 Annex A.2.5): packed, unpacked, associative, queue and unsized
// dimensions.
#pragma once

#include "kolva-parser/src/parser/spanned_token.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::PackedDimension*> packed_dimension_parser(ParserInput& in);
Parsed<kolva_syntax::UnpackedDimension*> unpacked_dimension_parser(ParserInput& in);
Parsed<kolva_syntax::AssociativeDimension*> associative_dimension_parser(ParserInput& in);
Parsed<kolva_syntax::QueueDimension*> queue_dimension_parser(ParserInput& in);
Parsed<kolva_syntax::VariableDimension*> variable_dimension_parser(ParserInput& in);
Parsed<kolva_syntax::UnsizedDimension*> unsized_dimension_parser(ParserInput& in);

// The repetitions never backtrack: the dimensions present, possibly none.
Parsed<kolva_syntax::List<kolva_syntax::PackedDimension*>> packed_dimension_repeat0(ParserInput& in);
Parsed<kolva_syntax::List<kolva_syntax::UnpackedDimension*>> unpacked_dimension_repeat0(ParserInput& in);
Parsed<kolva_syntax::List<kolva_syntax::VariableDimension*>> variable_dimension_repeat0(ParserInput& in);

}  // namespace kolva_parser
