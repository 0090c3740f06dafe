/*
 * Reads the bracketed dimensions that stand beside types and declared names and builds an arena
 * node for each. Every alternative reads its own [ and ], so a choice starts each one again at the
 * opening bracket, and where a bracket fits more than one form the order of the alternatives
 * settles what it becomes. A variable dimension is the widest case: it tries the unsized,
 * unpacked, associative and queue forms in turn. The list functions at the end repeat one of these
 * parsers and are what the header's inline repetitions call where a dimension opens.
 */
#include "kolva-parser/src/parser/declarations/declaration_ranges.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/net_and_variable_types.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/expressions/primaries.hpp"
#include "kolva-parser/src/parser/general/attributes.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/declarations/declaration_ranges.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// [ constant_range ], as the dimension `Dimension` builds with `make`
template <class Dimension>
Parsed<Dimension*> range_dimension(ParserInput& in,
                                   Dimension* (*make)(Arena&, PackedDimension::Range_t)) {
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(range, constant_range_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return make(in.arena, tuple(in.arena, open, range, close));
}

Parsed<PackedDimension*> packed_range_dimension(ParserInput& in) {
  return range_dimension(in, PackedDimension::make_range);
}

// This shares range_dimension with the packed form only because UnpackedDimension::make_range also
// takes a PackedDimension::Range_t. If the range of either node changes shape, the function
// pointer no longer matches.
Parsed<UnpackedDimension*> unpacked_range_dimension(ParserInput& in) {
  return range_dimension(in, UnpackedDimension::make_range);
}

// [ constant_expression ]
Parsed<UnpackedDimension*> unpacked_expression_dimension(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(size, constant_expression_bp_parser(in, 0));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return UnpackedDimension::make_expression(in.arena, open, size, close);
}

// [ data_type ]
Parsed<AssociativeDimension*> associative_data_type_dimension(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(type, data_type_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return AssociativeDimension::make_data_type(in.arena, open, type, close);
}

// unpacked_dimension, given up where its brackets hold a parameter named through a class scope
// and nothing more: that name, as pkg::cls::t, is the type of an associative dimension.
Parsed<VariableDimension*> variable_unpacked_dimension(ParserInput& in) {
  KOLVA_TRY(dimension, unpacked_dimension_parser(in));
  // The alternative is checked first because the expression member belongs to that alternative
  // alone. Its _1 is what stands between the brackets. With [pkg::cls::t] the unpacked form has
  // succeeded by now, so it has to fail here for the choice to go on and read the same brackets as
  // a data type.
  if (dimension->alt == UnpackedDimension::Alt::Expression && is_class_scoped_parameter(dimension->expression->_1)) {
    return in.fail();
  }
  return VariableDimension::make_unpacked_dimension(in.arena, dimension);
}

// [ * ]
Parsed<AssociativeDimension*> associative_star_dimension(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(star, token(in, TokenKind::Star));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return AssociativeDimension::make_star(in.arena, open, star, close);
}

}  // namespace

// packed_dimension ::= [ constant_range ] | unsized_dimension
Parsed<PackedDimension*> packed_dimension_parser(ParserInput& in) {
  return choice<packed_range_dimension, lift<PackedDimension::make_unsized_dimension, unsized_dimension_parser>>(in);
}

// unpacked_dimension ::= [ constant_range ] | [ constant_expression ]
Parsed<UnpackedDimension*> unpacked_dimension_parser(ParserInput& in) {
  // The closing bracket keeps the two apart: [7:0] is taken as a range, while [8] has no colon,
  // fails as a range and is read again as an expression.
  return choice<unpacked_range_dimension, unpacked_expression_dimension>(in);
}

// associative_dimension ::= [ data_type ] | [ * ]
Parsed<AssociativeDimension*> associative_dimension_parser(ParserInput& in) {
  return choice<associative_data_type_dimension, associative_star_dimension>(in);
}

// queue_dimension ::= [ $ [ : constant_expression ] ]
Parsed<QueueDimension*> queue_dimension_parser(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(dollar, token(in, TokenKind::Dollar));
  // The helper reads an optional constant expression behind the given token, here a colon. So [$]
  // has no bound and [$:7] has the bound 7.
  KOLVA_TRY(bound, attr_spec_value_opt(in, TokenKind::Colon));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return in.arena.make<QueueDimension>(open, dollar, bound, close);
}

// variable_dimension ::= unsized_dimension | unpacked_dimension | associative_dimension
//   | queue_dimension
Parsed<VariableDimension*> variable_dimension_parser(ParserInput& in) {
  // A bare name in brackets, as [T], already fits the unpacked form as an expression, so it does
  // not get as far as the associative one. [string] and [*] are no expressions and do.
  return choice<lift<VariableDimension::make_unsized_dimension, unsized_dimension_parser>,
                variable_unpacked_dimension,
                lift<VariableDimension::make_associative_dimension, associative_dimension_parser>,
                lift<VariableDimension::make_queue_dimension, queue_dimension_parser>>(in);
}

// unsized_dimension ::= [ ]
Parsed<UnsizedDimension*> unsized_dimension_parser(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return in.arena.make<UnsizedDimension>(open, close);
}

// No dimension at all gives an empty list, not a failure.
Parsed<List<PackedDimension*>> packed_dimension_list(ParserInput& in) {
  return fold_repeat0_<packed_dimension_parser>(in);
}

Parsed<List<UnpackedDimension*>> unpacked_dimension_list(ParserInput& in) {
  return fold_repeat0_<unpacked_dimension_parser>(in);
}

// Each step runs the whole choice again, so one list may mix kinds: [3:0][string] gives an
// unpacked and then an associative dimension.
Parsed<List<VariableDimension*>> variable_dimension_list(ParserInput& in) {
  return fold_repeat0_<variable_dimension_parser>(in);
}

}  // namespace kolva_parser
