// Module instantiation (IEEE 1800 Annex A.4.1.1): instances with their port connections, and
// parameter value assignments.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"
#include "kolva-syntax/generated/instantiations/module_instantiation.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/generated/tuples.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::ModuleInstantiation*> module_instantiation_parser(ParserInput& in);

// An instantiation of the module syntax kept as another kind: `Record` has the members of a
// module instantiation, the unit named by a `Name` in place of the module identifier.
template <class Record, class Name>
Parsed<Record*> module_instantiation_as(ParserInput& in) {
  const Parsed<kolva_syntax::ModuleInstantiation*> parsed = module_instantiation_parser(in);
  if (!parsed) return parsed.failure();
  const kolva_syntax::ModuleInstantiation* m = *parsed;
  return in.arena.make<Record>(in.arena.make<Name>(m->module_identifier->identifier), m->parameter_value_assignment,
                               m->hierarchical_instance, m->hierarchical_instances, m->semicolon);
}

Parsed<kolva_syntax::HierarchicalInstance*> hierarchical_instance_parser(ParserInput& in);
// { separator hierarchical_instance }: never backtracks.
Parsed<kolva_syntax::List<kolva_syntax::ModuleInstantiation::hierarchical_instances_item>>
hierarchical_instance_repeat(ParserInput& in, TokenKind separator);
Parsed<kolva_syntax::NameOfInstance*> name_of_instance_parser(ParserInput& in);

// The named form when its first connection parses, else the ordered form, which never
// backtracks; the two never mix.
Parsed<kolva_syntax::ListOfPortConnections*> list_of_port_connections_parser(ParserInput& in,
                                                                              TokenKind named_separator,
                                                                              TokenKind ordered_separator);
Parsed<kolva_syntax::NamedPortConnection*> named_port_connection_parser(ParserInput& in);
// { separator named_port_connection }: never backtracks.
Parsed<kolva_syntax::List<kolva_syntax::ListOfPortConnections::Named_1_item>>
named_port_connection_repeat(ParserInput& in, TokenKind separator);
// Never backtracks: with neither attribute instances nor an expression it is the empty connection.
Parsed<kolva_syntax::OrderedPortConnection*> ordered_port_connection_parser(ParserInput& in);
// { separator ordered_port_connection }: never backtracks.
Parsed<kolva_syntax::List<kolva_syntax::ListOfPortConnections::Ordered_1_item>>
ordered_port_connection_repeat(ParserInput& in, TokenKind separator);

Parsed<kolva_syntax::ParameterValueAssignment*> parameter_value_assignment_parser(ParserInput& in);

// The ordered form when its first value parses, else the named form; the two never mix.
Parsed<kolva_syntax::ListOfParameterValueAssignments*> list_of_parameter_value_assignments_parser(
    ParserInput& in, TokenKind ordered_separator, TokenKind named_separator);

// { separator ordered_parameter_assignment }: never backtracks.
Parsed<kolva_syntax::List<kolva_syntax::ListOfParameterValueAssignments::Ordered_1_item>>
list_of_parameter_value_assignments_ordered_tail(ParserInput& in, TokenKind separator);

Parsed<kolva_syntax::NamedParameterAssignment*> named_parameter_assignment_parser(ParserInput& in);

// { separator named_parameter_assignment }: never backtracks.
Parsed<kolva_syntax::List<kolva_syntax::ListOfParameterValueAssignments::Named_1_item>>
list_of_parameter_value_assignments_named_tail(ParserInput& in, TokenKind separator);

}  // namespace kolva_parser
