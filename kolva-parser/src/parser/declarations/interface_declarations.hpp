// Interface declarations (IEEE 1800 Annex A.2.9): modports.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

// Parsers for a modport declaration and its parts, from the whole statement down to a single port.
// Callers normally enter at the declaration, which reaches the others in turn; each reads from the
// given input and yields its node or a failure.
Parsed<kolva_syntax::ModportDeclaration*> modport_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::ModportItem*> modport_item_parser(ParserInput& in);
// Reads the leading attributes itself, so they must still be in the input.
Parsed<kolva_syntax::ModportPortsDeclaration*> modport_ports_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::ModportSimplePortsDeclaration*> modport_simple_ports_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::ModportTfPortsDeclaration*> modport_tf_ports_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::ModportClockingDeclaration*> modport_clocking_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::ModportSimplePort*> modport_simple_port_parser(ParserInput& in);
Parsed<kolva_syntax::ModportTfPort*> modport_tf_port_parser(ParserInput& in);

}  // namespace kolva_parser
