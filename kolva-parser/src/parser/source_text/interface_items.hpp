// Interface items (IEEE 1800 Annex A.1.6): the body of an interface.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

// The repetitions never backtrack.
Parsed<kolva_syntax::List<kolva_syntax::InterfaceItem*>> interface_item_repeat(ParserInput& in);
Parsed<kolva_syntax::List<kolva_syntax::NonPortInterfaceItem*>> non_port_interface_item_repeat(ParserInput& in);

Parsed<kolva_syntax::InterfaceItem*> interface_item_parser(ParserInput& in);
Parsed<kolva_syntax::NonPortInterfaceItem*> non_port_interface_item_parser(ParserInput& in);
Parsed<kolva_syntax::InterfaceOrGenerateItem*> interface_or_generate_item_parser(ParserInput& in);
Parsed<kolva_syntax::ExternTfDeclaration*> extern_tf_declaration_parser(ParserInput& in);

}  // namespace kolva_parser
