// Specify path delays (IEEE 1800 Annex A.7.4): the delay after = in a module path, a list of
// one, two, three, six or twelve constant min:typ:max expressions, bare or in one pair of
// parentheses.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

// The bare list first: a parenthesised single value is one constant primary, so only a list of
// two or more values reaches the parenthesised form.
Parsed<kolva_syntax::PathDelayValue*> path_delay_value_parser(ParserInput& in);
// The longest complete form: four or five values are taken as three, seven to eleven as six.
Parsed<kolva_syntax::ListOfPathDelayExpressions*> list_of_path_delay_expressions_parser(ParserInput& in);
Parsed<kolva_syntax::PathDelayExpression*> path_delay_expression_parser(ParserInput& in);

}  // namespace kolva_parser
