#include "kolva-parser/src/parser/instantiations/module_instantiation.hpp"

#include <vector>

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/memo.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"
#include "kolva-syntax/generated/instantiations/module_instantiation.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

using OrderedItem = Tuple2<Metadata, OrderedParameterAssignment*>;
using NamedItem = Tuple2<Metadata, NamedParameterAssignment*>;

// { separator item }: a separator without its item is given back.
template <class Item>
Parsed<List<Tuple2<Metadata, Item*>>> separated_tail(ParserInput& in, TokenKind separator, Parser<Item*> item_parser) {
  std::vector<Tuple2<Metadata, Item*>> items;
  for (;;) {
    const Cursor start = in.checkpoint();
    const Parsed<Metadata> sep = token(in, separator);
    const Parsed<Item*> item = sep ? item_parser(in) : Parsed<Item*>(sep.failure());
    if (!item) {
      if (item.is_cut()) return item.failure();
      in.reset(start);
      in.note_failure();
      return in.arena.list(items);
    }
    items.push_back(Tuple2<Metadata, Item*>{*sep, *item});
  }
}

// ordered_parameter_assignment ::= param_expression
Parsed<OrderedParameterAssignment*> ordered_parameter_assignment(ParserInput& in) {
  KOLVA_TRY(value, param_expression_parser(in));
  return in.arena.make<OrderedParameterAssignment>(value);
}

// ordered_parameter_assignment { , ordered_parameter_assignment }
Parsed<ListOfParameterValueAssignments*> ordered_list(ParserInput& in, TokenKind separator) {
  KOLVA_TRY(first, ordered_parameter_assignment(in));
  KOLVA_TRY(rest, list_of_parameter_value_assignments_ordered_tail(in, separator));
  return ListOfParameterValueAssignments::make_ordered(in.arena, tuple(in.arena, first, rest));
}

// named_parameter_assignment { , named_parameter_assignment }
Parsed<ListOfParameterValueAssignments*> named_list(ParserInput& in, TokenKind separator) {
  KOLVA_TRY(first, named_parameter_assignment_parser(in));
  KOLVA_TRY(rest, list_of_parameter_value_assignments_named_tail(in, separator));
  return ListOfParameterValueAssignments::make_named(in.arena, tuple(in.arena, first, rest));
}

Parsed<ListOfParameterValueAssignments*> comma_separated_list(ParserInput& in) {
  return list_of_parameter_value_assignments_parser(in, TokenKind::Comma, TokenKind::Comma);
}

// # ( [ list_of_parameter_value_assignments ] )
Parsed<ParameterValueAssignment*> parameter_value_assignment(ParserInput& in) {
  // A value may be a data type whose class type has parameters of its own.
  const NestingGuard nesting(in);
  if (nesting.too_deep()) return nesting.fail();
  KOLVA_TRY(pound, token(in, TokenKind::Pound));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(list, opt_note(in, comma_separated_list));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return in.arena.make<ParameterValueAssignment>(pound, open, list, close);
}

}  // namespace

// parameter_value_assignment ::= # ( [ list_of_parameter_value_assignments ] )
// Remembered: a class type and a class scope read the same parameters at the same position.
Parsed<ParameterValueAssignment*> parameter_value_assignment_parser(ParserInput& in) {
  return remembered(in, Remembered::ParameterValueAssignment, parameter_value_assignment);
}

// list_of_parameter_value_assignments ::= ordered_parameter_assignment
//     { , ordered_parameter_assignment }
//   | named_parameter_assignment { , named_parameter_assignment }
Parsed<ListOfParameterValueAssignments*> list_of_parameter_value_assignments_parser(ParserInput& in,
                                                                                   TokenKind ordered_separator,
                                                                                   TokenKind named_separator) {
  const Cursor start = in.checkpoint();
  AlternativeErrors errors;
  const Parsed<ListOfParameterValueAssignments*> ordered = ordered_list(in, ordered_separator);
  if (ordered || ordered.is_cut()) return ordered;
  errors.add(in);
  in.reset(start);
  const Parsed<ListOfParameterValueAssignments*> named = named_list(in, named_separator);
  if (named || named.is_cut()) return named;
  errors.add(in);
  return errors.fail(in);
}

// { , ordered_parameter_assignment }
Parsed<List<OrderedItem>> list_of_parameter_value_assignments_ordered_tail(ParserInput& in, TokenKind separator) {
  return separated_tail<OrderedParameterAssignment>(in, separator, ordered_parameter_assignment);
}

// named_parameter_assignment ::= . parameter_identifier ( [ param_expression ] )
Parsed<NamedParameterAssignment*> named_parameter_assignment_parser(ParserInput& in) {
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(name, identifier_as<ParameterIdentifier>(in));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(value, opt_note(in, param_expression_parser));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return in.arena.make<NamedParameterAssignment>(period, name, open, value, close);
}

// { , named_parameter_assignment }
Parsed<List<NamedItem>> list_of_parameter_value_assignments_named_tail(ParserInput& in, TokenKind separator) {
  return separated_tail<NamedParameterAssignment>(in, separator, named_parameter_assignment_parser);
}

}  // namespace kolva_parser
