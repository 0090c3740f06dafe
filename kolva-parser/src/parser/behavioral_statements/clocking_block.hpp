// Clocking blocks (IEEE 1800 Annex A.6.11): clocking declarations with their items and skews,
// clocking drives and cycle delays.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/behavioral_statements/clocking_block.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

// The local form, optionally default, before the global one.
Parsed<kolva_syntax::ClockingDeclaration*> clocking_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::ClockingItem*> clocking_item_parser(ParserInput& in);
Parsed<kolva_syntax::DefaultSkew*> default_skew_parser(ParserInput& in);
Parsed<kolva_syntax::ClockingDirection*> clocking_direction_parser(ParserInput& in);
Parsed<kolva_syntax::ClockingSkew*> clocking_skew_parser(ParserInput& in);
Parsed<kolva_syntax::ListOfClockingDeclAssign*> list_of_clocking_decl_assign_parser(ParserInput& in);
Parsed<kolva_syntax::ClockingDeclAssign*> clocking_decl_assign_parser(ParserInput& in);
// Without the ; that ends the statement.
Parsed<kolva_syntax::ClockingDrive*> clocking_drive_parser(ParserInput& in);
Parsed<kolva_syntax::CycleDelay*> cycle_delay_parser(ParserInput& in);

}  // namespace kolva_parser
