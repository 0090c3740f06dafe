// Port declarations (IEEE 1800 Annex A.2.1.2): the directions and types of the ports of a
// non-ANSI design unit, declared in its body.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::InoutDeclaration*> inout_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::InputDeclaration*> input_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::OutputDeclaration*> output_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::InterfacePortDeclaration*> interface_port_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::RefDeclaration*> ref_declaration_parser(ParserInput& in);

}  // namespace kolva_parser
