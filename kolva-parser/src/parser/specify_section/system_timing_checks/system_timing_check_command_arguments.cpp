/*
 * Reads the delayed signals and the notifier that can end a timing check. Both delayed signals go
 * through one template, which reads a name and then decides by the optional bracket which form of
 * node to build.
 */
#include "kolva-parser/src/parser/specify_section/system_timing_checks/system_timing_check_command_arguments.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/specify_section/system_timing_checks/system_timing_check_command_arguments.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

using Bracketed = Tuple3<Metadata, ConstantMintypmaxExpression*, Metadata>;

// [ constant_mintypmax_expression ]
Parsed<Bracketed*> bracketed_mintypmax(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(expression, constant_mintypmax_expression_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return tuple(in.arena, open, expression, close);
}

// terminal_identifier [ [ constant_mintypmax_expression ] ], of either delayed signal
template <class Delayed>
Parsed<Delayed*> delayed_terminal(ParserInput& in) {
  KOLVA_TRY(terminal, identifier_as<TerminalIdentifier>(in));
  // A bracket that is given up leaves null, so clk[1 without its closing bracket still yields the
  // plain terminal clk. The [ stays unread, and the surrounding check, which wants a comma or ),
  // fails on it.
  KOLVA_TRY(bracketed, opt_note<bracketed_mintypmax>(in));
  if (bracketed == nullptr) return Delayed::make_terminal_identifier(in.arena, terminal);
  // The tuple only carries the three parts here; the node takes them singly.
  return Delayed::make_bracketed(in.arena, terminal, bracketed->_0, bracketed->_1, bracketed->_2);
}

}  // namespace

// delayed_reference ::= terminal_identifier | terminal_identifier [ constant_mintypmax_expression ]
Parsed<DelayedReference*> delayed_reference_parser(ParserInput& in) { return delayed_terminal<DelayedReference>(in); }

// delayed_data ::= terminal_identifier | terminal_identifier [ constant_mintypmax_expression ]
Parsed<DelayedData*> delayed_data_parser(ParserInput& in) { return delayed_terminal<DelayedData>(in); }

// notifier ::= variable_identifier
Parsed<Notifier*> notifier_parser(ParserInput& in) {
  return wrapped<Notifier, identifier_as<VariableIdentifier>>(in);
}

}  // namespace kolva_parser
