// User-defined primitive instantiation (IEEE 1800 Annex A.5.4). A primitive's name reads as a
// module's, so every instantiation of this shape is one, whatever its name denotes.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/generated/udp_declaration_and_instantiation/udp_instantiation.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::UdpInstantiation*> udp_instantiation_parser(ParserInput& in);
// The n-input gate instance's syntax.
Parsed<kolva_syntax::UdpInstance*> udp_instance_parser(ParserInput& in);
// { separator udp_instance }: never backtracks.
Parsed<kolva_syntax::UdpInstantiation::udp_instances_t> udp_instance_repeat(ParserInput& in, TokenKind separator);

}  // namespace kolva_parser
