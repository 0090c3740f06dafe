// Procedural blocks and assignments (IEEE 1800 Annex A.6.2): the operator assignment, also
// parenthesised inside expressions.
#pragma once

#include "kolva-parser/src/parser/spanned_token.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::OperatorAssignment*> operator_assignment_parser(ParserInput& in);
Parsed<kolva_syntax::AssignmentOperator*> assignment_operator_parser(ParserInput& in);

}  // namespace kolva_parser
