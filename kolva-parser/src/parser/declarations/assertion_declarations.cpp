#include "kolva-parser/src/parser/declarations/assertion_declarations.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/net_and_variable_types.hpp"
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

}  // namespace

// property_formal_type ::= sequence_formal_type | property
Parsed<PropertyFormalType*> property_formal_type_parser(ParserInput& in) {
  return choice(in, {property_keyword_type, sequence_formal_property_type});
}

// sequence_formal_type ::= data_type_or_implicit | sequence | untyped
Parsed<SequenceFormalType*> sequence_formal_type_parser(ParserInput& in) {
  return choice(in, {data_type_or_implicit_formal_type, sequence_keyword_type, untyped_keyword_type});
}

}  // namespace kolva_parser
