// Expression left-side values (IEEE 1800 Annex A.8.5): the targets of net and variable
// assignments.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/expressions/expression_left_side_values.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

// A variable's name and the select after it, as an assignment's target names them.
template <class Select>
struct SelectedVariable {
  kolva_syntax::HierarchicalVariableIdentifier* name;
  Select* select;
};

// hierarchical_variable_identifier select: where a . follows the select, which no target goes on
// over, the two are read again with $, a queue's last item, among the indices of the name's path,
// as in q[$].f = 1.
Parsed<SelectedVariable<kolva_syntax::Select>> selected_variable_parser(ParserInput& in);

Parsed<kolva_syntax::NetLvalue*> net_lvalue_parser(ParserInput& in);
Parsed<kolva_syntax::VariableLvalue*> variable_lvalue_parser(ParserInput& in);
Parsed<kolva_syntax::NonrangeVariableLvalue*> nonrange_variable_lvalue_parser(ParserInput& in);
Parsed<kolva_syntax::ImplicitClassHandleOrPackageScope*> implicit_class_handle_or_package_scope_parser(
    ParserInput& in);
// { t variable_lvalue }: never backtracks, a separator without its lvalue given back and noted.
Parsed<kolva_syntax::NestedVariableLvalue::rest_t> nested_variable_lvalue_tail(ParserInput& in, TokenKind separator);

}  // namespace kolva_parser
