// Program items (IEEE 1800 Annex A.1.7): the body of a program.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

// The repetitions never backtrack.
Parsed<kolva_syntax::List<kolva_syntax::ProgramItem*>> program_item_repeat(ParserInput& in);
Parsed<kolva_syntax::List<kolva_syntax::NonPortProgramItem*>> non_port_program_item_repeat(ParserInput& in);

Parsed<kolva_syntax::ProgramItem*> program_item_parser(ParserInput& in);
Parsed<kolva_syntax::NonPortProgramItem*> non_port_program_item_parser(ParserInput& in);
Parsed<kolva_syntax::ProgramGenerateItem*> program_generate_item_parser(ParserInput& in);

}  // namespace kolva_parser
