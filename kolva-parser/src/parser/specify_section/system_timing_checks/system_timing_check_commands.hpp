// System timing check commands (IEEE 1800 Annex A.7.5.1): the twelve checks of a specify block,
// each led by its own keyword and read as one fixed sequence of arguments and an optional tail,
// whose levels are each opened by a comma and may hold nothing.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::SystemTimingCheck*> system_timing_check_parser(ParserInput& in);
Parsed<kolva_syntax::DollarSetupTimingCheck*> dollar_setup_timing_check_parser(ParserInput& in);
Parsed<kolva_syntax::DollarHoldTimingCheck*> dollar_hold_timing_check_parser(ParserInput& in);
Parsed<kolva_syntax::DollarSetupholdTimingCheck*> dollar_setuphold_timing_check_parser(ParserInput& in);
Parsed<kolva_syntax::DollarRecoveryTimingCheck*> dollar_recovery_timing_check_parser(ParserInput& in);
Parsed<kolva_syntax::DollarRemovalTimingCheck*> dollar_removal_timing_check_parser(ParserInput& in);
Parsed<kolva_syntax::DollarRecremTimingCheck*> dollar_recrem_timing_check_parser(ParserInput& in);
Parsed<kolva_syntax::DollarSkewTimingCheck*> dollar_skew_timing_check_parser(ParserInput& in);
Parsed<kolva_syntax::DollarTimeskewTimingCheck*> dollar_timeskew_timing_check_parser(ParserInput& in);
// One limit, as $timeskew has.
Parsed<kolva_syntax::DollarFullskewTimingCheck*> dollar_fullskew_timing_check_parser(ParserInput& in);
Parsed<kolva_syntax::DollarPeriodTimingCheck*> dollar_period_timing_check_parser(ParserInput& in);
// The threshold is required.
Parsed<kolva_syntax::DollarWidthTimingCheck*> dollar_width_timing_check_parser(ParserInput& in);
Parsed<kolva_syntax::DollarNochangeTimingCheck*> dollar_nochange_timing_check_parser(ParserInput& in);

}  // namespace kolva_parser
