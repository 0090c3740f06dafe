#include "kolva-parser/src/parser/instantiations/module_instantiation.hpp"

#include <vector>

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_ranges.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/fast.hpp"
#include "kolva-parser/src/parser/general/attributes.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/memo.hpp"
#include "kolva-parser/src/parser/utils.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

using OrderedItem = ListOfParameterValueAssignments::Ordered_1_item;
using NamedItem = ListOfParameterValueAssignments::Named_1_item;
using InstanceItem = ModuleInstantiation::hierarchical_instances_item;
using OrderedConnection = ListOfPortConnections::Ordered_1_item;
using NamedConnection = ListOfPortConnections::Named_1_item;

// module_identifier [ parameter_value_assignment ] hierarchical_instance
//   { , hierarchical_instance } ;
Parsed<ModuleInstantiation*> module_instantiation(ParserInput& in) {
  KOLVA_TRY(name, identifier_as<ModuleIdentifier>(in));
  KOLVA_TRY(parameters, opt_note<parameter_value_assignment_parser>(in));
  KOLVA_TRY(first, hierarchical_instance_parser(in));
  KOLVA_TRY(rest, hierarchical_instance_repeat(in, TokenKind::Comma));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return in.arena.make<ModuleInstantiation>(name, parameters, first, rest, semicolon);
}

Parsed<ListOfPortConnections*> comma_separated_port_connections(ParserInput& in) {
  return list_of_port_connections_parser(in, TokenKind::Comma, TokenKind::Comma);
}

// named_port_connection { , named_port_connection }
Parsed<ListOfPortConnections*> named_port_connections(ParserInput& in, TokenKind separator) {
  KOLVA_TRY(first, named_port_connection_parser(in));
  KOLVA_TRY(rest, named_port_connection_repeat(in, separator));
  return ListOfPortConnections::make_named(in.arena, first, rest);
}

// ordered_port_connection { , ordered_port_connection }
Parsed<ListOfPortConnections*> ordered_port_connections(ParserInput& in, TokenKind separator) {
  KOLVA_TRY(first, ordered_port_connection_parser(in));
  KOLVA_TRY(rest, ordered_port_connection_repeat(in, separator));
  return ListOfPortConnections::make_ordered(in.arena, first, rest);
}

// ( [ expression ] )
Parsed<NamedPortConnection::Port_3_t> port_value(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(value, opt_note<whole_expression>(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return tuple(in.arena, open, value, close);
}

// { attribute_instance } . port_identifier [ ( [ expression ] ) ]
Parsed<NamedPortConnection*> port_connection_by_name(ParserInput& in) {
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(port, identifier_as<PortIdentifier>(in));
  KOLVA_TRY(value, opt_note<port_value>(in));
  return NamedPortConnection::make_port(in.arena, attributes, period, port, value);
}

// { attribute_instance } . *
Parsed<NamedPortConnection*> wildcard_port_connection(ParserInput& in) {
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(star, token(in, TokenKind::Star));
  return NamedPortConnection::make_wildcard(in.arena, attributes, period, star);
}

// ordered_parameter_assignment ::= param_expression
Parsed<OrderedParameterAssignment*> ordered_parameter_assignment(ParserInput& in) {
  KOLVA_TRY(value, param_expression_parser(in));
  return in.arena.make<OrderedParameterAssignment>(value);
}

// ordered_parameter_assignment { , ordered_parameter_assignment }, its separator the first given
Parsed<ListOfParameterValueAssignments*> ordered_list(ParserInput& in, TokenKind separator, TokenKind) {
  KOLVA_TRY(first, ordered_parameter_assignment(in));
  KOLVA_TRY(rest, list_of_parameter_value_assignments_ordered_tail(in, separator));
  return ListOfParameterValueAssignments::make_ordered(in.arena, first, rest);
}

// named_parameter_assignment { , named_parameter_assignment }, its separator the second given
Parsed<ListOfParameterValueAssignments*> named_list(ParserInput& in, TokenKind, TokenKind separator) {
  KOLVA_TRY(first, named_parameter_assignment_parser(in));
  KOLVA_TRY(rest, list_of_parameter_value_assignments_named_tail(in, separator));
  return ListOfParameterValueAssignments::make_named(in.arena, first, rest);
}

Parsed<ListOfParameterValueAssignments*> comma_separated_list(ParserInput& in) {
  return list_of_parameter_value_assignments_parser(in, TokenKind::Comma, TokenKind::Comma);
}

// # ( [ list_of_parameter_value_assignments ] )
Parsed<ParameterValueAssignment*> parameter_value_assignment(ParserInput& in) {
  // A value may be a data type whose class type has parameters of its own; it nests through the
  // expression or the data type that the value is, which are guarded, so it takes no level here.
  KOLVA_TRY(pound, token(in, TokenKind::Pound));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(list, opt_note<comma_separated_list>(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return in.arena.make<ParameterValueAssignment>(pound, open, list, close);
}

}  // namespace

// parameter_value_assignment ::= # ( [ list_of_parameter_value_assignments ] )
// Remembered: a class type and a class scope read the same parameters at the same position.
Parsed<ParameterValueAssignment*> parameter_value_assignment_parser(ParserInput& in) {
  return remembered<parameter_value_assignment>(in);
}

// list_of_parameter_value_assignments ::= ordered_parameter_assignment
//     { , ordered_parameter_assignment }
//   | named_parameter_assignment { , named_parameter_assignment }
// Out of line, so that the frame of the parameter value assignment around it, which class
// parameters nest as deeply as the input, holds nothing of the choice.
[[gnu::noinline]] Parsed<ListOfParameterValueAssignments*> list_of_parameter_value_assignments_parser(
    ParserInput& in, TokenKind ordered_separator, TokenKind named_separator) {
  return ordered_choice<ordered_list, named_list>(in, ordered_separator, named_separator);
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
  KOLVA_TRY(value, opt_note<param_expression_parser>(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return in.arena.make<NamedParameterAssignment>(period, name, open, value, close);
}

// { , named_parameter_assignment }
Parsed<List<NamedItem>> list_of_parameter_value_assignments_named_tail(ParserInput& in, TokenKind separator) {
  return separated_tail<NamedParameterAssignment>(in, separator, named_parameter_assignment_parser);
}

// module_instantiation ::= module_identifier [ parameter_value_assignment ]
//   hierarchical_instance { , hierarchical_instance } ;
// Remembered: interface and program instantiations share its syntax, and a bind directive tries
// all three at one position.
Parsed<ModuleInstantiation*> module_instantiation_parser(ParserInput& in) {
  // Tried at the names that begin items; the module's name is followed by the # of its
  // parameters or by the instance's name.
  if (refuses<unless_instance_after_name<TokenKind::Pound>, module_instantiation_parser>(in)) {
    return Failure{ParseError::Mode::Backtrack};
  }
  return remembered<module_instantiation>(in);
}

// hierarchical_instance ::= name_of_instance ( [ list_of_port_connections ] )
Parsed<HierarchicalInstance*> hierarchical_instance_parser(ParserInput& in) {
  KOLVA_TRY(name, name_of_instance_parser(in));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(connections, opt_note<comma_separated_port_connections>(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return in.arena.make<HierarchicalInstance>(name, open, connections, close);
}

// { separator hierarchical_instance }
Parsed<List<InstanceItem>> hierarchical_instance_repeat(ParserInput& in, TokenKind separator) {
  return separated_tail<HierarchicalInstance>(in, separator, hierarchical_instance_parser);
}

// name_of_instance ::= instance_identifier { unpacked_dimension }
Parsed<NameOfInstance*> name_of_instance_parser(ParserInput& in) {
  KOLVA_TRY(name, identifier_as<InstanceIdentifier>(in));
  KOLVA_TRY(dimensions, unpacked_dimension_repeat0(in));
  return in.arena.make<NameOfInstance>(name, dimensions);
}

// list_of_port_connections ::= ordered_port_connection { , ordered_port_connection }
//   | named_port_connection { , named_port_connection }
Parsed<ListOfPortConnections*> list_of_port_connections_parser(ParserInput& in, TokenKind named_separator,
                                                                 TokenKind ordered_separator) {
  // The named form first: the ordered form takes any input, an empty connection included, so it
  // decides only where no named connection begins.
  return or_else<ListOfPortConnections*>(
      in, [named_separator](ParserInput& input) { return named_port_connections(input, named_separator); },
      [ordered_separator](ParserInput& input) { return ordered_port_connections(input, ordered_separator); });
}

// named_port_connection ::= { attribute_instance } . port_identifier [ ( [ expression ] ) ]
//   | { attribute_instance } . *
Parsed<NamedPortConnection*> named_port_connection_parser(ParserInput& in) {
  return choice<port_connection_by_name, wildcard_port_connection>(in);
}

// { separator named_port_connection }
Parsed<List<NamedConnection>> named_port_connection_repeat(ParserInput& in, TokenKind separator) {
  return separated_tail<NamedPortConnection>(in, separator, named_port_connection_parser);
}

// ordered_port_connection ::= { attribute_instance } [ expression ]
Parsed<OrderedPortConnection*> ordered_port_connection_parser(ParserInput& in) {
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(value, opt_note<whole_expression>(in));
  return in.arena.make<OrderedPortConnection>(attributes, value);
}

// { separator ordered_port_connection }
Parsed<List<OrderedConnection>> ordered_port_connection_repeat(ParserInput& in, TokenKind separator) {
  return separated_tail<OrderedPortConnection>(in, separator, ordered_port_connection_parser);
}

}  // namespace kolva_parser
