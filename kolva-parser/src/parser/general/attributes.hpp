// Attributes (IEEE 1800 Annex A.9.1): the (* ... *) annotations that may stand before items
// and operators, kept as written.
#pragma once

#include "kolva-parser/src/parser/fast.hpp"
#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/general/attributes.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/generated/tuples.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::AttributeInstance*> attribute_instance_parser(ParserInput& in);
Parsed<kolva_syntax::AttrSpec*> attr_spec_parser(ParserInput& in);

// { attribute_instance } where one may open, out of line.
Parsed<kolva_syntax::List<kolva_syntax::AttributeInstance*>> attribute_instance_list(ParserInput& in);

// { attribute_instance }: never backtracks; the failure that ended the list is noted. Read before
// nearly every item and operator, and mostly absent: the fast mode, which notes nothing, ends it
// in place where no (* stands.
inline Parsed<kolva_syntax::List<kolva_syntax::AttributeInstance*>> attribute_instance_repeat(ParserInput& in) {
  using Attributes = kolva_syntax::List<kolva_syntax::AttributeInstance*>;
  if (refuses<unless_first_two<TokenKind::Paren, TokenKind::Star>, attribute_instance_list, Refused::Empty>(in)) {
    return Attributes{};
  }
  return attribute_instance_list(in);
}

// [ t constant_expression ]: null when absent, the failure noted.
Parsed<kolva_syntax::AttrSpec::value_t> attr_spec_value_opt(
    ParserInput& in, TokenKind t);

}  // namespace kolva_parser
