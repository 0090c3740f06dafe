// User-defined primitive ports (IEEE 1800 Annex A.5.2): the port lists of both headers, the
// port declarations and the lists' tails, each of which gives a comma without its item back.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/declarations/declaration_lists.hpp"
#include "kolva-syntax/generated/udp_declaration_and_instantiation/udp_ports.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/generated/tuples.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::UdpPortList*> udp_port_list_parser(ParserInput& in);
Parsed<kolva_syntax::UdpDeclarationPortList*> udp_declaration_port_list_parser(ParserInput& in);
Parsed<kolva_syntax::UdpPortDeclaration*> udp_port_declaration_parser(ParserInput& in);
// The plain form ends at its name, so `output q = 0` leaves the `=` to the caller.
Parsed<kolva_syntax::UdpOutputDeclaration*> udp_output_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::UdpInputDeclaration*> udp_input_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::UdpRegDeclaration*> udp_reg_declaration_parser(ParserInput& in);

// { udp_port_declaration }: never backtracks.
Parsed<kolva_syntax::List<kolva_syntax::UdpPortDeclaration*>> udp_port_declaration_repeat(ParserInput& in);
// { , input_port_identifier }
Parsed<kolva_syntax::List<kolva_syntax::UdpPortList::input_port_identifiers_item>>
input_port_identifier_repeat(ParserInput& in);
// { , port_identifier }
Parsed<kolva_syntax::List<kolva_syntax::ListOfUdpPortIdentifiers::port_identifiers_item>>
port_identifier_repeat(ParserInput& in);
// { , udp_input_declaration }
Parsed<kolva_syntax::List<kolva_syntax::UdpDeclarationPortList::udp_input_declarations_item>>
udp_input_declaration_repeat(ParserInput& in);

}  // namespace kolva_parser
