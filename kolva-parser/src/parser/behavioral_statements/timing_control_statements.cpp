#include "kolva-parser/src/parser/behavioral_statements/timing_control_statements.hpp"

#include <vector>

#include "kolva-parser/src/parser/behavioral_statements/clocking_block.hpp"
#include "kolva-parser/src/parser/behavioral_statements/parallel_and_sequential_blocks.hpp"
#include "kolva-parser/src/parser/behavioral_statements/statements.hpp"
#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/assertion_declarations.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/delays.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/expressions/primaries.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/memo.hpp"
#include "kolva-parser/src/parser/specify_section/specify_path_declarations.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"

#include "kolva-parser/src/parser/behavioral_statements/timing_control_statements.fast.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

Parsed<EventExpression*> event_expression(ParserInput& in, uint8_t of_clocking_event);

// # delay_value
Parsed<DelayControl*> delay_value_control(ParserInput& in) {
  KOLVA_TRY(pound, token(in, TokenKind::Pound));
  KOLVA_TRY(delay, delay_value_parser(in));
  return DelayControl::make_delay_value(in.arena, pound, delay);
}

// # ( mintypmax_expression )
Parsed<DelayControl*> mintypmax_delay_control(ParserInput& in) {
  KOLVA_TRY(pound, token(in, TokenKind::Pound));
  KOLVA_TRY(paren, token(in, TokenKind::Paren));
  KOLVA_TRY(delay, mintypmax_expression_parser(in));
  KOLVA_TRY(eparen, token(in, TokenKind::EParen));
  return DelayControl::make_mintypmax(in.arena, pound, paren, delay, eparen);
}

// @ ( * )
Parsed<EventControl*> at_paren_star(ParserInput& in) {
  KOLVA_TRY(at, token(in, TokenKind::At));
  KOLVA_TRY(paren, token(in, TokenKind::Paren));
  KOLVA_TRY(star, token(in, TokenKind::Star));
  KOLVA_TRY(eparen, token(in, TokenKind::EParen));
  return EventControl::make_at_paren_star(in.arena, at, paren, star, eparen);
}

// @ *
Parsed<EventControl*> at_star(ParserInput& in) {
  KOLVA_TRY(at, token(in, TokenKind::At));
  KOLVA_TRY(star, token(in, TokenKind::Star));
  return EventControl::make_at_star(in.arena, at, star);
}

// repeat ( expression ) event_control
Parsed<DelayOrEventControl*> repeated_event_control(ParserInput& in) {
  KOLVA_TRY(repeat, token(in, TokenKind::Repeat));
  KOLVA_TRY(paren, token(in, TokenKind::Paren));
  KOLVA_TRY(count, whole_expression(in));
  KOLVA_TRY(eparen, token(in, TokenKind::EParen));
  KOLVA_TRY(event, event_control_parser(in));
  return DelayOrEventControl::make_repeat(in.arena, repeat, paren, count, eparen, event);
}

// @ ps_identifier
Parsed<ClockingEvent*> named_clocking_event(ParserInput& in) {
  KOLVA_TRY(at, token(in, TokenKind::At));
  KOLVA_TRY(name, ps_identifier_parser(in));
  // A name that goes on with . or [ is a hierarchical one: @vif.cb, @a[0].b.
  if (in.next_of({TokenKind::Period, TokenKind::Bracket}) != nullptr) return in.fail();
  return ClockingEvent::make_ps_identifier(in.arena, at, name);
}

// @ hierarchical_identifier
Parsed<ClockingEvent*> hierarchical_clocking_event(ParserInput& in) {
  KOLVA_TRY(at, token(in, TokenKind::At));
  KOLVA_TRY(name, hierarchical_identifier_parser(in));
  return ClockingEvent::make_hierarchical_identifier(in.arena, at, name);
}

// @ ( event_expression )
Parsed<ClockingEvent*> parenthesized_clocking_event(ParserInput& in) {
  KOLVA_TRY(at, token(in, TokenKind::At));
  KOLVA_TRY(paren, token(in, TokenKind::Paren));
  KOLVA_TRY(event, event_expression(in, 1));
  KOLVA_TRY(eparen, token(in, TokenKind::EParen));
  return ClockingEvent::make_event_expression(in.arena, at, paren, event, eparen);
}

// ( event_expression )
Parsed<EventExpression*> parenthesized_event_expression(ParserInput& in) {
  KOLVA_TRY(paren, token(in, TokenKind::Paren));
  KOLVA_TRY(event, event_expression_parser(in));
  KOLVA_TRY(eparen, token(in, TokenKind::EParen));
  return EventExpression::make_parenthesized(in.arena, paren, event, eparen);
}

// [ iff expression ]
Parsed<EventExpression::Expression_2_t> optional_iff_guard(ParserInput& in) {
  return opt_token_item(in, TokenKind::Iff, whole_expression);
}

// [ edge_identifier ] expression [ iff expression ]
Parsed<EventExpression*> expression_event_operand(ParserInput& in) {
  KOLVA_TRY(edge, opt_note<edge_identifier_parser>(in));
  KOLVA_TRY(expression, whole_expression(in));
  KOLVA_TRY(guard, optional_iff_guard(in));
  return EventExpression::make_expression(in.arena, edge, expression, guard);
}

// sequence_instance [ iff expression ]
Parsed<EventExpression*> sequence_event_operand(ParserInput& in) {
  KOLVA_TRY(sequence, sequence_instance_parser(in));
  KOLVA_TRY(guard, optional_iff_guard(in));
  return EventExpression::make_sequence_instance(in.arena, sequence, guard);
}

Parsed<EventExpression*> event_expression_primary(ParserInput& in) {
  // The parenthesised form first: an operand that begins with ( is an event expression in
  // parentheses whenever one and its ) follow. A sequence is reached only where no expression
  // begins: a named sequence, called or not, reads as an expression.
  return choice<parenthesized_event_expression, expression_event_operand, sequence_event_operand>(in);
}

// An operand of the event expression of a clocking event, as in @((a+b) == d), is an expression
// where a parenthesised event expression is followed by more than the list or the clocking
// event can take: there the list, and the clocking event with it, would fail; nowhere else, as
// a list in parentheses or an argument of a sequence has another reading to fall back on.
Parsed<EventExpression*> event_operand(ParserInput& in, uint8_t of_clocking_event) {
  const Cursor at = in.checkpoint();
  KOLVA_TRY(operand, event_expression_primary(in));
  if (of_clocking_event == 0 || operand->alt != EventExpression::Alt::Parenthesized ||
      in.next_of({TokenKind::Or, TokenKind::Comma, TokenKind::EParen}) != nullptr) {
    return operand;
  }
  KOLVA_TRY(whole, read_further<EventExpression*>(in, at, expression_event_operand));
  return whole != nullptr ? whole : operand;
}

// One operand of an event expression; remembered, as each of the three forms of a list reads
// its first operand again.
Parsed<EventExpression*> event_operand_parser(ParserInput& in, uint8_t of_clocking_event) {
  return remembered<event_operand>(in, of_clocking_event);
}

Parsed<EventExpression*> event_expression_primary_parser(ParserInput& in) { return event_operand_parser(in, 0); }

// The operand at `at` read once more, as one more form of the list would: only a recording
// parse can tell, by what the reading notes.
Parsed<bool> reread_operand(ParserInput& in, Cursor at, uint8_t of_clocking_event) {
  return record_reading_from(in, at, event_operand_parser, of_clocking_event);
}

// What separates two operands of a list, and the operand before it.
struct EventJoint {
  EventExpression* left;
  Metadata separator;
  bool is_or;
};

// The operands folded to the right: a or b, c is a or (b, c).
EventExpression* fold_event_list(ParserInput& in, const std::vector<EventJoint>& joints, EventExpression* last) {
  EventExpression* rest = last;
  for (auto joint = joints.rbegin(); joint != joints.rend(); ++joint) {
    rest = joint->is_or ? EventExpression::make_or(in.arena, joint->left, joint->separator, rest)
                        : EventExpression::make_comma(in.arena, joint->left, joint->separator, rest);
  }
  return rest;
}

// The failure of the three forms of a list whose first operand, at `at`, fails: each reads it.
Failure every_form_fails(ParserInput& in, Cursor at, uint8_t of_clocking_event) {
  AlternativeErrors errors;
  errors.add(in);
  for (int form = 0; form < 2; ++form) {
    KOLVA_TRY(reread, reread_operand(in, at, of_clocking_event));
    errors.add(in);
  }
  return errors.fail(in);
}

// A separator of kind `separator` and the operand after it, with where that operand begins.
struct SeparatedOperand {
  Metadata separator;
  Cursor at;
  EventExpression* operand;
};

Parsed<SeparatedOperand> separated_operand(ParserInput& in, TokenKind separator, uint8_t of_clocking_event) {
  KOLVA_TRY(taken, token(in, separator));
  const Cursor at = in.checkpoint();
  KOLVA_TRY(operand, event_operand_parser(in, of_clocking_event));
  return SeparatedOperand{taken, at, operand};
}

// The list after its first operand, `operand` at `at`. Out of line, so that the frame around the
// first operand, which nests as deeply as the input does, holds none of the loop.
[[gnu::noinline]] Parsed<EventExpression*> event_list_after(ParserInput& in, Cursor at, EventExpression* operand,
                                                           uint8_t of_clocking_event) {
  std::vector<EventJoint> joints;
  for (;;) {
    const bool is_or = in.next_of(TokenKind::Or) != nullptr;
    if (!is_or) {
      KOLVA_TRY(or_form, reread_operand(in, at, of_clocking_event));
      if (in.next_of(TokenKind::Comma) == nullptr) {
        KOLVA_TRY(comma_form, reread_operand(in, at, of_clocking_event));
        return fold_event_list(in, joints, operand);
      }
    }
    const TokenKind separator = is_or ? TokenKind::Or : TokenKind::Comma;
    const Cursor before_separator = in.checkpoint();
    KOLVA_TRY(next, opt_unnoted<SeparatedOperand>(in, [separator, of_clocking_event](ParserInput& input) {
      return separated_operand(input, separator, of_clocking_event);
    }));
    if (next.operand == nullptr) {
      // No operand after the separator: that rest fails in its three forms, and the list ends
      // before the separator, its last operand read again by the forms left to try.
      for (int form = 0; form < 2; ++form) {
        KOLVA_TRY(rest_form,
                  record_reading_from(in, before_separator, separated_operand, separator, of_clocking_event));
      }
      for (int form = is_or ? 0 : 1; form < 2; ++form) {
        KOLVA_TRY(form_left, reread_operand(in, at, of_clocking_event));
      }
      return fold_event_list(in, joints, operand);
    }
    joints.push_back({operand, next.separator, is_or});
    operand = next.operand;
    at = next.at;
  }
}

// The list of a clocking event (`of_clocking_event` 1) or any other.
Parsed<EventExpression*> event_expression(ParserInput& in, uint8_t of_clocking_event) {
  const NestingGuard nesting(in);
  if (nesting.too_deep<event_expression_primary_parser>()) return nesting.fail();
  // The three forms (operand or rest, operand , rest, operand alone) read as a loop over the
  // operands, so that a long list does not recurse; the rest is a list again, and the list is
  // folded to the right at the end. Each operand is read as often as the forms would read it.
  const Cursor at = in.checkpoint();
  const Parsed<EventExpression*> first = event_operand_parser(in, of_clocking_event);
  if (first) return event_list_after(in, at, *first, of_clocking_event);
  if (first.is_cut()) return first.failure();
  return every_form_fails(in, at, of_clocking_event);
}

// -> hierarchical_event_identifier nonrange_select ;
Parsed<EventTrigger*> blocking_event_trigger(ParserInput& in) {
  KOLVA_TRY(arrow, token(in, TokenKind::MinusGt));
  KOLVA_TRY(event, hierarchical_identifier_as<HierarchicalEventIdentifier>(in));
  KOLVA_TRY(select, nonrange_select_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return EventTrigger::make_blocking(in.arena, arrow, event, select, semicolon);
}

// ->> [ delay_or_event_control ] hierarchical_event_identifier nonrange_select ;
Parsed<EventTrigger*> nonblocking_event_trigger(ParserInput& in) {
  KOLVA_TRY(arrow, token(in, TokenKind::MinusGtGt));
  KOLVA_TRY(control, opt_note<delay_or_event_control_parser>(in));
  KOLVA_TRY(event, hierarchical_identifier_as<HierarchicalEventIdentifier>(in));
  KOLVA_TRY(select, nonrange_select_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return EventTrigger::make_nonblocking(in.arena, arrow, control, event, select, semicolon);
}

// return [ expression ] ;
Parsed<JumpStatement*> return_statement(ParserInput& in) {
  KOLVA_TRY(return_, token(in, TokenKind::Return));
  KOLVA_TRY(value, opt_note<whole_expression>(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return JumpStatement::make_return(in.arena, return_, value, semicolon);
}

// break ;
Parsed<JumpStatement*> break_statement(ParserInput& in) {
  KOLVA_TRY(break_, token(in, TokenKind::Break));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return JumpStatement::make_break(in.arena, break_, semicolon);
}

// continue ;
Parsed<JumpStatement*> continue_statement(ParserInput& in) {
  KOLVA_TRY(continue_, token(in, TokenKind::Continue));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return JumpStatement::make_continue(in.arena, continue_, semicolon);
}

// wait fork ;
Parsed<WaitStatement*> wait_fork(ParserInput& in) {
  KOLVA_TRY(wait, token(in, TokenKind::Wait));
  KOLVA_TRY(fork, token(in, TokenKind::Fork));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return WaitStatement::make_fork(in.arena, wait, fork, semicolon);
}

// wait ( expression ) statement_or_null
Parsed<WaitStatement*> wait_condition(ParserInput& in) {
  KOLVA_TRY(wait, token(in, TokenKind::Wait));
  KOLVA_TRY(paren, token(in, TokenKind::Paren));
  KOLVA_TRY(condition, whole_expression(in));
  KOLVA_TRY(eparen, token(in, TokenKind::EParen));
  KOLVA_TRY(statement, statement_or_null_parser(in));
  return WaitStatement::make_wait(in.arena, wait, paren, condition, eparen, statement);
}

// wait_order ( hierarchical_identifier { , hierarchical_identifier } ) action_block
Parsed<WaitStatement*> wait_order(ParserInput& in) {
  KOLVA_TRY(wait_order_, token(in, TokenKind::WaitOrder));
  KOLVA_TRY(paren, token(in, TokenKind::Paren));
  KOLVA_TRY(first, hierarchical_identifier_parser(in));
  KOLVA_TRY(rest, fold_repeat0_<comma_item<HierarchicalIdentifier*, hierarchical_identifier_parser>>(in));
  KOLVA_TRY(eparen, token(in, TokenKind::EParen));
  KOLVA_TRY(action, action_block_parser(in));
  return WaitStatement::make_order(in.arena, wait_order_, paren, first, rest, eparen, action);
}

// disable hierarchical_task_identifier ; | disable hierarchical_block_identifier ;
template <class Name, DisableStatement* (*make)(Arena&, Metadata, Name*, Metadata)>
Parsed<DisableStatement*> disable_named(ParserInput& in) {
  KOLVA_TRY(disable, token(in, TokenKind::Disable));
  KOLVA_TRY(name, hierarchical_identifier_as<Name>(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return make(in.arena, disable, name, semicolon);
}

// disable fork ;
Parsed<DisableStatement*> disable_fork(ParserInput& in) {
  KOLVA_TRY(disable, token(in, TokenKind::Disable));
  KOLVA_TRY(fork, token(in, TokenKind::Fork));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return DisableStatement::make_fork(in.arena, disable, fork, semicolon);
}

}  // namespace

// procedural_timing_control_statement ::= procedural_timing_control statement_or_null
Parsed<ProceduralTimingControlStatement*> procedural_timing_control_statement_parser(ParserInput& in) {
  KOLVA_TRY(control, procedural_timing_control_parser(in));
  KOLVA_TRY(statement, statement_or_null_parser(in));
  return in.arena.make<ProceduralTimingControlStatement>(control, statement);
}

// procedural_timing_control ::= delay_control | event_control | cycle_delay
Parsed<ProceduralTimingControl*> procedural_timing_control_parser(ParserInput& in) {
  using P = ProceduralTimingControl;
  return choice<lift<P::make_delay_control, delay_control_parser>, lift<P::make_event_control, event_control_parser>,
                lift<P::make_cycle_delay, cycle_delay_parser>>(in);
}

// delay_control ::= # delay_value | # ( mintypmax_expression )
Parsed<DelayControl*> delay_control_parser(ParserInput& in) {
  // No delay value begins with (, so #( always reaches the second form.
  return choice<delay_value_control, mintypmax_delay_control>(in);
}

// event_control ::= clocking_event | @ * | @ ( * )
Parsed<EventControl*> event_control_parser(ParserInput& in) {
  constexpr auto clocking_event = lift<EventControl::make_clocking_event, clocking_event_parser>;
  return shortcut<clocking_event_at, clocking_event, choice<at_paren_star, at_star, clocking_event>>(in);
}

// delay_or_event_control ::= delay_control | event_control | repeat ( expression ) event_control
Parsed<DelayOrEventControl*> delay_or_event_control_parser(ParserInput& in) {
  using D = DelayOrEventControl;
  return choice<repeated_event_control, lift<D::make_delay_control, delay_control_parser>,
                lift<D::make_event_control, event_control_parser>>(in);
}

// clocking_event ::= @ ps_identifier | @ hierarchical_identifier | @ ( event_expression )
Parsed<ClockingEvent*> clocking_event_parser(ParserInput& in) {
  return shortcut<parenthesized_clocking_event_at, parenthesized_clocking_event,
                  choice<named_clocking_event, hierarchical_clocking_event, parenthesized_clocking_event>>(in);
}

// event_expression ::= [ edge_identifier ] expression [ iff expression ]
//   | sequence_instance [ iff expression ] | event_expression or event_expression
//   | event_expression , event_expression | ( event_expression )
Parsed<EventExpression*> event_expression_parser(ParserInput& in) { return event_expression(in, 0); }

// jump_statement ::= return [ expression ] ; | break ; | continue ;
Parsed<JumpStatement*> jump_statement_parser(ParserInput& in) {
  return choice<return_statement, break_statement, continue_statement>(in);
}

// wait_statement ::= wait ( expression ) statement_or_null | wait fork ;
//   | wait_order ( hierarchical_identifier { , hierarchical_identifier } ) action_block
Parsed<WaitStatement*> wait_statement_parser(ParserInput& in) {
  return choice<wait_fork, wait_condition, wait_order>(in);
}

// event_trigger ::= -> hierarchical_event_identifier nonrange_select ;
//   | ->> [ delay_or_event_control ] hierarchical_event_identifier nonrange_select ;
Parsed<EventTrigger*> event_trigger_parser(ParserInput& in) {
  // The name's path is greedy: member selects go into it, and the select keeps the bit selects
  // after its last name.
  return choice<blocking_event_trigger, nonblocking_event_trigger>(in);
}

// disable_statement ::= disable hierarchical_task_identifier ; | disable hierarchical_block_identifier ;
//   | disable fork ;
Parsed<DisableStatement*> disable_statement_parser(ParserInput& in) {
  return choice<disable_named<HierarchicalTaskIdentifier, DisableStatement::make_task>,
                disable_named<HierarchicalBlockIdentifier, DisableStatement::make_block>, disable_fork>(in);
}

}  // namespace kolva_parser
