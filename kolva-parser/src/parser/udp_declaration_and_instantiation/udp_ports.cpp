/*
 * Reads the ports of a user-defined primitive, both the lists in its header and the declarations
 * in its body, into arena nodes. Each sequence runs its steps in grammar order and returns at the
 * first that fails, so a node is made only from complete parts. The output and input declarations
 * serve the header's comma-separated list as well as the body, where small wrappers add the
 * semicolon. Lists read their first item themselves and leave the rest to a repeat function that
 * may find nothing.
 */
#include "kolva-parser/src/parser/udp_declaration_and_instantiation/udp_ports.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/general/attributes.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/declarations/declaration_lists.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"
#include "kolva-syntax/generated/udp_declaration_and_instantiation/udp_ports.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// udp_output_declaration ;
Parsed<UdpPortDeclaration*> output_port_declaration(ParserInput& in) {
  KOLVA_TRY(declaration, udp_output_declaration_parser(in));
  // The semicolon is read here because the header's port list shares the declaration and follows
  // it with a comma. `output q = 0;` fails at this step, as only the `reg` form takes an
  // initializer.
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return UdpPortDeclaration::make_output(in.arena, declaration, semicolon);
}

// udp_input_declaration ;
Parsed<UdpPortDeclaration*> input_port_declaration(ParserInput& in) {
  KOLVA_TRY(declaration, udp_input_declaration_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return UdpPortDeclaration::make_input(in.arena, declaration, semicolon);
}

// udp_reg_declaration ;
Parsed<UdpPortDeclaration*> reg_port_declaration(ParserInput& in) {
  KOLVA_TRY(declaration, udp_reg_declaration_parser(in));
  // A declaration holds one name: `reg q, r;` fails here at the comma.
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return UdpPortDeclaration::make_reg(in.arena, declaration, semicolon);
}

// { attribute_instance } output port_identifier
Parsed<UdpOutputDeclaration*> plain_output_declaration(ParserInput& in) {
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(output, token(in, TokenKind::Output));
  KOLVA_TRY(name, identifier_as<PortIdentifier>(in));
  return UdpOutputDeclaration::make_plain(in.arena, attributes, output, name);
}

// { attribute_instance } output reg port_identifier [ = constant_expression ]
Parsed<UdpOutputDeclaration*> reg_output_declaration(ParserInput& in) {
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(output, token(in, TokenKind::Output));
  KOLVA_TRY(reg, token(in, TokenKind::Reg));
  KOLVA_TRY(name, identifier_as<PortIdentifier>(in));
  KOLVA_TRY(initializer, attr_spec_value_opt(in, TokenKind::Eq));
  return UdpOutputDeclaration::make_reg(in.arena, attributes, output, reg, name, initializer);
}

}  // namespace

// udp_port_list ::= output_port_identifier , input_port_identifier { , input_port_identifier }
Parsed<UdpPortList*> udp_port_list_parser(ParserInput& in) {
  KOLVA_TRY(output, identifier_as<OutputPortIdentifier>(in));
  // Required, as is the name after it: `q` alone fails, while `q, a, b` gives output `q`, input
  // `a` and a tail holding `b`.
  KOLVA_TRY(comma, token(in, TokenKind::Comma));
  KOLVA_TRY(input, identifier_as<InputPortIdentifier>(in));
  KOLVA_TRY(inputs, input_port_identifier_repeat(in));
  return in.arena.make<UdpPortList>(output, comma, input, inputs);
}

// udp_declaration_port_list ::= udp_output_declaration , udp_input_declaration
//   { , udp_input_declaration }
Parsed<UdpDeclarationPortList*> udp_declaration_port_list_parser(ParserInput& in) {
  KOLVA_TRY(output, udp_output_declaration_parser(in));
  KOLVA_TRY(comma, token(in, TokenKind::Comma));
  KOLVA_TRY(input, udp_input_declaration_parser(in));
  // For `output q, input a, b, input c` the input declaration above takes `a, b` and gives back
  // the comma before the second `input`, which this tail then reads with `input c`.
  KOLVA_TRY(inputs, udp_input_declaration_repeat(in));
  return in.arena.make<UdpDeclarationPortList>(output, comma, input, inputs);
}

// udp_port_declaration ::= udp_output_declaration ; | udp_input_declaration ;
//   | udp_reg_declaration ;
Parsed<UdpPortDeclaration*> udp_port_declaration_parser(ParserInput& in) {
  // Attributes may precede the keyword, so each alternative reads them afresh before its keyword
  // decides: `reg q;` fails in the first two and matches the third.
  return choice<output_port_declaration, input_port_declaration, reg_port_declaration>(in);
}

// udp_output_declaration ::= { attribute_instance } output port_identifier
//   | { attribute_instance } output reg port_identifier [ = constant_expression ]
Parsed<UdpOutputDeclaration*> udp_output_declaration_parser(ParserInput& in) {
  // `output reg q` fails the plain form at `reg`, which is no name, and the second form then reads
  // it again from the attributes on.
  return choice<plain_output_declaration, reg_output_declaration>(in);
}

// udp_input_declaration ::= { attribute_instance } input list_of_udp_port_identifiers
Parsed<UdpInputDeclaration*> udp_input_declaration_parser(ParserInput& in) {
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(input, token(in, TokenKind::Input));
  KOLVA_TRY(first, identifier_as<PortIdentifier>(in));
  KOLVA_TRY(rest, port_identifier_repeat(in));
  return in.arena.make<UdpInputDeclaration>(attributes, input, in.arena.make<ListOfUdpPortIdentifiers>(first, rest));
}

// udp_reg_declaration ::= { attribute_instance } reg variable_identifier
Parsed<UdpRegDeclaration*> udp_reg_declaration_parser(ParserInput& in) {
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(reg, token(in, TokenKind::Reg));
  KOLVA_TRY(name, identifier_as<VariableIdentifier>(in));
  return in.arena.make<UdpRegDeclaration>(attributes, reg, name);
}

// { udp_port_declaration }
Parsed<List<UdpPortDeclaration*>> udp_port_declaration_repeat(ParserInput& in) {
  // No declaration at all gives an empty list, so a caller that needs at least one must check for
  // it.
  return fold_repeat0_<udp_port_declaration_parser>(in);
}

// { , input_port_identifier }
Parsed<List<UdpPortList::input_port_identifiers_item>> input_port_identifier_repeat(ParserInput& in) {
  return fold_repeat0_<comma_item<InputPortIdentifier*, identifier_as<InputPortIdentifier>>>(in);
}

// { , port_identifier }
Parsed<List<ListOfUdpPortIdentifiers::port_identifiers_item>> port_identifier_repeat(ParserInput& in) {
  return fold_repeat0_<comma_item<PortIdentifier*, identifier_as<PortIdentifier>>>(in);
}

// { , udp_input_declaration }
Parsed<List<UdpDeclarationPortList::udp_input_declarations_item>> udp_input_declaration_repeat(ParserInput& in) {
  // The item after the comma is a whole declaration with its own attributes and `input`, so a bare
  // name there ends the list.
  return fold_repeat0_<comma_item<UdpInputDeclaration*, udp_input_declaration_parser>>(in);
}

}  // namespace kolva_parser
