// Timing control statements (IEEE 1800 Annex A.6.5): delay, event and cycle-delay controls,
// clocking events and event expressions, and the wait, disable, event-trigger and jump
// statements.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/behavioral_statements/timing_control_statements.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::ProceduralTimingControlStatement*> procedural_timing_control_statement_parser(ParserInput& in);
Parsed<kolva_syntax::ProceduralTimingControl*> procedural_timing_control_parser(ParserInput& in);
Parsed<kolva_syntax::DelayControl*> delay_control_parser(ParserInput& in);
Parsed<kolva_syntax::EventControl*> event_control_parser(ParserInput& in);
// The repeated event first, then a delay, then an event; none begins with ##.
Parsed<kolva_syntax::DelayOrEventControl*> delay_or_event_control_parser(ParserInput& in);
// A name after @ that a . or [ follows is read as a hierarchical name.
Parsed<kolva_syntax::ClockingEvent*> clocking_event_parser(ParserInput& in);
// Operands joined by or and , nest to the right.
Parsed<kolva_syntax::EventExpression*> event_expression_parser(ParserInput& in);

Parsed<kolva_syntax::JumpStatement*> jump_statement_parser(ParserInput& in);
Parsed<kolva_syntax::WaitStatement*> wait_statement_parser(ParserInput& in);
Parsed<kolva_syntax::EventTrigger*> event_trigger_parser(ParserInput& in);
// The task form first: it reads every name the block form would, so no block form is built.
Parsed<kolva_syntax::DisableStatement*> disable_statement_parser(ParserInput& in);

}  // namespace kolva_parser
