#include "kolva-parser/src/parser/expressions/expression_left_side_values.hpp"

#include "kolva-parser/src/parser/behavioral_statements/patterns.hpp"
#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/expressions/concatenations.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/expressions/primaries.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/memo.hpp"
#include "kolva-parser/src/parser/utils.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

using PathStep = HierarchicalIdentifier::path_item;
using IndexSelect = ConstantBitSelect::selects_item;

// [ constant_expression ] with $ among its operands: q[$], q[$-1]
Parsed<IndexSelect> queue_index(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(index, part_select_bound_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return IndexSelect{open, index, close};
}

// identifier constant_bit_select . , its indices holding $
Parsed<PathStep> queue_path_step(ParserInput& in) {
  KOLVA_TRY(name, identifier_parser(in));
  const Cursor indexed = in.checkpoint();
  KOLVA_TRY(indices, fold_repeat0_<queue_index>(in));
  ConstantBitSelect* select = in.arena.make<ConstantBitSelect>(indices);
  // As in every path, an index with an inside is left to the select after the name.
  if (holds_constant_inside(in, indexed, Node(select))) return in.fail_at(indexed);
  KOLVA_TRY(period, token(in, TokenKind::Period));
  return PathStep{name, select, period};
}

// [ $root . ] { identifier constant_bit_select . } identifier, the indices holding $
Parsed<HierarchicalVariableIdentifier*> queue_path_identifier(ParserInput& in) {
  KOLVA_TRY(root, opt_token_pair(in, TokenKind::DollarRoot, TokenKind::Period));
  KOLVA_TRY(path, fold_repeat0_<queue_path_step>(in));
  KOLVA_TRY(name, identifier_parser(in));
  return in.arena.make<HierarchicalVariableIdentifier>(in.arena.make<HierarchicalIdentifier>(root, path, name));
}

template <class S, Parsed<S*> (*select)(ParserInput&)>
Parsed<SelectedVariable<S>> queue_selected_variable(ParserInput& in) {
  KOLVA_TRY(name, queue_path_identifier(in));
  KOLVA_TRY(selected, select(in));
  return SelectedVariable<S>{name, selected};
}

// hierarchical_variable_identifier with the select `select` reads, read again with $ in the
// path's indices where a . follows the select.
template <class S, Parsed<S*> (*select)(ParserInput&)>
Parsed<SelectedVariable<S>> selected_variable(ParserInput& in) {
  const Cursor start = in.checkpoint();
  KOLVA_TRY(name, hierarchical_identifier_as<HierarchicalVariableIdentifier>(in));
  KOLVA_TRY(selected, select(in));
  if (in.current_kind() != static_cast<size_t>(TokenKind::Period)) return SelectedVariable<S>{name, selected};
  KOLVA_TRY(further, read_further<SelectedVariable<S>>(in, start, queue_selected_variable<S, select>));
  return further.name != nullptr ? further : SelectedVariable<S>{name, selected};
}

// ps_or_hierarchical_net_identifier constant_select
Parsed<NetLvalue*> selection_net_lvalue(ParserInput& in) {
  KOLVA_TRY(name, ps_or_hierarchical_net_identifier_parser(in));
  const Cursor selected = in.checkpoint();
  KOLVA_TRY(select, constant_select_parser(in));
  // A select with an inside is the variable lvalue's, which has always read it.
  if (holds_constant_inside(in, selected, Node(select))) return in.fail_at(selected);
  return NetLvalue::make_selection_net_lvalue(in.arena, in.arena.make<SelectionNetLvalue>(name, select));
}

// { net_lvalue { , net_lvalue } }
Parsed<NetLvalue*> nested_net_lvalue(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Brace));
  KOLVA_TRY(first, net_lvalue_parser(in));
  KOLVA_TRY(rest, net_lvalue_repeat(in, TokenKind::Comma));
  KOLVA_TRY(close, token(in, TokenKind::EBrace));
  return NetLvalue::make_nested_net_lvalue(in.arena, in.arena.make<NestedNetLvalue>(open, first, rest, close));
}

// [ assignment_pattern_expression_type ] assignment_pattern_net_lvalue
Parsed<NetLvalue*> assignment_net_lvalue(ParserInput& in) {
  KOLVA_TRY(type, opt_note<assignment_pattern_expression_type_parser>(in));
  KOLVA_TRY(pattern, assignment_pattern_net_lvalue_parser(in));
  return NetLvalue::make_assignment_net_lvalue(in.arena, in.arena.make<AssignmentNetLvalue>(type, pattern));
}

Parsed<NetLvalue*> net_lvalue(ParserInput& in) {
  return choice<selection_net_lvalue, nested_net_lvalue, assignment_net_lvalue>(in);
}

// [ implicit_class_handle . | package_scope ] hierarchical_variable_identifier select; a prefix
// once read is kept, so that p:: without a name fails the whole form.
Parsed<VariableLvalue*> selection_variable_lvalue(ParserInput& in) {
  KOLVA_TRY(scope, opt_note<implicit_class_handle_or_package_scope_parser>(in));
  KOLVA_TRY(selected, selected_variable_parser(in));
  return VariableLvalue::make_selection_variable_lvalue(
      in.arena, in.arena.make<SelectionVariableLvalue>(scope, selected.name, selected.select));
}

// { variable_lvalue { , variable_lvalue } }
Parsed<VariableLvalue*> nested_variable_lvalue(ParserInput& in) {
  const NestingGuard nesting(in);
  if (nesting.too_deep<nested_variable_lvalue>()) return nesting.fail();
  KOLVA_TRY(open, token(in, TokenKind::Brace));
  KOLVA_TRY(first, variable_lvalue_parser(in));
  KOLVA_TRY(rest, nested_variable_lvalue_tail(in, TokenKind::Comma));
  KOLVA_TRY(close, token(in, TokenKind::EBrace));
  return VariableLvalue::make_nested_variable_lvalue(in.arena,
                                                    in.arena.make<NestedVariableLvalue>(open, first, rest, close));
}

// [ assignment_pattern_expression_type ] assignment_pattern_variable_lvalue
Parsed<VariableLvalue*> assignment_variable_lvalue(ParserInput& in) {
  KOLVA_TRY(type, opt_note<assignment_pattern_expression_type_parser>(in));
  KOLVA_TRY(pattern, assignment_pattern_variable_lvalue_parser(in));
  return VariableLvalue::make_assignment_variable_lvalue(in.arena,
                                                        in.arena.make<AssignmentVariableLvalue>(type, pattern));
}

// The forms that nest lvalues directly are guarded where they nest, so that the type of an
// assignment pattern, which nests through expressions, costs no level of its own; a streaming
// concatenation nests lvalues through its expressions, which are guarded.
Parsed<VariableLvalue*> variable_lvalue(ParserInput& in) {
  return choice<selection_variable_lvalue, nested_variable_lvalue, assignment_variable_lvalue,
                lift<VariableLvalue::make_streaming_concatenation, streaming_concatenation_parser>>(in);
}

// implicit_class_handle .
Parsed<ImplicitClassHandleOrPackageScope*> implicit_class_handle_prefix(ParserInput& in) {
  KOLVA_TRY(handle, implicit_class_handle_parser(in));
  KOLVA_TRY(period, token(in, TokenKind::Period));
  return ImplicitClassHandleOrPackageScope::make_implicit_class_handle(in.arena, handle, period);
}

}  // namespace

// net_lvalue ::= ps_or_hierarchical_net_identifier constant_select
//   | { net_lvalue { , net_lvalue } } | [ assignment_pattern_expression_type ] assignment_pattern_net_lvalue
Parsed<NetLvalue*> net_lvalue_parser(ParserInput& in) {
  const NestingGuard nesting(in);
  if (nesting.too_deep<net_lvalue>()) return nesting.fail();
  return net_lvalue(in);
}

// variable_lvalue ::= [ implicit_class_handle . | package_scope ] hierarchical_variable_identifier select
//   | { variable_lvalue { , variable_lvalue } }
//   | [ assignment_pattern_expression_type ] assignment_pattern_variable_lvalue
//   | streaming_concatenation
// Remembered: every expression tries an operand first as the lvalue of a postfix ++ or --, so
// that nested braces would otherwise be read again at each level.
Parsed<VariableLvalue*> variable_lvalue_parser(ParserInput& in) { return remembered<variable_lvalue>(in); }

// nonrange_variable_lvalue ::= [ implicit_class_handle . | package_scope ]
//   hierarchical_variable_identifier nonrange_select
Parsed<NonrangeVariableLvalue*> nonrange_variable_lvalue_parser(ParserInput& in) {
  KOLVA_TRY(scope, opt_note<implicit_class_handle_or_package_scope_parser>(in));
  KOLVA_TRY(selected, (selected_variable<NonrangeSelect, nonrange_select_parser>(in)));
  return in.arena.make<NonrangeVariableLvalue>(scope, selected.name, selected.select);
}

Parsed<SelectedVariable<Select>> selected_variable_parser(ParserInput& in) {
  return selected_variable<Select, select_parser>(in);
}

// implicit_class_handle . | package_scope
Parsed<ImplicitClassHandleOrPackageScope*> implicit_class_handle_or_package_scope_parser(ParserInput& in) {
  return choice<implicit_class_handle_prefix,
                lift<ImplicitClassHandleOrPackageScope::make_package_scope, package_scope_parser>>(in);
}

// { t variable_lvalue }
Parsed<NestedVariableLvalue::rest_t> nested_variable_lvalue_tail(ParserInput& in, TokenKind separator) {
  return separated_tail(in, separator, variable_lvalue_parser);
}

}  // namespace kolva_parser
