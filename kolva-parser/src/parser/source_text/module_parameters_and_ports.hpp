// Module parameters and ports (IEEE 1800 Annex A.1.3): parameter port lists, the non-ANSI and
// ANSI port lists of headers, and the port declarations of non-ANSI bodies.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/generated/tuples.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::ParameterPortList*> parameter_port_list_parser(ParserInput& in);
Parsed<kolva_syntax::ParameterPortDeclaration*> parameter_port_declaration_parser(ParserInput& in);

Parsed<kolva_syntax::ListOfPorts*> list_of_ports_parser(ParserInput& in);
// Never backtracks: a port may be empty.
Parsed<kolva_syntax::Port*> port_parser(ParserInput& in);
Parsed<kolva_syntax::PortExpression*> port_expression_parser(ParserInput& in);
Parsed<kolva_syntax::PortReference*> port_reference_parser(ParserInput& in);

Parsed<kolva_syntax::ListOfPortDeclarations*> list_of_port_declarations_parser(ParserInput& in);
Parsed<kolva_syntax::AnsiPortDeclaration*> ansi_port_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::AnsiNetPortDeclaration*> ansi_net_port_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::AnsiVariablePortDeclaration*> ansi_variable_port_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::AnsiConstantPortDeclaration*> ansi_constant_port_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::NetOrInterfacePortHeader*> net_or_interface_port_header_parser(ParserInput& in);
Parsed<kolva_syntax::InterfacePortHeader*> interface_port_header_parser(ParserInput& in);
Parsed<kolva_syntax::NetPortHeader*> net_port_header_parser(ParserInput& in);
Parsed<kolva_syntax::PortDirection*> port_direction_parser(ParserInput& in);

// The port declaration, without the ; that ends it as an item.
Parsed<kolva_syntax::PortDeclaration*> port_declaration_parser(ParserInput& in);

}  // namespace kolva_parser
