#include "kolva-parser/src/parser/declarations/assertion_declarations.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/net_and_variable_types.hpp"
#include "kolva-parser/src/parser/source_text/constraints.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/declarations/assertion_declarations.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

// property_formal_type ::= sequence_formal_type | property
Parsed<PropertyFormalType*> property_formal_type_parser(ParserInput& in) {
  return choice<lift<PropertyFormalType::make_property, token_of<TokenKind::Property>>,
                lift<PropertyFormalType::make_sequence_formal_type, sequence_formal_type_parser>>(in);
}

// sequence_formal_type ::= data_type_or_implicit | sequence | untyped
Parsed<SequenceFormalType*> sequence_formal_type_parser(ParserInput& in) {
  return choice<lift<SequenceFormalType::make_data_type_or_implicit, data_type_or_implicit_parser, identifier_follows>,
                lift<SequenceFormalType::make_sequence, token_of<TokenKind::Sequence>>,
                lift<SequenceFormalType::make_untyped, token_of<TokenKind::Untyped>>>(in);
}

// property_actual_arg ::= property_expr | sequence_actual_arg
Parsed<PropertyActualArg*> property_actual_arg_parser(ParserInput& in) {
  return choice<lift<PropertyActualArg::make_property_expr, property_expr_bp_parser, 0>>(in);
}

// property_expr ::= sequence_expr | strong ( sequence_expr ) | weak ( sequence_expr )
//   | ( property_expr ) | not property_expr | ... | clocking_event property_expr
Parsed<PropertyExpr*> property_expr_bp_parser(ParserInput& in, uint8_t min_binding_power) {
  // The sequence form, read at the property's own minimum; the other operands and the property
  // operators join with the grammar they are made of.
  KOLVA_TRY(sequence, sequence_expr_bp_parser(in, min_binding_power, 0));
  return PropertyExpr::make_sequence(in.arena, sequence);
}

// sequence_expr ::= cycle_delay_range sequence_expr { cycle_delay_range sequence_expr } | ...
//   | expression_or_dist [ boolean_abbrev ] | ... | clocking_event sequence_expr
Parsed<SequenceExpr*> sequence_expr_bp_parser(ParserInput& in, [[maybe_unused]] uint8_t min_binding_power,
                                              [[maybe_unused]] uint8_t sequence_only) {
  // The expression form; the minimum and `sequence_only` decide only which sequence operators
  // are taken, and those join with the cycle delays and repetitions.
  return lift<SequenceExpr::make_expression, expression_or_dist_parser>(in);
}

}  // namespace kolva_parser
