// Let declarations (IEEE 1800 Annex A.2.12): named expressions with formal ports, and their
// uses with positional or named arguments.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::LetDeclaration*> let_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::LetPortItem*> let_port_item_parser(ParserInput& in);
Parsed<kolva_syntax::LetFormalType*> let_formal_type_parser(ParserInput& in);
// Any name is a let identifier; an argument list that cannot be closed is left in the input.
Parsed<kolva_syntax::LetExpression*> let_expression_parser(ParserInput& in);
// Never backtracks: the positional form takes anything, possibly nothing.
Parsed<kolva_syntax::LetListOfArguments*> let_list_of_arguments_parser(ParserInput& in);

}  // namespace kolva_parser
