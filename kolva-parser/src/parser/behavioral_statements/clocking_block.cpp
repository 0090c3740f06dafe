/*
 * Parses clocking blocks, with their items, directions and skews, and separately clocking drives
 * and cycle delays, into arena-allocated syntax nodes. A declaration is read by one template,
 * instantiated for the local and the global form, which reads the header, repeats the item parser
 * and closes with endclocking. Items lead down to directions and default skews, and both of these
 * to the skew parser. Drives are not reached from a declaration: they have their own entry, which
 * uses the cycle delay parser. Apart from one constant label, the parsers share only the
 * ParserInput.
 */
#include "kolva-parser/src/parser/behavioral_statements/clocking_block.hpp"

#include "kolva-parser/src/parser/behavioral_statements/timing_control_statements.hpp"
#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/assertion_declarations.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/expressions/numbers.hpp"
#include "kolva-parser/src/parser/expressions/primaries.hpp"
#include "kolva-parser/src/parser/general/attributes.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/source_text/system_verilog_source_text.hpp"
#include "kolva-parser/src/parser/specify_section/specify_path_declarations.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// Named as the expected thing when the number after ## cannot be read; see numbered_cycle_delay.
constexpr char kIntegralNumber[] = "an integral number";

// [ default ] in front of a local clocking block
Parsed<Metadata> optional_default(ParserInput& in) { return optional_token(in, TokenKind::Default); }

// opening clocking [ clocking_identifier ] clocking_event ; { clocking_item } endclocking
//   [ : clocking_identifier ], the local form opened by [ default ] and the global one by global
template <Parsed<Metadata> (*opening)(ParserInput&),
          ClockingDeclaration* (*make)(Arena&, Metadata, Metadata, ClockingIdentifier*, ClockingEvent*, Metadata,
                                       List<ClockingItem*>, Metadata, Tuple2<Metadata, ClockingIdentifier*>*)>
Parsed<ClockingDeclaration*> clocking_declaration_form(ParserInput& in) {
  // The local opening succeeds even when no default is there, so `clocking cb @(e);` passes this
  // line with nothing taken. The global opening must find its keyword.
  KOLVA_TRY(first, opening(in));
  KOLVA_TRY(clocking, token(in, TokenKind::Clocking));
  // A block may go unnamed: in `default clocking @(posedge clk);` the event follows the keyword at
  // once.
  KOLVA_TRY(name, opt_note<identifier_as<ClockingIdentifier>>(in));
  KOLVA_TRY(event, clocking_event_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  // Zero items are accepted, so `clocking cb @(e); endclocking` gives a node with an empty list.
  KOLVA_TRY(items, fold_repeat0_<clocking_item_parser>(in));
  KOLVA_TRY(endclocking, token(in, TokenKind::Endclocking));
  // The closing name is read apart from the opening one and has its own place in the node; either
  // may be present without the other.
  KOLVA_TRY(end_name, optional_end_label_as<ClockingIdentifier>(in, TokenKind::Colon));
  return make(in.arena, first, clocking, name, event, semicolon, items, endclocking, end_name);
}

// default default_skew ;
Parsed<ClockingItem*> default_skew_item(ParserInput& in) {
  // For `default input #1 output #2;` this takes default, the skew parser reads both halves as one
  // node, and the semicolon ends the item.
  KOLVA_TRY(default_, token(in, TokenKind::Default));
  KOLVA_TRY(skew, default_skew_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return ClockingItem::make_default(in.arena, default_, skew, semicolon);
}

// clocking_direction list_of_clocking_decl_assign ;
Parsed<ClockingItem*> direction_item(ParserInput& in) {
  // The direction, with any skews, is read once and applies to the whole list: `input #1 a, b;`
  // gives one item with one direction and two signals.
  KOLVA_TRY(direction, clocking_direction_parser(in));
  KOLVA_TRY(signals, list_of_clocking_decl_assign_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return ClockingItem::make_direction(in.arena, direction, signals, semicolon);
}

// { attribute_instance } assertion_item_declaration
Parsed<ClockingItem*> assertion_item(ParserInput& in) {
  // The repetition may be empty, so a declaration without attributes passes through here as well.
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(declaration, assertion_item_declaration_parser(in));
  return ClockingItem::make_assertion_item_declaration(in.arena, attributes, declaration);
}

// input clocking_skew [ output clocking_skew ]
Parsed<DefaultSkew*> input_default_skew(ParserInput& in) {
  KOLVA_TRY(input, token(in, TokenKind::Input));
  KOLVA_TRY(skew, clocking_skew_parser(in));
  // The tail comes back as a pair, null when no output follows. For `input #1 output #2`, _0 is
  // the output keyword and _1 the skew #2.
  KOLVA_TRY(output, opt_token_item(in, TokenKind::Output, clocking_skew_parser));
  if (output == nullptr) return DefaultSkew::make_input(in.arena, input, skew);
  return DefaultSkew::make_input_output(in.arena, input, skew, output->_0, output->_1);
}

// output clocking_skew
Parsed<DefaultSkew*> output_default_skew(ParserInput& in) {
  // Reached when the default starts with output, as in `default output #2;`, since the input form
  // fails on its first token.
  KOLVA_TRY(output, token(in, TokenKind::Output));
  KOLVA_TRY(skew, clocking_skew_parser(in));
  return DefaultSkew::make_output(in.arena, output, skew);
}

// [ clocking_skew ]
Parsed<ClockingSkew*> optional_clocking_skew(ParserInput& in) { return opt_note<clocking_skew_parser>(in); }

// input [ clocking_skew ] [ output [ clocking_skew ] ]
Parsed<ClockingDirection*> input_direction(ParserInput& in) {
  KOLVA_TRY(input, token(in, TokenKind::Input));
  KOLVA_TRY(skew, optional_clocking_skew(in));
  // The item parser after output is itself optional, so a bare output still counts as a tail. In
  // `input output #2 a;` the input has no skew and the output has #2; in `input #1 output a;` it
  // is the reverse.
  KOLVA_TRY(output, opt_token_item(in, TokenKind::Output, optional_clocking_skew));
  // The test is on the pair and not on the skew inside it: an output without a skew must still
  // give the input-output form.
  if (output == nullptr) return ClockingDirection::make_input(in.arena, input, skew);
  return ClockingDirection::make_input_output(in.arena, input, skew, output->_0, output->_1);
}

// output [ clocking_skew ]
Parsed<ClockingDirection*> output_direction(ParserInput& in) {
  KOLVA_TRY(output, token(in, TokenKind::Output));
  KOLVA_TRY(skew, optional_clocking_skew(in));
  return ClockingDirection::make_output(in.arena, output, skew);
}

// edge_identifier [ delay_control ]
Parsed<ClockingSkew*> edge_clocking_skew(ParserInput& in) {
  // The edge is required here and the delay is not: `posedge` and `posedge #1` both fit, while a
  // lone `#1` fails and is left to the delay control alternative.
  KOLVA_TRY(edge, edge_identifier_parser(in));
  KOLVA_TRY(delay, opt_note<delay_control_parser>(in));
  return ClockingSkew::make_edge(in.arena, edge, delay);
}

// ## integral_number
Parsed<CycleDelay*> numbered_cycle_delay(ParserInput& in) {
  KOLVA_TRY(pound_pound, token(in, TokenKind::PoundPound));
  // The label wraps the number parser's result, so that a failure names an integral number as what
  // was expected after ##.
  KOLVA_TRY(cycles, with_expected_label(in, integral_number_parser(in), kIntegralNumber));
  return CycleDelay::make_integral_number(in.arena, pound_pound, cycles);
}

// ## identifier
Parsed<CycleDelay*> named_cycle_delay(ParserInput& in) {
  KOLVA_TRY(pound_pound, token(in, TokenKind::PoundPound));
  // This reads a plain identifier, as in `##n`. Anything longer has to go in the parenthesized
  // form.
  KOLVA_TRY(cycles, identifier_parser(in));
  return CycleDelay::make_identifier(in.arena, pound_pound, cycles);
}

// ## ( expression )
Parsed<CycleDelay*> parenthesized_cycle_delay(ParserInput& in) {
  KOLVA_TRY(pound_pound, token(in, TokenKind::PoundPound));
  KOLVA_TRY(paren, token(in, TokenKind::Paren));
  // Inside the parentheses a whole expression is allowed, so `##(n + 1)` is read here, with both
  // parentheses kept in the node.
  KOLVA_TRY(cycles, whole_expression(in));
  KOLVA_TRY(eparen, token(in, TokenKind::EParen));
  return CycleDelay::make_expression(in.arena, pound_pound, paren, cycles, eparen);
}

}  // namespace

// clocking_declaration ::= [ default ] clocking [ clocking_identifier ] clocking_event ;
//     { clocking_item } endclocking [ : clocking_identifier ]
//   | global clocking [ clocking_identifier ] clocking_event ; endclocking [ : clocking_identifier ]
Parsed<ClockingDeclaration*> clocking_declaration_parser(ParserInput& in) {
  using D = ClockingDeclaration;
  // At `global clocking`, the local form takes no default, fails where it wants clocking, and
  // gives way to the global form, which starts again at global.
  return choice<clocking_declaration_form<optional_default, D::make_local>,
                clocking_declaration_form<token_of<TokenKind::Global>, D::make_global>>(in);
}

// clocking_item ::= default default_skew ; | clocking_direction list_of_clocking_decl_assign ;
//   | { attribute_instance } assertion_item_declaration
Parsed<ClockingItem*> clocking_item_parser(ParserInput& in) {
  // Attribute instances only in front of an assertion item declaration.
  return choice<default_skew_item, direction_item, assertion_item>(in);
}

// default_skew ::= input clocking_skew | output clocking_skew | input clocking_skew output clocking_skew
Parsed<DefaultSkew*> default_skew_parser(ParserInput& in) {
  // The input form takes its output tail when one follows; every skew is required.
  return choice<input_default_skew, output_default_skew>(in);
}

// clocking_direction ::= input [ clocking_skew ] | output [ clocking_skew ]
//   | input [ clocking_skew ] output [ clocking_skew ] | inout
Parsed<ClockingDirection*> clocking_direction_parser(ParserInput& in) {
  // The input alternative covers both input and input with output, so the two need no ordering
  // between them. The inout form is a single keyword and takes no skew.
  return choice<input_direction, output_direction,
                lift<ClockingDirection::make_inout, token_of<TokenKind::Inout>>>(in);
}

// clocking_skew ::= edge_identifier [ delay_control ] | delay_control
Parsed<ClockingSkew*> clocking_skew_parser(ParserInput& in) {
  // An edge may carry a delay, so the first alternative covers edge and edge with delay; the
  // second is for a delay alone, such as `#1`.
  return choice<edge_clocking_skew, lift<ClockingSkew::make_delay_control, delay_control_parser>>(in);
}

// list_of_clocking_decl_assign ::= clocking_decl_assign { , clocking_decl_assign }
Parsed<ListOfClockingDeclAssign*> list_of_clocking_decl_assign_parser(ParserInput& in) {
  // The first signal is required and held apart from the rest, so a list node has at least one.
  // For `a, b = top.x` first is a, and rest holds the single entry b with its expression.
  KOLVA_TRY(first, clocking_decl_assign_parser(in));
  KOLVA_TRY(rest, fold_repeat0_<comma_item<ClockingDeclAssign*, clocking_decl_assign_parser>>(in));
  return in.arena.make<ListOfClockingDeclAssign>(first, rest);
}

// clocking_decl_assign ::= signal_identifier [ = expression ]
Parsed<ClockingDeclAssign*> clocking_decl_assign_parser(ParserInput& in) {
  KOLVA_TRY(signal, identifier_as<SignalIdentifier>(in));
  // The = and its expression are one optional unit: `a` alone leaves it out, `a = top.x` stores
  // both the token and the expression.
  KOLVA_TRY(value, opt_token_item(in, TokenKind::Eq, whole_expression));
  return in.arena.make<ClockingDeclAssign>(signal, value);
}

// clocking_drive ::= clockvar_expression <= [ cycle_delay ] expression
Parsed<ClockingDrive*> clocking_drive_parser(ParserInput& in) {
  // For `cb.data[3:0] <= ##2 x;` the parts are the name cb.data, the select [3:0], the token <=,
  // the delay ##2 and the value x. The left side is read as name and select, not as an expression,
  // because <= is also the less-or-equal operator and an expression would take it in.
  KOLVA_TRY(clockvar, hierarchical_identifier_as<Clockvar>(in));
  KOLVA_TRY(select, select_parser(in));
  KOLVA_TRY(lt_eq, token(in, TokenKind::LtEq));
  // The delay has to be tried before the value, as it stands between <= and the expression; `cb.a
  // <= v` simply has none.
  KOLVA_TRY(delay, opt_note<cycle_delay_parser>(in));
  KOLVA_TRY(value, whole_expression(in));
  // The name and select are joined into their own node only now, when every part has been read, so
  // a drive that fails earlier does not build it.
  return in.arena.make<ClockingDrive>(in.arena.make<ClockvarExpression>(clockvar, select), lt_eq, delay, value);
}

// cycle_delay ::= ## integral_number | ## identifier | ## ( expression )
Parsed<CycleDelay*> cycle_delay_parser(ParserInput& in) {
  // All three forms take the ## themselves and are told apart by the token after it: a number in
  // `##3`, a name in `##n`, a parenthesis in `##(n)`.
  return choice<numbered_cycle_delay, named_cycle_delay, parenthesized_cycle_delay>(in);
}

}  // namespace kolva_parser
