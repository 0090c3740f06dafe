/*
 * Reads the system timing checks of a specify block, one parser for each keyword, with
 * system_timing_check_parser choosing among them. Checks that share an argument order share a
 * template, and the rest spell out their steps. Required arguments are read in sequence and the
 * first failure ends the check. The optional ones form a tail of nested levels, each opened by its
 * own comma, so an argument can be left empty while a later one is given. Position alone tells
 * what an argument is, and the wrapper around its parser records that in the node type.
 */
#include "kolva-parser/src/parser/specify_section/system_timing_checks/system_timing_check_commands.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/specify_section/system_timing_checks/system_timing_check_command_arguments.hpp"
#include "kolva-parser/src/parser/specify_section/system_timing_checks/system_timing_check_event_definitions.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/specify_section/system_timing_checks/system_timing_check_command_arguments.hpp"
#include "kolva-syntax/generated/specify_section/system_timing_checks/system_timing_check_commands.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// The arguments, each a node around what its parser reads.
constexpr auto reference_event = wrapped<ReferenceEvent, timing_check_event_parser>;
// Reads exactly what reference_event reads; only the node around it differs. Which one an event
// becomes therefore depends on its place in the check, not on its text.
constexpr auto data_event = wrapped<DataEvent, timing_check_event_parser>;
// Used by $period and $width, which name a single event and read it with the controlled event
// parser.
constexpr auto controlled_reference_event = wrapped<ControlledReferenceEvent, controlled_timing_check_event_parser>;
// A limit may be any expression, while the threshold below must be a constant one.
constexpr auto timing_check_limit = wrapped<TimingCheckLimit, whole_expression>;
constexpr auto threshold = wrapped<Threshold, whole_constant_expression>;
// The two offsets are read alike and differ in node type only, so $nochange must call them in
// source order.
constexpr auto start_edge_offset = wrapped<StartEdgeOffset, mintypmax_expression_parser>;
constexpr auto end_edge_offset = wrapped<EndEdgeOffset, mintypmax_expression_parser>;
constexpr auto timestamp_condition = wrapped<TimestampCondition, mintypmax_expression_parser>;
constexpr auto timecheck_condition = wrapped<TimecheckCondition, mintypmax_expression_parser>;
// The two flags are read by different parsers: this one as a plain constant expression,
// remain_active_flag as a constant min:typ:max expression.
constexpr auto event_based_flag = wrapped<EventBasedFlag, whole_constant_expression>;
constexpr auto remain_active_flag = wrapped<RemainActiveFlag, constant_mintypmax_expression_parser>;

// A local named comma would hide this function for the rest of its parser, so the results below
// take names such as separator or limit_comma.
Parsed<Metadata> comma(ParserInput& in) { return token(in, TokenKind::Comma); }

// , [ value ]: the last level of a tail
template <auto value>
Parsed<Tuple2<Metadata, ValueOf<value>>*> last_level(ParserInput& in) {
  // The comma is what makes a level exist. Without it the level fails, and the opt_note around it
  // turns that into a null tail.
  KOLVA_TRY(separator, comma(in));
  // A comma with nothing after it is accepted: the tuple then holds the comma and a null argument,
  // which stays distinct from a null tail, where no comma was written.
  KOLVA_TRY(argument, opt_note<value>(in));
  return tuple(in.arena, separator, argument);
}

// , [ value ] [ next level ]: a level before the last. Each part that is not there is noted.
template <auto value, auto next>
Parsed<Tuple3<Metadata, ValueOf<value>, ValueOf<next>>*> level(ParserInput& in) {
  KOLVA_TRY(separator, comma(in));
  // An empty argument leaves null and the next comma unread, so the level below can start at it.
  // This is how , , 1 skips one argument and fills the second.
  KOLVA_TRY(argument, opt_note<value>(in));
  // The next level is read inside this one, so a later argument cannot exist without the commas of
  // all levels before it.
  KOLVA_TRY(rest, opt_note<next>(in));
  return tuple(in.arena, separator, argument, rest);
}

// [ , [ notifier ] ]
Parsed<DollarSetupTimingCheck::notifier_t> notifier_tail(ParserInput& in) {
  // The type is named after $setup, but every check with just a notifier in its tail uses this
  // function, so their nodes must accept the same tuple type.
  return opt_note<last_level<notifier_parser>>(in);
}

// [ , [ notifier ] [ , [ timestamp_condition ] [ , [ timecheck_condition ]
//   [ , [ delayed_reference ] [ , [ delayed_data ] ] ] ] ] ]
Parsed<DollarSetupholdTimingCheck::tail_t> setuphold_tail(ParserInput& in) {
  // In $setuphold(posedge clk, d, 1, 2, , , , dclk, dd); the tail starts after the 2. Its first
  // three levels hold a comma and null, the fourth holds dclk and the last dd. A sixth comma would
  // find no level and fail at the closing bracket. $recrem uses the same tail and tuple type.
  return opt_note(
      in, level<notifier_parser,
                level<timestamp_condition,
                      level<timecheck_condition, level<delayed_reference_parser, last_level<delayed_data_parser>>>>>);
}

// [ , [ notifier ] [ , [ event_based_flag ] [ , [ remain_active_flag ] ] ] ]
Parsed<DollarTimeskewTimingCheck::tail_t> timeskew_tail(ParserInput& in) {
  // After the limit in $timeskew(posedge a, b, 5, , 1); the first level has a null notifier, the
  // second holds the flag 1, and the third is null because no comma follows.
  return opt_note<level<notifier_parser, level<event_based_flag, last_level<remain_active_flag>>>>(in);
}

// keyword ( first_event , second_event , timing_check_limit tail ) ;: $setup, which names its
// data event first, and the checks below
template <class Check, TokenKind keyword, auto first_event, auto second_event, auto tail>
Parsed<Check*> two_events_and_limit(ParserInput& in) {
  // The keyword is tested first, so a check of another kind fails on its first token before any
  // argument is read.
  KOLVA_TRY(name, token(in, keyword));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(first, first_event(in));
  KOLVA_TRY(first_comma, comma(in));
  KOLVA_TRY(second, second_event(in));
  KOLVA_TRY(second_comma, comma(in));
  KOLVA_TRY(limit, timing_check_limit(in));
  // The tail brings its own leading comma, so none is read before it. When ) follows the limit
  // directly, rest is null and the check goes on.
  KOLVA_TRY(rest, tail(in));
  // Whatever the tail could not use shows up here: in $hold(posedge clk, d, 1, 2); the 2 is no
  // notifier, the level keeps only its comma, and this step fails at the 2.
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  // The parts are passed in source order, so first is the data event for $setup and the reference
  // event for the other checks built on this template.
  return in.arena.make<Check>(name, open, first, first_comma, second, second_comma, limit, rest, close, semicolon);
}

// $hold, $recovery, $removal and $skew: the reference event first, then a notifier
template <class Check, TokenKind keyword>
constexpr auto reference_data_limit = two_events_and_limit<Check, keyword, reference_event, data_event, notifier_tail>;

// $timeskew and $fullskew: the reference event first, then a notifier and two flags
template <class Check, TokenKind keyword>
constexpr auto skew_with_flags = two_events_and_limit<Check, keyword, reference_event, data_event, timeskew_tail>;

// keyword ( reference_event , data_event , timing_check_limit , timing_check_limit
//   setuphold_tail ) ;: $setuphold and $recrem
template <class Check, TokenKind keyword>
Parsed<Check*> two_limits(ParserInput& in) {
  KOLVA_TRY(name, token(in, keyword));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(reference, reference_event(in));
  KOLVA_TRY(reference_comma, comma(in));
  KOLVA_TRY(data, data_event(in));
  KOLVA_TRY(data_comma, comma(in));
  KOLVA_TRY(first_limit, timing_check_limit(in));
  // The second limit is required, so $setuphold(posedge clk, d, 1); fails here, at the closing
  // bracket.
  KOLVA_TRY(limit_comma, comma(in));
  // Both limits have the same node type and only their order tells them apart, so they must reach
  // the constructor as read.
  KOLVA_TRY(second_limit, timing_check_limit(in));
  KOLVA_TRY(tail, setuphold_tail(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return in.arena.make<Check>(name, open, reference, reference_comma, data, data_comma, first_limit, limit_comma,
                              second_limit, tail, close, semicolon);
}

}  // namespace

// system_timing_check ::= $setup_timing_check | $hold_timing_check | $setuphold_timing_check
//   | $recovery_timing_check | $removal_timing_check | $recrem_timing_check | $skew_timing_check
//   | $timeskew_timing_check | $fullskew_timing_check | $period_timing_check
//   | $width_timing_check | $nochange_timing_check
Parsed<SystemTimingCheck*> system_timing_check_parser(ParserInput& in) {
  using S = SystemTimingCheck;
  // Each alternative starts with a different keyword, so at most one gets past its first token and
  // their order does not affect the result. lift puts the node of the check into the matching
  // SystemTimingCheck form. A new check needs an alternative here to be reachable from this
  // parser.
  return choice<lift<S::make_dollar_setup_timing_check, dollar_setup_timing_check_parser>,
                lift<S::make_dollar_hold_timing_check, dollar_hold_timing_check_parser>,
                lift<S::make_dollar_setuphold_timing_check, dollar_setuphold_timing_check_parser>,
                lift<S::make_dollar_recovery_timing_check, dollar_recovery_timing_check_parser>,
                lift<S::make_dollar_removal_timing_check, dollar_removal_timing_check_parser>,
                lift<S::make_dollar_recrem_timing_check, dollar_recrem_timing_check_parser>,
                lift<S::make_dollar_skew_timing_check, dollar_skew_timing_check_parser>,
                lift<S::make_dollar_timeskew_timing_check, dollar_timeskew_timing_check_parser>,
                lift<S::make_dollar_fullskew_timing_check, dollar_fullskew_timing_check_parser>,
                lift<S::make_dollar_period_timing_check, dollar_period_timing_check_parser>,
                lift<S::make_dollar_width_timing_check, dollar_width_timing_check_parser>,
                lift<S::make_dollar_nochange_timing_check, dollar_nochange_timing_check_parser>>(in);
}

// $setup_timing_check ::= $setup ( data_event , reference_event , timing_check_limit
//   [ , [ notifier ] ] ) ;
Parsed<DollarSetupTimingCheck*> dollar_setup_timing_check_parser(ParserInput& in) {
  // The event parsers are given in the opposite order to reference_data_limit: in $setup(d,
  // posedge clk, 1); d becomes the data event and posedge clk the reference event.
  return two_events_and_limit<DollarSetupTimingCheck, TokenKind::DollarSetup, data_event, reference_event,
                              notifier_tail>(in);
}

// $hold_timing_check ::= $hold ( reference_event , data_event , timing_check_limit
//   [ , [ notifier ] ] ) ;
Parsed<DollarHoldTimingCheck*> dollar_hold_timing_check_parser(ParserInput& in) {
  // In $hold(posedge clk, d, 1); posedge clk becomes the reference event and d the data event;
  // with no comma after the 1, the notifier part is null.
  return reference_data_limit<DollarHoldTimingCheck, TokenKind::DollarHold>(in);
}

// $setuphold_timing_check ::= $setuphold ( reference_event , data_event , timing_check_limit ,
//   timing_check_limit [ , [ notifier ] [ , [ timestamp_condition ] [ , [ timecheck_condition ]
//   [ , [ delayed_reference ] [ , [ delayed_data ] ] ] ] ] ] ) ;
Parsed<DollarSetupholdTimingCheck*> dollar_setuphold_timing_check_parser(ParserInput& in) {
  return two_limits<DollarSetupholdTimingCheck, TokenKind::DollarSetuphold>(in);
}

// $recovery_timing_check ::= $recovery ( reference_event , data_event , timing_check_limit
//   [ , [ notifier ] ] ) ;
Parsed<DollarRecoveryTimingCheck*> dollar_recovery_timing_check_parser(ParserInput& in) {
  return reference_data_limit<DollarRecoveryTimingCheck, TokenKind::DollarRecovery>(in);
}

// $removal_timing_check ::= $removal ( reference_event , data_event , timing_check_limit
//   [ , [ notifier ] ] ) ;
Parsed<DollarRemovalTimingCheck*> dollar_removal_timing_check_parser(ParserInput& in) {
  return reference_data_limit<DollarRemovalTimingCheck, TokenKind::DollarRemoval>(in);
}

// $recrem_timing_check ::= $recrem ( reference_event , data_event , timing_check_limit ,
//   timing_check_limit [ , [ notifier ] [ , [ timestamp_condition ] [ , [ timecheck_condition ]
//   [ , [ delayed_reference ] [ , [ delayed_data ] ] ] ] ] ] ) ;
Parsed<DollarRecremTimingCheck*> dollar_recrem_timing_check_parser(ParserInput& in) {
  return two_limits<DollarRecremTimingCheck, TokenKind::DollarRecrem>(in);
}

// $skew_timing_check ::= $skew ( reference_event , data_event , timing_check_limit
//   [ , [ notifier ] ] ) ;
Parsed<DollarSkewTimingCheck*> dollar_skew_timing_check_parser(ParserInput& in) {
  return reference_data_limit<DollarSkewTimingCheck, TokenKind::DollarSkew>(in);
}

// $timeskew_timing_check ::= $timeskew ( reference_event , data_event , timing_check_limit
//   [ , [ notifier ] [ , [ event_based_flag ] [ , [ remain_active_flag ] ] ] ] ) ;
Parsed<DollarTimeskewTimingCheck*> dollar_timeskew_timing_check_parser(ParserInput& in) {
  return skew_with_flags<DollarTimeskewTimingCheck, TokenKind::DollarTimeskew>(in);
}

// $fullskew_timing_check ::= $fullskew ( reference_event , data_event , timing_check_limit
//   [ , [ notifier ] [ , [ event_based_flag ] [ , [ remain_active_flag ] ] ] ] ) ;
Parsed<DollarFullskewTimingCheck*> dollar_fullskew_timing_check_parser(ParserInput& in) {
  return skew_with_flags<DollarFullskewTimingCheck, TokenKind::DollarFullskew>(in);
}

// $period_timing_check ::= $period ( controlled_reference_event , timing_check_limit
//   [ , [ notifier ] ] ) ;
Parsed<DollarPeriodTimingCheck*> dollar_period_timing_check_parser(ParserInput& in) {
  // With one event and no data event this check fits neither shared template, so its steps are
  // written out.
  KOLVA_TRY(name, token(in, TokenKind::DollarPeriod));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(reference, controlled_reference_event(in));
  KOLVA_TRY(reference_comma, comma(in));
  KOLVA_TRY(limit, timing_check_limit(in));
  KOLVA_TRY(notifier, notifier_tail(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return in.arena.make<DollarPeriodTimingCheck>(name, open, reference, reference_comma, limit, notifier, close,
                                                semicolon);
}

// $width_timing_check ::= $width ( controlled_reference_event , timing_check_limit , threshold
//   [ , [ notifier ] ] ) ;
Parsed<DollarWidthTimingCheck*> dollar_width_timing_check_parser(ParserInput& in) {
  KOLVA_TRY(name, token(in, TokenKind::DollarWidth));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(reference, controlled_reference_event(in));
  KOLVA_TRY(reference_comma, comma(in));
  KOLVA_TRY(limit, timing_check_limit(in));
  // The threshold is not optional: $width(posedge clk, 5); stops here for want of a comma.
  KOLVA_TRY(limit_comma, comma(in));
  // The third argument goes to the threshold whatever it looks like, so a notifier can only come
  // fourth, as in $width(posedge clk, 5, 1, ntfr);. The result is called least because a local
  // named threshold would hide the parser.
  KOLVA_TRY(least, threshold(in));
  KOLVA_TRY(notifier, notifier_tail(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return in.arena.make<DollarWidthTimingCheck>(name, open, reference, reference_comma, limit, limit_comma, least,
                                               notifier, close, semicolon);
}

// $nochange_timing_check ::= $nochange ( reference_event , data_event , start_edge_offset ,
//   end_edge_offset [ , [ notifier ] ] ) ;
Parsed<DollarNochangeTimingCheck*> dollar_nochange_timing_check_parser(ParserInput& in) {
  // Two edge offsets stand where the other two-event checks have limits, so this check has its own
  // sequence.
  KOLVA_TRY(name, token(in, TokenKind::DollarNochange));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(reference, reference_event(in));
  KOLVA_TRY(reference_comma, comma(in));
  KOLVA_TRY(data, data_event(in));
  KOLVA_TRY(data_comma, comma(in));
  // Each offset may be a single value or min:typ:max, whose colons belong to the offset. The comma
  // after it is what separates start from end.
  KOLVA_TRY(start, start_edge_offset(in));
  KOLVA_TRY(offset_comma, comma(in));
  KOLVA_TRY(end, end_edge_offset(in));
  // Both offsets must have been read by now, so a name after a further comma is the notifier: in
  // $nochange(posedge clk, d, 0, 0, ntfr); it is ntfr.
  KOLVA_TRY(notifier, notifier_tail(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return in.arena.make<DollarNochangeTimingCheck>(name, open, reference, reference_comma, data, data_comma, start,
                                                  offset_comma, end, notifier, close, semicolon);
}

}  // namespace kolva_parser
