/*
 * Reads the attribute instances written (* ... *) and the specs inside them into arena nodes that
 * keep the parentheses, stars and commas as written. attribute_instance_parser takes the first
 * spec from attr_spec_parser and hands the others to a repeat of comma and spec.
 * attribute_instance_list repeats whole instances, and is where attribute_instance_repeat goes
 * when it cannot end the list in place.
 */
#include "kolva-parser/src/parser/general/attributes.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/general/attributes.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

using FurtherAttrSpec = AttributeInstance::attr_specs_item;

// , attr_spec
Parsed<FurtherAttrSpec> further_attr_spec(ParserInput& in) {
  KOLVA_TRY(comma, token(in, TokenKind::Comma));
  KOLVA_TRY(spec, attr_spec_parser(in));
  return FurtherAttrSpec{comma, spec};
}

// { , attr_spec }
Parsed<List<FurtherAttrSpec>> attr_spec_repeat(ParserInput& in) { return fold_repeat0_<further_attr_spec>(in); }

}  // namespace

// attribute_instance ::= (* attr_spec { , attr_spec } *)
Parsed<AttributeInstance*> attribute_instance_parser(ParserInput& in) {
  KOLVA_TRY(open_paren, token(in, TokenKind::Paren));
  KOLVA_TRY(open_star, token(in, TokenKind::Star));
  // One spec is required, so an empty (* *) fails here.
  KOLVA_TRY(first, attr_spec_parser(in));
  // In (* a, b = 1 *), `first` is a and `further` holds one item, the comma with b = 1.
  KOLVA_TRY(further, attr_spec_repeat(in));
  KOLVA_TRY(close_star, token(in, TokenKind::Star));
  KOLVA_TRY(close_paren, token(in, TokenKind::EParen));
  return in.arena.make<AttributeInstance>(open_paren, open_star, first, further, close_star, close_paren);
}

// attr_spec ::= attr_name [ = constant_expression ]
Parsed<AttrSpec*> attr_spec_parser(ParserInput& in) {
  KOLVA_TRY(name, identifier_as<AttrName>(in));
  KOLVA_TRY(value, attr_spec_value_opt(in, TokenKind::Eq));
  return in.arena.make<AttrSpec>(name, value);
}

Parsed<List<AttributeInstance*>> attribute_instance_list(ParserInput& in) {
  return fold_repeat0_<attribute_instance_parser>(in);
}

Parsed<AttrSpec::value_t> attr_spec_value_opt(ParserInput& in, TokenKind t) {
  // The caller picks the token that introduces the value: attr_spec_parser passes Eq.
  return opt_token_item(in, t, whole_constant_expression);
}

}  // namespace kolva_parser
