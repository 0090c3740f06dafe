// Package items (IEEE 1800 Annex A.1.11): the items of a package body and of a file's top
// level, and the anonymous program.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::PackageItem*> package_item_parser(ParserInput& in);
Parsed<kolva_syntax::PackageOrGenerateItemDeclaration*> package_or_generate_item_declaration_parser(
    ParserInput& in);
Parsed<kolva_syntax::AnonymousProgram*> anonymous_program_parser(ParserInput& in);
// Never backtracks.
Parsed<kolva_syntax::List<kolva_syntax::AnonymousProgramItem*>> anonymous_program_item_repeat(ParserInput& in);
Parsed<kolva_syntax::AnonymousProgramItem*> anonymous_program_item_parser(ParserInput& in);

}  // namespace kolva_parser
