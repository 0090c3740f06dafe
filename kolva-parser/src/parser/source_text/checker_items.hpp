// Checker items (IEEE 1800 Annex A.1.8): the port list and the body of a checker.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/source_text/system_verilog_source_text.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/generated/tuples.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

// Needs at least one port; the parentheses around the list are the caller's to read.
Parsed<kolva_syntax::CheckerPortList*> checker_port_list_parser(ParserInput& in);
// Only the name must be written out.
Parsed<kolva_syntax::CheckerPortItem*> checker_port_item_parser(ParserInput& in);
Parsed<kolva_syntax::CheckerPortDirection*> checker_port_direction_parser(ParserInput& in);

// { { attribute_instance } checker_or_generate_item }: never backtracks.
Parsed<kolva_syntax::List<kolva_syntax::CheckerDeclaration::items_item>>
checker_or_generate_item_repeat(ParserInput& in);
// Reads no attribute instances: the repeat above takes them first.
Parsed<kolva_syntax::CheckerOrGenerateItem*> checker_or_generate_item_parser(ParserInput& in);
// Takes a lone semicolon too, as the null form.
Parsed<kolva_syntax::CheckerOrGenerateItemDeclaration*> checker_or_generate_item_declaration_parser(
    ParserInput& in);
// Covers elaboration severity tasks besides the generate constructs.
Parsed<kolva_syntax::CheckerGenerateItem*> checker_generate_item_parser(ParserInput& in);

}  // namespace kolva_parser
