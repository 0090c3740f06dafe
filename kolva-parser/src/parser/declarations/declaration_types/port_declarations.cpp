/*
 * Reads port declarations as a direction keyword, a type and a list of names, and leaves any
 * semicolon after them to the caller. Input and output each have a net form and a variable form;
 * the net form is tried first, and the variable form begins again at the keyword. An inout port
 * has only the net form and a ref port only the variable form. Interface ports carry no direction
 * and open with the interface's name.
 */
#include "kolva-parser/src/parser/declarations/declaration_types/port_declarations.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/net_and_variable_types.hpp"
#include "kolva-parser/src/parser/declarations/declaration_lists.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/declarations/declaration_data_types/net_and_variable_types.hpp"
#include "kolva-syntax/generated/declarations/declaration_types/port_declarations.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// Wraps a var_data_type in the node that the input, output and ref declarations share.
Parsed<VariablePortType*> variable_port_type(ParserInput& in) {
  KOLVA_TRY(type, var_data_type_parser(in));
  return in.arena.make<VariablePortType>(type);
}

// direction net_port_type list_of_port_identifiers, for input and output
template <class Declaration, TokenKind direction>
Parsed<Declaration*> net_port_declaration(ParserInput& in) {
  KOLVA_TRY(keyword, token(in, direction));
  KOLVA_TRY(type, net_port_type_parser(in));
  KOLVA_TRY(names, list_of_port_identifiers_parser(in));
  return Declaration::make_net(in.arena, keyword, type, names);
}

// input variable_port_type list_of_variable_identifiers
Parsed<InputDeclaration*> variable_input_declaration(ParserInput& in) {
  KOLVA_TRY(input, token(in, TokenKind::Input));
  KOLVA_TRY(type, variable_port_type(in));
  KOLVA_TRY(names, list_of_variable_identifiers_parser(in));
  return InputDeclaration::make_variable(in.arena, input, type, names);
}

// output net_port_type list_of_port_identifiers, given up when an initial value follows its
// names: the variable form then reads output reg [3:0] q = 0.
Parsed<OutputDeclaration*> net_output_declaration(ParserInput& in) {
  KOLVA_TRY(declaration, (net_port_declaration<OutputDeclaration, TokenKind::Output>(in)));
  // A list of port identifiers has no room for initial values and stops in front of the =. Without
  // this test the net form would succeed and leave the value unread. The test works wherever the
  // first value stands: `output int a = 1, b` stops after a, and `output int a, b = 1` after b,
  // and both go on to the variable form.
  if (in.next_of(TokenKind::Eq) != nullptr) return in.fail();
  return declaration;
}

// output variable_port_type list_of_variable_port_identifiers
Parsed<OutputDeclaration*> variable_output_declaration(ParserInput& in) {
  KOLVA_TRY(output, token(in, TokenKind::Output));
  KOLVA_TRY(type, variable_port_type(in));
  KOLVA_TRY(names, list_of_variable_port_identifiers_parser(in));
  return OutputDeclaration::make_variable(in.arena, output, type, names);
}

// interface_identifier list_of_interface_identifiers
Parsed<InterfacePortDeclaration*> plain_interface_port_declaration(ParserInput& in) {
  // Any identifier is accepted as the interface's name, so two names in a row, as `bus_if b`, are
  // enough to match. Where this form is offered beside other declarations, its place among them
  // decides who gets such text.
  KOLVA_TRY(interface, identifier_as<InterfaceIdentifier>(in));
  KOLVA_TRY(names, list_of_interface_identifiers_parser(in));
  return InterfacePortDeclaration::make_interface(in.arena, interface, names);
}

// interface_identifier . modport_identifier list_of_interface_identifiers
Parsed<InterfacePortDeclaration*> modport_interface_port_declaration(ParserInput& in) {
  KOLVA_TRY(interface, identifier_as<InterfaceIdentifier>(in));
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(modport, identifier_as<ModportIdentifier>(in));
  KOLVA_TRY(names, list_of_interface_identifiers_parser(in));
  return InterfacePortDeclaration::make_modport(in.arena, interface, period, modport, names);
}

}  // namespace

// inout_declaration ::= inout net_port_type list_of_port_identifiers
Parsed<InoutDeclaration*> inout_declaration_parser(ParserInput& in) {
  KOLVA_TRY(inout, token(in, TokenKind::Inout));
  // A net port type may consist of a data type alone, so `inout logic a` is read here without a
  // variable form.
  KOLVA_TRY(type, net_port_type_parser(in));
  KOLVA_TRY(names, list_of_port_identifiers_parser(in));
  return in.arena.make<InoutDeclaration>(inout, type, names);
}

// input_declaration ::= input net_port_type list_of_port_identifiers
//   | input variable_port_type list_of_variable_identifiers
Parsed<InputDeclaration*> input_declaration_parser(ParserInput& in) {
  // For the same reason `input logic a` becomes a net declaration, although it names no net type.
  // The variable form is left with what the net form cannot read, such as `input var logic a`.
  return choice<net_port_declaration<InputDeclaration, TokenKind::Input>, variable_input_declaration>(in);
}

// output_declaration ::= output net_port_type list_of_port_identifiers
//   | output variable_port_type list_of_variable_port_identifiers
Parsed<OutputDeclaration*> output_declaration_parser(ParserInput& in) {
  // The lists differ as well as the types: only the variable form's list can hold initial values,
  // which is why the net form steps back when it meets one.
  return choice<net_output_declaration, variable_output_declaration>(in);
}

// interface_port_declaration ::= interface_identifier list_of_interface_identifiers
//   | interface_identifier . modport_identifier list_of_interface_identifiers
Parsed<InterfacePortDeclaration*> interface_port_declaration_parser(ParserInput& in) {
  // Only one of the two can match. In `bus.master m` the plain form takes bus, finds a period
  // where a name must stand and fails, and the modport form starts again at bus.
  return choice<plain_interface_port_declaration, modport_interface_port_declaration>(in);
}

// ref_declaration ::= ref variable_port_type list_of_variable_identifiers
Parsed<RefDeclaration*> ref_declaration_parser(ParserInput& in) {
  KOLVA_TRY(ref, token(in, TokenKind::Ref));
  KOLVA_TRY(type, variable_port_type(in));
  KOLVA_TRY(names, list_of_variable_identifiers_parser(in));
  return in.arena.make<RefDeclaration>(ref, type, names);
}

}  // namespace kolva_parser
