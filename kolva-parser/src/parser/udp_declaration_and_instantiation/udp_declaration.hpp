// User-defined primitive declarations (IEEE 1800 Annex A.5.1): the two headers and the five
// forms of a declaration, told apart by backtracking alone.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::UdpNonansiDeclaration*> udp_nonansi_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::UdpAnsiDeclaration*> udp_ansi_declaration_parser(ParserInput& in);
// The non-ANSI, ANSI, extern non-ANSI, extern ANSI and wildcard forms, in that order.
Parsed<kolva_syntax::UdpDeclaration*> udp_declaration_parser(ParserInput& in);

}  // namespace kolva_parser
