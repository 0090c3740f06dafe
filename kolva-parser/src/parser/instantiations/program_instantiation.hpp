// Program instantiation (IEEE 1800 Annex A.4.1.3).
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::ProgramInstantiation*> program_instantiation_parser(ParserInput& in);

}  // namespace kolva_parser
