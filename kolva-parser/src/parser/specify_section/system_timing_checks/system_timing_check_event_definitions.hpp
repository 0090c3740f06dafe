// System timing check event definitions (IEEE 1800 Annex A.7.5.3): the events a timing check
// watches (an edge control, a terminal and a condition after &&&), and the conditions of A.7.5.2.
//
// There is no lexer mode for edge descriptors: 01 and 10 arrive as one number and x1 or z0 as
// one identifier, while 0x arrives as the number 0 and the identifier x.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::TimingCheckEvent*> timing_check_event_parser(ParserInput& in);
Parsed<kolva_syntax::ControlledTimingCheckEvent*> controlled_timing_check_event_parser(ParserInput& in);
// The edge control specifier before the bare edge: edge followed by [ is a specifier.
Parsed<kolva_syntax::TimingCheckEventControl*> timing_check_event_control_parser(ParserInput& in);
Parsed<kolva_syntax::EdgeControlSpecifier*> edge_control_specifier_parser(ParserInput& in);
Parsed<kolva_syntax::EdgeDescriptor*> edge_descriptor_parser(ParserInput& in);
// The input form before the output form, which takes the same tokens: every descriptor built is
// the input form.
Parsed<kolva_syntax::SpecifyTerminalDescriptor*> specify_terminal_descriptor_parser(ParserInput& in);
// The unparenthesised form first: a parenthesised condition is a primary of one expression.
Parsed<kolva_syntax::TimingCheckCondition*> timing_check_condition_parser(ParserInput& in);
// One expression, whose top operator decides the alternative: ~ without attributes, or ==, ===,
// != or !== without attributes before a scalar constant; every other expression stands alone.
Parsed<kolva_syntax::ScalarTimingCheckCondition*> scalar_timing_check_condition_parser(ParserInput& in);

}  // namespace kolva_parser
