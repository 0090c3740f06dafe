#include "kolva-parser/src/parser/declarations/assertion_declarations.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/net_and_variable_types.hpp"
#include "kolva-parser/src/parser/source_text/constraints.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/declarations/assertion_declarations.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

Parsed<PropertyFormalType*> property_keyword_type(ParserInput& in) {
  return alternative(in, token(in, TokenKind::Property), PropertyFormalType::make_property);
}

Parsed<PropertyFormalType*> sequence_formal_property_type(ParserInput& in) {
  return alternative(in, sequence_formal_type_parser(in), PropertyFormalType::make_sequence_formal_type);
}

Parsed<SequenceFormalType*> data_type_or_implicit_formal_type(ParserInput& in) {
  return alternative(in, data_type_or_implicit_parser(in, identifier_follows),
                     SequenceFormalType::make_data_type_or_implicit);
}

Parsed<SequenceFormalType*> sequence_keyword_type(ParserInput& in) {
  return alternative(in, token(in, TokenKind::Sequence), SequenceFormalType::make_sequence);
}

Parsed<SequenceFormalType*> untyped_keyword_type(ParserInput& in) {
  return alternative(in, token(in, TokenKind::Untyped), SequenceFormalType::make_untyped);
}

Parsed<PropertyActualArg*> property_expr_actual_arg(ParserInput& in) {
  return alternative(in, property_expr_bp_parser(in, 0), PropertyActualArg::make_property_expr);
}

}  // namespace

// property_formal_type ::= sequence_formal_type | property
Parsed<PropertyFormalType*> property_formal_type_parser(ParserInput& in) {
  return choice(in, {property_keyword_type, sequence_formal_property_type});
}

// sequence_formal_type ::= data_type_or_implicit | sequence | untyped
Parsed<SequenceFormalType*> sequence_formal_type_parser(ParserInput& in) {
  return choice(in, {data_type_or_implicit_formal_type, sequence_keyword_type, untyped_keyword_type});
}

// property_actual_arg ::= property_expr | sequence_actual_arg
Parsed<PropertyActualArg*> property_actual_arg_parser(ParserInput& in) {
  return choice(in, {property_expr_actual_arg});
}

// property_expr ::= sequence_expr | strong ( sequence_expr ) | weak ( sequence_expr )
//   | ( property_expr ) | not property_expr | ... | clocking_event property_expr
Parsed<PropertyExpr*> property_expr_bp_parser(ParserInput& in, uint8_t min_binding_power) {
  // The sequence form, read at the property's own minimum; the other operands and the property
  // operators join with the grammar they are made of.
  return alternative(in, sequence_expr_bp_parser(in, min_binding_power, 0), PropertyExpr::make_sequence);
}

// sequence_expr ::= cycle_delay_range sequence_expr { cycle_delay_range sequence_expr } | ...
//   | expression_or_dist [ boolean_abbrev ] | ... | clocking_event sequence_expr
Parsed<SequenceExpr*> sequence_expr_bp_parser(ParserInput& in, [[maybe_unused]] uint8_t min_binding_power,
                                              [[maybe_unused]] uint8_t sequence_only) {
  // The expression form; the minimum and `sequence_only` decide only which sequence operators
  // are taken, and those join with the cycle delays and repetitions.
  return alternative(in, expression_or_dist_parser(in), SequenceExpr::make_expression);
}

}  // namespace kolva_parser
