// Declaration ranges (IEEE 1800 Annex A.2.5): packed, unpacked, associative, queue and unsized
// dimensions.
#pragma once

#include "kolva-parser/src/parser/fast.hpp"
#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::PackedDimension*> packed_dimension_parser(ParserInput& in);
Parsed<kolva_syntax::UnpackedDimension*> unpacked_dimension_parser(ParserInput& in);
Parsed<kolva_syntax::AssociativeDimension*> associative_dimension_parser(ParserInput& in);
Parsed<kolva_syntax::QueueDimension*> queue_dimension_parser(ParserInput& in);
Parsed<kolva_syntax::VariableDimension*> variable_dimension_parser(ParserInput& in);
Parsed<kolva_syntax::UnsizedDimension*> unsized_dimension_parser(ParserInput& in);

// The repetitions where a dimension opens, out of line.
Parsed<kolva_syntax::List<kolva_syntax::PackedDimension*>> packed_dimension_list(ParserInput& in);
Parsed<kolva_syntax::List<kolva_syntax::UnpackedDimension*>> unpacked_dimension_list(ParserInput& in);
Parsed<kolva_syntax::List<kolva_syntax::VariableDimension*>> variable_dimension_list(ParserInput& in);

// Whether the fast mode ends a repetition of dimensions in place, untried: every dimension opens
// with a [, and the fast mode notes nothing where the repetition stops.
inline bool no_dimension_opens(const ParserInput& in) {
  return takes_shortcuts(in) && in.current_kind() != static_cast<size_t>(TokenKind::Bracket);
}

// The repetitions never backtrack: the dimensions present, possibly none. Read after nearly every
// type and declared name, and mostly absent.
inline Parsed<kolva_syntax::List<kolva_syntax::PackedDimension*>> packed_dimension_repeat0(ParserInput& in) {
  if (no_dimension_opens(in)) return kolva_syntax::List<kolva_syntax::PackedDimension*>{};
  return packed_dimension_list(in);
}
inline Parsed<kolva_syntax::List<kolva_syntax::UnpackedDimension*>> unpacked_dimension_repeat0(ParserInput& in) {
  if (no_dimension_opens(in)) return kolva_syntax::List<kolva_syntax::UnpackedDimension*>{};
  return unpacked_dimension_list(in);
}
inline Parsed<kolva_syntax::List<kolva_syntax::VariableDimension*>> variable_dimension_repeat0(ParserInput& in) {
  if (no_dimension_opens(in)) return kolva_syntax::List<kolva_syntax::VariableDimension*>{};
  return variable_dimension_list(in);
}

}  // namespace kolva_parser
