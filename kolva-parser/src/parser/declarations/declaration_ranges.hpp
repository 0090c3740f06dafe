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

// A repetition of dimensions, `list` where one opens: every dimension opens with a [, and the
// fast mode, which notes nothing where the repetition stops, ends it in place at any other token.
template <class Dimension, Parsed<kolva_syntax::List<Dimension*>> (*list)(ParserInput&)>
[[gnu::always_inline]] inline Parsed<kolva_syntax::List<Dimension*>> dimension_repeat0(ParserInput& in) {
  if (refuses<unless_first<TokenKind::Bracket>, list, Refused::Empty>(in)) return kolva_syntax::List<Dimension*>{};
  return list(in);
}

// The repetitions never backtrack: the dimensions present, possibly none. Read after nearly every
// type and declared name, and mostly absent.
inline Parsed<kolva_syntax::List<kolva_syntax::PackedDimension*>> packed_dimension_repeat0(ParserInput& in) {
  return dimension_repeat0<kolva_syntax::PackedDimension, packed_dimension_list>(in);
}
inline Parsed<kolva_syntax::List<kolva_syntax::UnpackedDimension*>> unpacked_dimension_repeat0(ParserInput& in) {
  return dimension_repeat0<kolva_syntax::UnpackedDimension, unpacked_dimension_list>(in);
}
inline Parsed<kolva_syntax::List<kolva_syntax::VariableDimension*>> variable_dimension_repeat0(ParserInput& in) {
  return dimension_repeat0<kolva_syntax::VariableDimension, variable_dimension_list>(in);
}

}  // namespace kolva_parser
