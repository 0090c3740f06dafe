// Attributes (IEEE 1800 Annex A.9.1): the (* ... *) annotations that may stand before items
// and operators, kept as written.
#pragma once

#include "kolva-parser/src/parser/spanned_token.hpp"
#include "kolva-syntax/generated/general/attributes.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/generated/tuples.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::AttributeInstance*> attribute_instance_parser(ParserInput& in);
Parsed<kolva_syntax::AttrSpec*> attr_spec_parser(ParserInput& in);

// { attribute_instance }: never backtracks; the failure that ended the list is noted.
Parsed<kolva_syntax::List<kolva_syntax::AttributeInstance*>> attribute_instance_repeat(ParserInput& in);

// [ t constant_expression ]: null when absent, the failure noted.
Parsed<kolva_syntax::AttrSpec::value_t> attr_spec_value_opt(
    ParserInput& in, TokenKind t);

}  // namespace kolva_parser
