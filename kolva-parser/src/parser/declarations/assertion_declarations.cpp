#include "kolva-parser/src/parser/declarations/assertion_declarations.hpp"

#include "kolva-parser/src/parser/behavioral_statements/parallel_and_sequential_blocks.hpp"
#include "kolva-parser/src/parser/behavioral_statements/procedural_blocks_and_assignments.hpp"
#include "kolva-parser/src/parser/behavioral_statements/statements.hpp"
#include "kolva-parser/src/parser/behavioral_statements/timing_control_statements.hpp"
#include "kolva-parser/src/parser/binding_power.hpp"
#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_lists.hpp"
#include "kolva-parser/src/parser/declarations/declaration_ranges.hpp"
#include "kolva-parser/src/parser/declarations/let_declarations.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/net_and_variable_types.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/expressions/primaries.hpp"
#include "kolva-parser/src/parser/expressions/subroutine_calls.hpp"
#include "kolva-parser/src/parser/general/attributes.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/instantiations/checker_instantiation.hpp"
#include "kolva-parser/src/parser/source_text/system_verilog_source_text.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/memo.hpp"
#include "kolva-parser/src/parser/source_text/constraints.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/declarations/assertion_declarations.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

template <uint8_t min>
Parsed<PropertyExpr*> property_at(ParserInput& in) {
  return property_expr_bp_parser(in, min);
}

template <uint8_t min, uint8_t sequence_only>
Parsed<SequenceExpr*> sequence_at(ParserInput& in) {
  return sequence_expr_bp_parser(in, min, sequence_only);
}

// ---- property and sequence instances --------------------------------------------------------

// What follows an actual argument in every list and default that holds one.
constexpr std::initializer_list<TokenKind> kArgumentEnds = {TokenKind::Comma, TokenKind::EParen};

// A sequence where the event expression read as an argument stopped at a sequence operator, as
// at the ## of x = a ##1 b: kept where it reads on past the event expression, where whatever
// holds the argument would fail.
[[gnu::noinline]] Parsed<SequenceActualArg*> sequence_past_event(ParserInput& in, Cursor start,
                                                                  SequenceActualArg* event) {
  KOLVA_TRY(sequence, read_further<SequenceExpr*>(in, start, sequence_at<0, 1>));
  if (sequence == nullptr) return event;
  return SequenceActualArg::make_sequence_expr(in.arena, sequence);
}

// The twin productions of the property and the sequence side: one algorithm, two sets of types.
template <class Instance, class Name, Parsed<Name*> (*name_parser)(ParserInput&), class ListOfArguments,
          class Arg, Parsed<Arg*> (*arg_parser)(ParserInput&)>
struct InstanceOf {
  using Group = Tuple3<Metadata, ListOfArguments*, Metadata>;
  using Positional = Tuple2<Metadata, Arg*>;
  using NamedItem = Tuple6<Metadata, Metadata, Identifier*, Metadata, Arg*, Metadata>;

  // , [ actual_arg ], where the comma introduces no named argument
  static Parsed<Positional> positional_item(ParserInput& in) {
    KOLVA_TRY(comma, token(in, TokenKind::Comma));
    if (in.next_of(TokenKind::Period) != nullptr) return in.fail();
    KOLVA_TRY(arg, opt_note<arg_parser>(in));
    return Positional{comma, arg};
  }

  // , . identifier ( [ actual_arg ] )
  static Parsed<NamedItem> named_item(ParserInput& in) {
    KOLVA_TRY(comma, token(in, TokenKind::Comma));
    KOLVA_TRY(period, token(in, TokenKind::Period));
    KOLVA_TRY(name, identifier_parser(in));
    KOLVA_TRY(open, token(in, TokenKind::Paren));
    KOLVA_TRY(arg, opt_note<arg_parser>(in));
    KOLVA_TRY(close, token(in, TokenKind::EParen));
    return NamedItem{comma, period, name, open, arg, close};
  }

  // . identifier ( [ actual_arg ] ) { , . identifier ( [ actual_arg ] ) }
  static Parsed<ListOfArguments*> named_form(ParserInput& in) {
    KOLVA_TRY(period, token(in, TokenKind::Period));
    KOLVA_TRY(name, identifier_parser(in));
    KOLVA_TRY(open, token(in, TokenKind::Paren));
    KOLVA_TRY(arg, opt_note<arg_parser>(in));
    KOLVA_TRY(close, token(in, TokenKind::EParen));
    KOLVA_TRY(named, fold_repeat0_<named_item>(in));
    return ListOfArguments::make_named(in.arena, period, name, open, arg, close, named);
  }

  // [ actual_arg ] { , [ actual_arg ] } { , . identifier ( [ actual_arg ] ) }
  static Parsed<ListOfArguments*> ordered_form(ParserInput& in) {
    KOLVA_TRY(first, opt_note<arg_parser>(in));
    KOLVA_TRY(positional, fold_repeat0_<positional_item>(in));
    KOLVA_TRY(named, fold_repeat0_<named_item>(in));
    return ListOfArguments::make_ordered(in.arena, first, positional, named);
  }

  static Parsed<ListOfArguments*> list_of_arguments(ParserInput& in) { return choice<named_form, ordered_form>(in); }

  // ( [ list_of_arguments ] )
  static Parsed<Group*> group(ParserInput& in) {
    KOLVA_TRY(open, token(in, TokenKind::Paren));
    KOLVA_TRY(list, opt_note<list_of_arguments>(in));
    KOLVA_TRY(close, token(in, TokenKind::EParen));
    return tuple(in.arena, open, list, close);
  }

  static Parsed<Instance*> instance(ParserInput& in) {
    KOLVA_TRY(name, name_parser(in));
    KOLVA_TRY(arguments, opt_note<group>(in));
    return in.arena.make<Instance>(name, arguments);
  }
};

using PropertyInstanceOf =
    InstanceOf<PropertyInstance, PsOrHierarchicalPropertyIdentifier, ps_or_hierarchical_property_identifier_parser,
               PropertyListOfArguments, PropertyActualArg, property_actual_arg_parser>;
using SequenceInstanceOf =
    InstanceOf<SequenceInstance, PsOrHierarchicalSequenceIdentifier, ps_or_hierarchical_sequence_identifier_parser,
               SequenceListOfArguments, SequenceActualArg, sequence_actual_arg_parser>;

// ---- cycle delay ranges and repetitions ---------------------------------------------------

// ## constant_primary
Parsed<CycleDelayRange*> delay_primary(ParserInput& in) {
  KOLVA_TRY(pound, token(in, TokenKind::PoundPound));
  KOLVA_TRY(value, constant_primary_parser(in));
  return CycleDelayRange::make_primary(in.arena, pound, value);
}

// ## [ cycle_delay_const_range_expression ]
Parsed<CycleDelayRange*> delay_range(ParserInput& in) {
  KOLVA_TRY(pound, token(in, TokenKind::PoundPound));
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(range, cycle_delay_const_range_expression_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return CycleDelayRange::make_range(in.arena, pound, open, range, close);
}

// ##[*] and ##[+], told apart by `mark`
template <TokenKind mark>
Parsed<CycleDelayRange*> delay_any(ParserInput& in) {
  KOLVA_TRY(pound, token(in, TokenKind::PoundPound));
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(symbol, token(in, mark));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  if constexpr (mark == TokenKind::Star) return CycleDelayRange::make_star(in.arena, pound, open, symbol, close);
  return CycleDelayRange::make_plus(in.arena, pound, open, symbol, close);
}

// constant_expression : constant_expression
Parsed<CycleDelayConstRangeExpression*> bounded_range(ParserInput& in) {
  KOLVA_TRY(low, constant_expression_bp_parser(in, 0));
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  KOLVA_TRY(high, constant_expression_bp_parser(in, 0));
  return CycleDelayConstRangeExpression::make_bounded(in.arena, low, colon, high);
}

// constant_expression : $
Parsed<CycleDelayConstRangeExpression*> unbounded_range(ParserInput& in) {
  KOLVA_TRY(low, constant_expression_bp_parser(in, 0));
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  KOLVA_TRY(dollar, token(in, TokenKind::Dollar));
  return CycleDelayConstRangeExpression::make_unbounded(in.arena, low, colon, dollar);
}

// [* const_or_range_expression ]
Parsed<ConsecutiveRepetition*> counted_repetition(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(star, token(in, TokenKind::Star));
  KOLVA_TRY(count, const_or_range_expression_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return ConsecutiveRepetition::make_expression(in.arena, open, star, count, close);
}

// [*] and [+], told apart by `mark`
template <TokenKind mark>
Parsed<ConsecutiveRepetition*> any_repetition(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(symbol, token(in, mark));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  if constexpr (mark == TokenKind::Star) return ConsecutiveRepetition::make_star(in.arena, open, symbol, close);
  return ConsecutiveRepetition::make_plus(in.arena, open, symbol, close);
}

// [= const_or_range_expression ] and [-> const_or_range_expression ], told apart by `mark`
template <class Repetition, TokenKind mark>
Parsed<Repetition*> marked_repetition(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(symbol, token(in, mark));
  KOLVA_TRY(count, const_or_range_expression_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return in.arena.make<Repetition>(open, symbol, count, close);
}

// ---- sequence expressions -----------------------------------------------------------------

// { cycle_delay_range sequence_expr }
Parsed<SequenceExpr::Delayed_3_item> delay_pair(ParserInput& in) {
  KOLVA_TRY(range, cycle_delay_range_parser(in));
  KOLVA_TRY(sequence, sequence_expr_bp_parser(in, 0, 1));
  return SequenceExpr::Delayed_3_item{range, sequence};
}

Parsed<SequenceExpr::Delayed_3_t> cycle_delay_sequence_repeat(ParserInput& in) { return fold_repeat0_<delay_pair>(in); }

// cycle_delay_range sequence_expr { cycle_delay_range sequence_expr }. The sequence after the
// delay runs as far as the one it begins: where that is a property operand, it stops before an
// `and` or `or` whose right side is a property (##1 b or (not c)).
template <uint8_t sequence_only>
Parsed<SequenceExpr*> leading_delay(ParserInput& in) {
  KOLVA_TRY(range, cycle_delay_range_parser(in));
  KOLVA_TRY(sequence, sequence_expr_bp_parser(in, 0, sequence_only));
  KOLVA_TRY(pairs, cycle_delay_sequence_repeat(in));
  return SequenceExpr::make_leading_delay(in.arena, range, sequence, pairs);
}

// expression_or_dist [ boolean_abbrev ]
Parsed<SequenceExpr*> expression_sequence(ParserInput& in) {
  KOLVA_TRY(expression, expression_or_dist_parser(in));
  KOLVA_TRY(abbrev, opt_note<boolean_abbrev_parser>(in));
  return SequenceExpr::make_expression(in.arena, expression, abbrev);
}

// sequence_abbrev ::= consecutive_repetition
Parsed<SequenceAbbrev*> sequence_abbrev(ParserInput& in) {
  KOLVA_TRY(repetition, consecutive_repetition_parser(in));
  return in.arena.make<SequenceAbbrev>(repetition);
}

// { , sequence_match_item }
Parsed<SequenceExpr::Paren_2_t> sequence_match_item_repeat(ParserInput& in) {
  return fold_repeat0_<comma_item<SequenceMatchItem*, sequence_match_item_parser>>(in);
}

// ( sequence_expr { , sequence_match_item } ) [ sequence_abbrev ]
Parsed<SequenceExpr*> parenthesized_sequence(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(sequence, sequence_expr_bp_parser(in, 0, 1));
  KOLVA_TRY(items, sequence_match_item_repeat(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  KOLVA_TRY(abbrev, opt_note<sequence_abbrev>(in));
  return SequenceExpr::make_paren(in.arena, open, sequence, items, close, abbrev);
}

// first_match ( sequence_expr { , sequence_match_item } )
Parsed<SequenceExpr*> first_match_sequence(ParserInput& in) {
  KOLVA_TRY(first_match, token(in, TokenKind::FirstMatch));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(sequence, sequence_expr_bp_parser(in, 0, 1));
  KOLVA_TRY(items, sequence_match_item_repeat(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return SequenceExpr::make_first_match(in.arena, first_match, open, sequence, items, close);
}

// clocking_event sequence_expr
Parsed<SequenceExpr*> clocked_sequence(ParserInput& in) {
  KOLVA_TRY(event, clocking_event_parser(in));
  KOLVA_TRY(sequence, sequence_expr_bp_parser(in, 0, 1));
  return SequenceExpr::make_clocked(in.arena, event, sequence);
}

// The operands of the sequence loop; a sequence instance is read as an expression, and the
// throughout form by the loop after its expression.
template <uint8_t sequence_only>
Parsed<SequenceExpr*> basic_sequence_primary(ParserInput& in) {
  return choice<leading_delay<sequence_only>, expression_sequence, parenthesized_sequence, first_match_sequence,
                clocked_sequence>(in);
}

// cycle_delay_range sequence_expr { cycle_delay_range sequence_expr }, after the left operand,
// whose sequence the loop itself reads on at 0, so that a chain of delays costs no stack. That
// sequence runs to the end of the one the loop reads, so the delay is the top of what the loop
// returns, and its pair list, always empty, is tried there. A ## that begins no delay range ends
// the sequence before it.
Parsed<SequenceExpr*> delayed_rest(ParserInput& in, SequenceExpr* left, Metadata, const InfixOperator<SequenceExpr>&) {
  const Parsed<CycleDelayRange*> range = cycle_delay_range_parser(in);
  if (!range) return left;
  return SequenceExpr::make_delayed(in.arena, left, *range, nullptr, SequenceExpr::Delayed_3_t{nullptr, 0});
}

void complete_delayed(SequenceExpr* delayed, SequenceExpr* right) { delayed->delayed->_2 = right; }

// throughout sequence_expr, after an operand that is an expression_or_dist alone, the only left
// side it has. It binds at every minimum, as a form that begins an operand, and its sequence,
// read on by the loop at 20, takes a further throughout: a chain nests to the right.
Parsed<SequenceExpr*> throughout_rest(ParserInput& in, SequenceExpr* left, Metadata throughout,
                                      const InfixOperator<SequenceExpr>&) {
  if (left->alt != SequenceExpr::Alt::Expression || left->expression->_1 != nullptr) return left;
  return SequenceExpr::make_throughout(in.arena, left->expression->_0, throughout, nullptr);
}

void complete_throughout(SequenceExpr* throughout, SequenceExpr* right) { throughout->throughout->_2 = right; }

using SequenceInfixMake = SequenceExpr* (*)(Arena&, SequenceExpr*, Metadata, SequenceExpr*);

// The right operand of within, intersect, and, or. A sequence read as a property operand leaves
// an `and` or `or` whose right operand is no sequence to the property (`declines`).
template <SequenceInfixMake make, uint8_t sequence_only, bool declines>
Parsed<SequenceExpr*> sequence_infix_rest(ParserInput& in, SequenceExpr* left, Metadata op,
                                          const InfixOperator<SequenceExpr>& row) {
  const Parsed<SequenceExpr*> right = sequence_expr_bp_parser(in, row.power.right, sequence_only);
  if (!right) {
    if (declines && sequence_only == 0) return left;
    return right.failure();
  }
  return make(in.arena, left, op, *right);
}

// The cycle delay binds at every minimum, and the sequence after it runs to the end: chains
// nest to the right. `and` and `or` share their powers with the property operators.
template <uint8_t sequence_only>
constexpr InfixTable<SequenceExpr, 6> kSequenceInfix{std::array<InfixOperator<SequenceExpr>, 6>{{
    {TokenKind::PoundPound, {255, 0}, delayed_rest, 0, false, true, complete_delayed},
    {TokenKind::Throughout, {255, 20}, throughout_rest, 0, false, false, complete_throughout},
    {TokenKind::Within, {17, 18}, sequence_infix_rest<SequenceExpr::make_within, sequence_only, false>},
    {TokenKind::Intersect, {15, 16}, sequence_infix_rest<SequenceExpr::make_intersect, sequence_only, false>},
    {TokenKind::And, {11, 12}, sequence_infix_rest<SequenceExpr::make_and, sequence_only, true>},
    {TokenKind::Or, {9, 10}, sequence_infix_rest<SequenceExpr::make_or, sequence_only, true>},
}}};

// The minimum and `sequence_only` as one remembered parameter.
Parsed<SequenceExpr*> sequence_expr_bp(ParserInput& in, uint8_t key) {
  const NestingGuard nesting(in);
  if (nesting.too_deep<basic_sequence_primary<1>>()) return nesting.fail();
  const uint8_t min = key >> 1;
  KOLVA_TRY(sequence, (key & 1) == 0 ? binding_power_loop(in, min, basic_sequence_primary<0>, kSequenceInfix<0>)
                                     : binding_power_loop(in, min, basic_sequence_primary<1>, kSequenceInfix<1>));
  if (in.recording() && sequence->alt == SequenceExpr::Alt::Delayed) {
    KOLVA_TRY(pairs, cycle_delay_sequence_repeat(in));
  }
  return sequence;
}

// ---- property expressions -----------------------------------------------------------------

// The implication and followed-by operators: they bind at 4, group to the right, and follow a
// sequence only.
constexpr BindingPower kImplication{4, 3};

// What a sequence operand notes where no implication or followed-by operator is taken after it:
// the four expected at the token there, or, at a minimum that refuses the one found, that one
// found and nothing expected.
[[gnu::noinline]] void note_no_implication(ParserInput& in, uint8_t min) {
  const Cursor after = in.checkpoint();
  const Parsed<TokenMatch> op = token_choice(
      in, {TokenKind::PipeMinusGt, TokenKind::PipeEqGt, TokenKind::PoundMinusPound, TokenKind::PoundEqPound});
  in.reset(after);
  if (op && min <= kImplication.left) return;
  if (op) static_cast<void>(in.fail());
  in.note_failure();
}

// sequence_expr, as a property operand: the implication or followed-by operator after it is the
// property loop's.
Parsed<PropertyExpr*> sequence_property(ParserInput& in, uint8_t min) {
  KOLVA_TRY(sequence, sequence_expr_bp_parser(in, min, 0));
  if (in.recording()) note_no_implication(in, min);
  return PropertyExpr::make_sequence(in.arena, sequence);
}

Parsed<PropertyExpr*> sequence_property_at_0(ParserInput& in) { return sequence_property(in, 0); }

// strong ( sequence_expr ) and weak ( sequence_expr ), told apart by `keyword`
template <TokenKind keyword>
Parsed<PropertyExpr*> strength_property(ParserInput& in) {
  KOLVA_TRY(strength, token(in, keyword));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(sequence, sequence_expr_bp_parser(in, 0, 1));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  if constexpr (keyword == TokenKind::Strong) return PropertyExpr::make_strong(in.arena, strength, open, sequence, close);
  return PropertyExpr::make_weak(in.arena, strength, open, sequence, close);
}

// ( property_expr )
Parsed<PropertyExpr*> parenthesized_property(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(property, property_expr_bp_parser(in, 0));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return PropertyExpr::make_paren(in.arena, open, property, close);
}

// not property_expr: binds more tightly than every infix property operator
Parsed<PropertyExpr*> not_property(ParserInput& in) {
  KOLVA_TRY(op, token(in, TokenKind::Not));
  KOLVA_TRY(property, property_expr_bp_parser(in, 14));
  return PropertyExpr::make_not(in.arena, op, property);
}

// if ( expression_or_dist ) property_expr [ else property_expr ]: the else belongs to the
// nearest if without one.
Parsed<PropertyExpr*> if_else_property(ParserInput& in) {
  KOLVA_TRY(if_, token(in, TokenKind::If));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(condition, expression_or_dist_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  KOLVA_TRY(then_property, property_expr_bp_parser(in, 2));
  KOLVA_TRY(else_property, opt_token_item(in, TokenKind::Else, property_at<2>));
  return PropertyExpr::make_if(in.arena, if_, open, condition, close, then_property, else_property);
}

// default [ : ] property_expr ;
Parsed<PropertyCaseItem*> default_case_item(ParserInput& in) {
  KOLVA_TRY(default_, token(in, TokenKind::Default));
  KOLVA_TRY(colon, optional_token(in, TokenKind::Colon));
  KOLVA_TRY(property, property_expr_bp_parser(in, 0));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return PropertyCaseItem::make_default(in.arena, default_, colon, property, semicolon);
}

// expression_or_dist { , expression_or_dist } : property_expr ;
Parsed<PropertyCaseItem*> expressions_case_item(ParserInput& in) {
  KOLVA_TRY(first, expression_or_dist_parser(in));
  KOLVA_TRY(rest, fold_repeat0_<comma_item<ExpressionOrDist*, expression_or_dist_parser>>(in));
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  KOLVA_TRY(property, property_expr_bp_parser(in, 0));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return PropertyCaseItem::make_expressions(in.arena, first, rest, colon, property, semicolon);
}

// case ( expression_or_dist ) property_case_item { property_case_item } endcase
Parsed<PropertyExpr*> case_property(ParserInput& in) {
  KOLVA_TRY(case_, token(in, TokenKind::Case));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(selector, expression_or_dist_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  KOLVA_TRY(first, property_case_item_parser(in));
  KOLVA_TRY(rest, fold_repeat0_<property_case_item_parser>(in));
  KOLVA_TRY(endcase, token(in, TokenKind::Endcase));
  return PropertyExpr::make_case(in.arena, case_, open, selector, close, first, rest, endcase);
}

// [ bracketed ], given back whole when it is incomplete
template <class T, Parsed<T*> (*bracketed)(ParserInput&)>
Parsed<Tuple3<Metadata, T*, Metadata>*> brackets(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(inside, bracketed(in));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return tuple(in.arena, open, inside, close);
}

using PlainTemporalMake = PropertyExpr* (*)(Arena&, Metadata, PropertyExpr*);
template <class T>
using IndexedTemporalMake = PropertyExpr* (*)(Arena&, Metadata, Metadata, T*, Metadata, PropertyExpr*);

// keyword [ [ bracketed ] ] property_expr: nexttime, s_nexttime (a cycle count) and always,
// s_eventually (a cycle range); the brackets decide the variant.
template <TokenKind keyword, uint8_t min, class T, Parsed<T*> (*bracketed)(ParserInput&), PlainTemporalMake plain,
          IndexedTemporalMake<T> indexed>
Parsed<PropertyExpr*> temporal_property(ParserInput& in) {
  KOLVA_TRY(word, token(in, keyword));
  KOLVA_TRY(bracket, opt_note<brackets<T, bracketed>>(in));
  KOLVA_TRY(property, property_expr_bp_parser(in, min));
  if (bracket == nullptr) return plain(in.arena, word, property);
  return indexed(in.arena, word, bracket->_0, bracket->_1, bracket->_2, property);
}

// s_always [ constant_range ] property_expr and eventually [ constant_range ] property_expr
template <TokenKind keyword, IndexedTemporalMake<ConstantRange> make>
Parsed<PropertyExpr*> ranged_property(ParserInput& in) {
  KOLVA_TRY(word, token(in, keyword));
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(range, constant_range_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  KOLVA_TRY(property, property_expr_bp_parser(in, 2));
  return make(in.arena, word, open, range, close, property);
}

using AbortMake = PropertyExpr* (*)(Arena&, Metadata, Metadata, ExpressionOrDist*, Metadata, PropertyExpr*);

// accept_on, reject_on, sync_accept_on, sync_reject_on ( expression_or_dist ) property_expr
template <TokenKind keyword, AbortMake make>
Parsed<PropertyExpr*> abort_property(ParserInput& in) {
  KOLVA_TRY(word, token(in, keyword));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(condition, expression_or_dist_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  KOLVA_TRY(property, property_expr_bp_parser(in, 2));
  return make(in.arena, word, open, condition, close, property);
}

Parsed<ConstantExpression*> whole_constant(ParserInput& in) { return constant_expression_bp_parser(in, 0); }

// clocking_event property_expr
Parsed<PropertyExpr*> clocked_property(ParserInput& in) {
  KOLVA_TRY(event, clocking_event_parser(in));
  KOLVA_TRY(property, property_expr_bp_parser(in, 0));
  return PropertyExpr::make_clocked(in.arena, event, property);
}

// The operands after the sequence form, in the production's order.
Parsed<PropertyExpr*> other_property_primary(ParserInput& in) {
  using P = PropertyExpr;
  using CycleRange = CycleDelayConstRangeExpression;
  return choice<
      strength_property<TokenKind::Strong>, strength_property<TokenKind::Weak>, parenthesized_property, not_property,
      if_else_property, case_property,
      temporal_property<TokenKind::Nexttime, 14, ConstantExpression, whole_constant, P::make_nexttime,
                        P::make_nexttime_indexed>,
      temporal_property<TokenKind::SNexttime, 14, ConstantExpression, whole_constant, P::make_s_nexttime,
                        P::make_s_nexttime_indexed>,
      temporal_property<TokenKind::Always, 2, CycleRange, cycle_delay_const_range_expression_parser, P::make_always,
                        P::make_always_ranged>,
      ranged_property<TokenKind::SAlways, P::make_s_always_ranged>,
      ranged_property<TokenKind::Eventually, P::make_eventually_ranged>,
      temporal_property<TokenKind::SEventually, 2, CycleRange, cycle_delay_const_range_expression_parser,
                        P::make_s_eventually, P::make_s_eventually_ranged>,
      abort_property<TokenKind::AcceptOn, P::make_accept_on>, abort_property<TokenKind::RejectOn, P::make_reject_on>,
      abort_property<TokenKind::SyncAcceptOn, P::make_sync_accept_on>,
      abort_property<TokenKind::SyncRejectOn, P::make_sync_reject_on>,
      lift<P::make_instance, property_instance_parser>, clocked_property>(in);
}

// A property instance whose arguments are properties, p(a |-> b), where the sequence form read
// its name alone, as a call's arguments are expressions: kept where it reads on past the (.
[[gnu::noinline]] Parsed<PropertyExpr*> instance_past_sequence(ParserInput& in, Cursor start, PropertyExpr* sequence) {
  KOLVA_TRY(instance, read_further<PropertyInstance*>(in, start, property_instance_parser));
  if (instance == nullptr) return sequence;
  return PropertyExpr::make_instance(in.arena, instance);
}

// One operand of a property expression: the sequence form first, reading the sequence at the
// property's own minimum so that it stops at the same `and` and `or`, then the other forms.
Parsed<PropertyExpr*> basic_property_expr(ParserInput& in, uint8_t min) {
  const Cursor start = in.checkpoint();
  const Arena::Mark built = in.arena.mark();
  AlternativeErrors errors;
  if (in.mode() != ParseMode::Fast || first_set<sequence_property_at_0>().has(in.current_kind())) {
    const Parsed<PropertyExpr*> sequence = sequence_property(in, min);
    if (sequence && in.current_kind() == static_cast<size_t>(TokenKind::Paren)) {
      return instance_past_sequence(in, start, *sequence);
    }
    if (sequence || sequence.is_cut()) return sequence;
    in.give_back(built);
    errors.add(in);
    in.reset(start);
  }
  const Parsed<PropertyExpr*> other = other_property_primary(in);
  if (other || other.is_cut() || !in.recording()) return other;
  errors.add(in);
  return errors.fail(in);
}

Parsed<PropertyExpr*> basic_property_expr_at_0(ParserInput& in) { return basic_property_expr(in, 0); }

using PropertyInfixMake = PropertyExpr* (*)(Arena&, PropertyExpr*, Metadata, PropertyExpr*);

// The operator between two properties, whose right operand the loop reads on.
template <PropertyInfixMake make>
Parsed<PropertyExpr*> property_infix_rest(ParserInput& in, PropertyExpr* left, Metadata op,
                                          const InfixOperator<PropertyExpr>&) {
  return make(in.arena, left, op, nullptr);
}

using ImplicationMake = PropertyExpr* (*)(Arena&, SequenceExpr*, Metadata, PropertyExpr*);

// |->, |=>, #-# or #=#, declined after an operand that is no sequence.
template <ImplicationMake make>
Parsed<PropertyExpr*> implication_rest(ParserInput& in, PropertyExpr* left, Metadata op,
                                       const InfixOperator<PropertyExpr>&) {
  if (left->alt != PropertyExpr::Alt::Sequence) return left;
  return make(in.arena, left->sequence, op, nullptr);
}

// Puts the right operand into an operation of `payload`, whose right operand is its third member.
template <auto payload>
void complete_property(PropertyExpr* combined, PropertyExpr* right) {
  (combined->*payload)->_2 = right;
}

// `and` and `or` group to the left; `iff`, the until family, `implies` and the implication and
// followed-by operators to the right. The loop reads every right operand on itself, so a chain
// of any of them costs no stack.
constexpr InfixTable<PropertyExpr, 12> kPropertyInfix{std::array<InfixOperator<PropertyExpr>, 12>{{
    {TokenKind::Or, {9, 10}, property_infix_rest<PropertyExpr::make_or>, 0, false, false,
     complete_property<&PropertyExpr::or_>},
    {TokenKind::And, {11, 12}, property_infix_rest<PropertyExpr::make_and>, 0, false, false,
     complete_property<&PropertyExpr::and_>},
    {TokenKind::Until, {6, 5}, property_infix_rest<PropertyExpr::make_until>, 0, false, false,
     complete_property<&PropertyExpr::until>},
    {TokenKind::SUntil, {6, 5}, property_infix_rest<PropertyExpr::make_s_until>, 0, false, false,
     complete_property<&PropertyExpr::s_until>},
    {TokenKind::UntilWith, {6, 5}, property_infix_rest<PropertyExpr::make_until_with>, 0, false, false,
     complete_property<&PropertyExpr::until_with>},
    {TokenKind::SUntilWith, {6, 5}, property_infix_rest<PropertyExpr::make_s_until_with>, 0, false, false,
     complete_property<&PropertyExpr::s_until_with>},
    {TokenKind::Implies, {6, 5}, property_infix_rest<PropertyExpr::make_implies>, 0, false, false,
     complete_property<&PropertyExpr::implies>},
    {TokenKind::Iff, {8, 7}, property_infix_rest<PropertyExpr::make_iff>, 0, false, false,
     complete_property<&PropertyExpr::iff>},
    {TokenKind::PipeMinusGt, kImplication, implication_rest<PropertyExpr::make_overlapping_implication>, 0, false,
     false, complete_property<&PropertyExpr::overlapping_implication>},
    {TokenKind::PipeEqGt, kImplication, implication_rest<PropertyExpr::make_non_overlapping_implication>, 0, false,
     false, complete_property<&PropertyExpr::non_overlapping_implication>},
    {TokenKind::PoundMinusPound, kImplication, implication_rest<PropertyExpr::make_overlapping_followed_by>, 0,
     false, false, complete_property<&PropertyExpr::overlapping_followed_by>},
    {TokenKind::PoundEqPound, kImplication, implication_rest<PropertyExpr::make_non_overlapping_followed_by>, 0,
     false, false, complete_property<&PropertyExpr::non_overlapping_followed_by>},
}}};

Parsed<PropertyExpr*> property_expr_bp(ParserInput& in, uint8_t min) {
  const NestingGuard nesting(in);
  if (nesting.too_deep<basic_property_expr_at_0>()) return nesting.fail();
  KOLVA_TRY(first, basic_property_expr(in, min));
  return infix_loop(in, min, first, kPropertyInfix, basic_property_expr);
}

// ---- concurrent assertion statements ----------------------------------------------------

// [ block_identifier : ] concurrent_assertion_statement
Parsed<ConcurrentAssertionItem*> labelled_concurrent_assertion(ParserInput& in) {
  KOLVA_TRY(label, optional_block_label(in));
  KOLVA_TRY(statement, concurrent_assertion_statement_parser(in));
  return ConcurrentAssertionItem::make_statement(in.arena, label, statement);
}

// keyword property ( property_spec ) body: the assert, assume and cover property statements
template <class Statement, TokenKind keyword, class Body, Parsed<Body*> (*body_parser)(ParserInput&)>
Parsed<Statement*> property_statement(ParserInput& in) {
  KOLVA_TRY(word, token(in, keyword));
  KOLVA_TRY(property, token(in, TokenKind::Property));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(spec, property_spec_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  KOLVA_TRY(body, body_parser(in));
  return in.arena.make<Statement>(word, property, open, spec, close, body);
}

// restrict property ( property_spec ) ;
Parsed<RestrictPropertyStatement*> restrict_property_statement(ParserInput& in) {
  KOLVA_TRY(restrict, token(in, TokenKind::Restrict));
  KOLVA_TRY(property, token(in, TokenKind::Property));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(spec, property_spec_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return in.arena.make<RestrictPropertyStatement>(restrict, property, open, spec, close, semicolon);
}

// disable iff ( expression_or_dist )
Parsed<PropertySpec::disable_iff_t> disable_iff_clause(ParserInput& in) {
  KOLVA_TRY(disable, token(in, TokenKind::Disable));
  KOLVA_TRY(iff, token(in, TokenKind::Iff));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(condition, expression_or_dist_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return tuple(in.arena, disable, iff, open, condition, close);
}

// cover sequence ( [ clocking_event ] [ disable iff ( expression_or_dist ) ] sequence_expr )
//   statement_or_null
Parsed<CoverSequenceStatement*> cover_sequence_statement(ParserInput& in) {
  KOLVA_TRY(cover, token(in, TokenKind::Cover));
  KOLVA_TRY(sequence, token(in, TokenKind::Sequence));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(event, opt_note<clocking_event_parser>(in));
  KOLVA_TRY(disable_iff, opt_note<disable_iff_clause>(in));
  KOLVA_TRY(body, sequence_expr_bp_parser(in, 0, 1));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  KOLVA_TRY(statement, statement_or_null_parser(in));
  return in.arena.make<CoverSequenceStatement>(cover, sequence, open, event, disable_iff, body, close, statement);
}

// ---- declarations and their ports ------------------------------------------------------

// port_item { , port_item }: a comma without a port after it is left to the caller.
template <class PortList, class PortItem, Parsed<PortItem*> (*item_parser)(ParserInput&)>
Parsed<PortList*> port_list(ParserInput& in) {
  KOLVA_TRY(first, item_parser(in));
  KOLVA_TRY(rest, fold_repeat0_<comma_item<PortItem*, item_parser>>(in));
  return in.arena.make<PortList>(first, rest);
}

// ( [ port_list ] )
template <class PortList, class PortItem, Parsed<PortItem*> (*item_parser)(ParserInput&)>
Parsed<Tuple3<Metadata, PortList*, Metadata>*> ports(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(list, opt_note<port_list<PortList, PortItem, item_parser>>(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return tuple(in.arena, open, list, close);
}

// input
Parsed<PropertyLvarPortDirection*> property_lvar_port_direction(ParserInput& in) {
  KOLVA_TRY(input, token(in, TokenKind::Input));
  return in.arena.make<PropertyLvarPortDirection>(input);
}

// input | inout | output
Parsed<SequenceLvarPortDirection*> sequence_lvar_port_direction(ParserInput& in) {
  using D = SequenceLvarPortDirection;
  static constexpr TokenAlternative<D> kDirections[] = {
      {TokenKind::Input, D::make_input}, {TokenKind::Inout, D::make_inout}, {TokenKind::Output, D::make_output}};
  return token_alternatives(in, kDirections);
}

// [ direction ], after `local`
template <class Direction, Parsed<Direction*> (*direction_parser)(ParserInput&)>
Parsed<Direction*> optional_direction(ParserInput& in) {
  return opt_note<direction_parser>(in);
}

// { attribute_instance } [ local [ direction ] ] formal_type formal_port_identifier
//   { variable_dimension } [ = actual_arg ]: the twin port items of properties and sequences
template <class PortItem, class Direction, Parsed<Direction*> (*direction_parser)(ParserInput&), class FormalType,
          Parsed<FormalType*> (*formal_type_parser)(ParserInput&), class Arg,
          Parsed<Arg*> (*arg_parser)(ParserInput&)>
Parsed<PortItem*> port_item(ParserInput& in) {
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(local, opt_token_item(in, TokenKind::Local, optional_direction<Direction, direction_parser>));
  KOLVA_TRY(formal_type, formal_type_parser(in));
  KOLVA_TRY(name, identifier_as<FormalPortIdentifier>(in));
  KOLVA_TRY(dimensions, variable_dimension_repeat0(in));
  KOLVA_TRY(default_value, opt_token_item(in, TokenKind::Eq, arg_parser));
  return in.arena.make<PortItem>(attributes, local, formal_type, name, dimensions, default_value);
}

Parsed<List<AssertionVariableDeclaration*>> assertion_variable_declaration_repeat(ParserInput& in) {
  return fold_repeat0_<assertion_variable_declaration_parser>(in);
}

}  // namespace

// concurrent_assertion_item ::= [ block_identifier : ] concurrent_assertion_statement
//   | checker_instantiation
Parsed<ConcurrentAssertionItem*> concurrent_assertion_item_parser(ParserInput& in) {
  // A label is kept only in front of a statement: the checker instantiation starts again.
  return choice<labelled_concurrent_assertion,
                lift<ConcurrentAssertionItem::make_checker_instantiation, checker_instantiation_parser>>(in);
}

// concurrent_assertion_statement ::= assert_property_statement | assume_property_statement
//   | cover_property_statement | cover_sequence_statement | restrict_property_statement
Parsed<ConcurrentAssertionStatement*> concurrent_assertion_statement_parser(ParserInput& in) {
  using C = ConcurrentAssertionStatement;
  return choice<
      lift<C::make_assert_property,
           property_statement<AssertPropertyStatement, TokenKind::Assert, ActionBlock, action_block_parser>>,
      lift<C::make_assume_property,
           property_statement<AssumePropertyStatement, TokenKind::Assume, ActionBlock, action_block_parser>>,
      lift<C::make_cover_property,
           property_statement<CoverPropertyStatement, TokenKind::Cover, StatementOrNull, statement_or_null_parser>>,
      lift<C::make_cover_sequence, cover_sequence_statement>,
      lift<C::make_restrict_property, restrict_property_statement>>(in);
}

// expect_property_statement ::= expect ( property_spec ) action_block
Parsed<ExpectPropertyStatement*> expect_property_statement_parser(ParserInput& in) {
  KOLVA_TRY(expect, token(in, TokenKind::Expect));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(spec, property_spec_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  KOLVA_TRY(actions, action_block_parser(in));
  return in.arena.make<ExpectPropertyStatement>(expect, open, spec, close, actions);
}

// assertion_item_declaration ::= property_declaration | sequence_declaration | let_declaration
Parsed<AssertionItemDeclaration*> assertion_item_declaration_parser(ParserInput& in) {
  using A = AssertionItemDeclaration;
  return choice<lift<A::make_property_declaration, property_declaration_parser>,
                lift<A::make_sequence_declaration, sequence_declaration_parser>,
                lift<A::make_let_declaration, let_declaration_parser>>(in);
}

// property_declaration ::= property property_identifier [ ( [ property_port_list ] ) ] ;
//   { assertion_variable_declaration } property_spec [ ; ] endproperty [ : property_identifier ]
Parsed<PropertyDeclaration*> property_declaration_parser(ParserInput& in) {
  KOLVA_TRY(property, token(in, TokenKind::Property));
  KOLVA_TRY(name, identifier_as<PropertyIdentifier>(in));
  KOLVA_TRY(port_group, opt_note<ports<PropertyPortList, PropertyPortItem, property_port_item_parser>>(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  KOLVA_TRY(variables, assertion_variable_declaration_repeat(in));
  KOLVA_TRY(spec, property_spec_parser(in));
  KOLVA_TRY(body_semicolon, optional_token(in, TokenKind::SColon));
  KOLVA_TRY(endproperty, token(in, TokenKind::Endproperty));
  KOLVA_TRY(label, optional_end_label_as<PropertyIdentifier>(in, TokenKind::Colon));
  return in.arena.make<PropertyDeclaration>(property, name, port_group, semicolon, variables, spec, body_semicolon,
                                            endproperty, label);
}

// sequence_declaration ::= sequence sequence_identifier [ ( [ sequence_port_list ] ) ] ;
//   { assertion_variable_declaration } sequence_expr [ ; ] endsequence [ : sequence_identifier ]
Parsed<SequenceDeclaration*> sequence_declaration_parser(ParserInput& in) {
  KOLVA_TRY(sequence, token(in, TokenKind::Sequence));
  KOLVA_TRY(name, identifier_as<SequenceIdentifier>(in));
  KOLVA_TRY(port_group, opt_note<ports<SequencePortList, SequencePortItem, sequence_port_item_parser>>(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  KOLVA_TRY(variables, assertion_variable_declaration_repeat(in));
  KOLVA_TRY(body, sequence_expr_bp_parser(in, 0, 1));
  KOLVA_TRY(body_semicolon, optional_token(in, TokenKind::SColon));
  KOLVA_TRY(endsequence, token(in, TokenKind::Endsequence));
  KOLVA_TRY(label, optional_end_label_as<SequenceIdentifier>(in, TokenKind::Colon));
  return in.arena.make<SequenceDeclaration>(sequence, name, port_group, semicolon, variables, body, body_semicolon,
                                            endsequence, label);
}

// assertion_variable_declaration ::= var_data_type list_of_variable_decl_assignments ;
Parsed<AssertionVariableDeclaration*> assertion_variable_declaration_parser(ParserInput& in) {
  KOLVA_TRY(type, var_data_type_parser(in));
  KOLVA_TRY(variables, list_of_variable_decl_assignments_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return in.arena.make<AssertionVariableDeclaration>(type, variables, semicolon);
}

// property_spec ::= [ clocking_event ] [ disable iff ( expression_or_dist ) ] property_expr
Parsed<PropertySpec*> property_spec_parser(ParserInput& in) {
  // An optional part once read is kept: the property is not tried again without it.
  KOLVA_TRY(event, opt_note<clocking_event_parser>(in));
  KOLVA_TRY(disable_iff, opt_note<disable_iff_clause>(in));
  KOLVA_TRY(property, property_expr_bp_parser(in, 0));
  return in.arena.make<PropertySpec>(event, disable_iff, property);
}

// property_port_item ::= { attribute_instance } [ local [ property_lvar_port_direction ] ]
//   property_formal_type formal_port_identifier { variable_dimension } [ = property_actual_arg ]
Parsed<PropertyPortItem*> property_port_item_parser(ParserInput& in) {
  return port_item<PropertyPortItem, PropertyLvarPortDirection, property_lvar_port_direction, PropertyFormalType,
                   property_formal_type_parser, PropertyActualArg, property_actual_arg_parser>(in);
}

// sequence_port_item ::= { attribute_instance } [ local [ sequence_lvar_port_direction ] ]
//   sequence_formal_type formal_port_identifier { variable_dimension } [ = sequence_actual_arg ]
Parsed<SequencePortItem*> sequence_port_item_parser(ParserInput& in) {
  return port_item<SequencePortItem, SequenceLvarPortDirection, sequence_lvar_port_direction, SequenceFormalType,
                   sequence_formal_type_parser, SequenceActualArg, sequence_actual_arg_parser>(in);
}

// property_formal_type ::= sequence_formal_type | property
Parsed<PropertyFormalType*> property_formal_type_parser(ParserInput& in) {
  return choice<lift<PropertyFormalType::make_property, token_of<TokenKind::Property>>,
                lift<PropertyFormalType::make_sequence_formal_type, sequence_formal_type_parser>>(in);
}

// sequence_formal_type ::= data_type_or_implicit | sequence | untyped
Parsed<SequenceFormalType*> sequence_formal_type_parser(ParserInput& in) {
  return choice<lift<SequenceFormalType::make_data_type_or_implicit, data_type_or_implicit_parser, identifier_follows>,
                lift<SequenceFormalType::make_sequence, token_of<TokenKind::Sequence>>,
                lift<SequenceFormalType::make_untyped, token_of<TokenKind::Untyped>>>(in);
}

// property_actual_arg ::= property_expr | sequence_actual_arg
Parsed<PropertyActualArg*> property_actual_arg_parser(ParserInput& in) {
  return choice<lift<PropertyActualArg::make_property_expr, property_expr_bp_parser, 0>,
                lift<PropertyActualArg::make_sequence_actual_arg, sequence_actual_arg_parser>>(in);
}

// sequence_actual_arg ::= event_expression | sequence_expr | $
Parsed<SequenceActualArg*> sequence_actual_arg_parser(ParserInput& in) {
  // An event expression wherever one begins: it takes `or` and `,`. Where it stops at a sequence
  // operator (the ## of a ##1 b), the sequence is read instead.
  const Cursor start = in.checkpoint();
  KOLVA_TRY(arg, (choice<lift<SequenceActualArg::make_event_expression, event_expression_parser>,
                         lift<SequenceActualArg::make_sequence_expr, sequence_expr_bp_parser, 0, 1>,
                         lift<SequenceActualArg::make_dollar, token_of<TokenKind::Dollar>>>(in)));
  if (arg->alt != SequenceActualArg::Alt::EventExpression || is_one_of(in.current_kind(), kArgumentEnds)) return arg;
  return sequence_past_event(in, start, arg);
}

// property_instance ::= ps_or_hierarchical_property_identifier [ ( [ property_list_of_arguments ] ) ]
Parsed<PropertyInstance*> property_instance_parser(ParserInput& in) { return PropertyInstanceOf::instance(in); }

// sequence_instance ::= ps_or_hierarchical_sequence_identifier [ ( [ sequence_list_of_arguments ] ) ]
Parsed<SequenceInstance*> sequence_instance_parser(ParserInput& in) { return SequenceInstanceOf::instance(in); }

// property_list_of_arguments ::= [ property_actual_arg ] { , [ property_actual_arg ] }
//     { , . identifier ( [ property_actual_arg ] ) }
//   | . identifier ( [ property_actual_arg ] ) { , . identifier ( [ property_actual_arg ] ) }
Parsed<PropertyListOfArguments*> property_list_of_arguments_parser(ParserInput& in) {
  return PropertyInstanceOf::list_of_arguments(in);
}

// sequence_list_of_arguments ::= [ sequence_actual_arg ] { , [ sequence_actual_arg ] }
//     { , . identifier ( [ sequence_actual_arg ] ) }
//   | . identifier ( [ sequence_actual_arg ] ) { , . identifier ( [ sequence_actual_arg ] ) }
Parsed<SequenceListOfArguments*> sequence_list_of_arguments_parser(ParserInput& in) {
  return SequenceInstanceOf::list_of_arguments(in);
}

// sequence_method_call ::= sequence_instance . method_identifier
Parsed<SequenceMethodCall*> sequence_method_call_parser(ParserInput& in) {
  KOLVA_TRY(instance, sequence_instance_parser(in));
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(method, identifier_as<MethodIdentifier>(in));
  return in.arena.make<SequenceMethodCall>(instance, period, method);
}

// property_expr ::= sequence_expr | strong ( sequence_expr ) | weak ( sequence_expr )
//   | ( property_expr ) | not property_expr | property_expr or property_expr | ...
//   | property_instance | clocking_event property_expr
// Remembered: a property is read again at one position by parentheses and by the arguments of
// instances.
Parsed<PropertyExpr*> property_expr_bp_parser(ParserInput& in, uint8_t min_binding_power) {
  return remembered<property_expr_bp>(in, min_binding_power);
}

// sequence_expr ::= cycle_delay_range sequence_expr { cycle_delay_range sequence_expr }
//   | sequence_expr cycle_delay_range sequence_expr { cycle_delay_range sequence_expr }
//   | expression_or_dist [ boolean_abbrev ] | ... | clocking_event sequence_expr
// Remembered: every property operand is read as a sequence first, and a parenthesised group as
// an expression before it is read as a sequence.
Parsed<SequenceExpr*> sequence_expr_bp_parser(ParserInput& in, uint8_t min_binding_power, uint8_t sequence_only) {
  return remembered<sequence_expr_bp>(in, static_cast<uint8_t>(min_binding_power << 1 | (sequence_only & 1)));
}

// property_case_item ::= expression_or_dist { , expression_or_dist } : property_expr ;
//   | default [ : ] property_expr ;
Parsed<PropertyCaseItem*> property_case_item_parser(ParserInput& in) {
  return choice<default_case_item, expressions_case_item>(in);
}

// cycle_delay_range ::= ## constant_primary | ## [ cycle_delay_const_range_expression ]
//   | ##[*] | ##[+]
Parsed<CycleDelayRange*> cycle_delay_range_parser(ParserInput& in) {
  return choice<delay_primary, delay_range, delay_any<TokenKind::Star>, delay_any<TokenKind::Plus>>(in);
}

// cycle_delay_const_range_expression ::= constant_expression : constant_expression
//   | constant_expression : $
Parsed<CycleDelayConstRangeExpression*> cycle_delay_const_range_expression_parser(ParserInput& in) {
  return choice<bounded_range, unbounded_range>(in);
}

// const_or_range_expression ::= constant_expression | cycle_delay_const_range_expression
Parsed<ConstOrRangeExpression*> const_or_range_expression_parser(ParserInput& in) {
  // A count followed by : is always a range.
  return choice<lift<ConstOrRangeExpression::make_cycle_delay_const_range_expression,
                     cycle_delay_const_range_expression_parser>,
                lift<ConstOrRangeExpression::make_constant_expression, constant_expression_bp_parser, 0>>(in);
}

// consecutive_repetition ::= [* const_or_range_expression ] | [*] | [+]
Parsed<ConsecutiveRepetition*> consecutive_repetition_parser(ParserInput& in) {
  return choice<counted_repetition, any_repetition<TokenKind::Star>, any_repetition<TokenKind::Plus>>(in);
}

// non_consecutive_repetition ::= [= const_or_range_expression ]
Parsed<NonconsecutiveRepetition*> nonconsecutive_repetition_parser(ParserInput& in) {
  return marked_repetition<NonconsecutiveRepetition, TokenKind::Eq>(in);
}

// goto_repetition ::= [-> const_or_range_expression ]
Parsed<GotoRepetition*> goto_repetition_parser(ParserInput& in) {
  return marked_repetition<GotoRepetition, TokenKind::MinusGt>(in);
}

// boolean_abbrev ::= consecutive_repetition | non_consecutive_repetition | goto_repetition
Parsed<BooleanAbbrev*> boolean_abbrev_parser(ParserInput& in) {
  return choice<lift<BooleanAbbrev::make_consecutive_repetition, consecutive_repetition_parser>,
                lift<BooleanAbbrev::make_nonconsecutive_repetition, nonconsecutive_repetition_parser>,
                lift<BooleanAbbrev::make_goto_repetition, goto_repetition_parser>>(in);
}

// sequence_match_item ::= operator_assignment | inc_or_dec_expression | subroutine_call
Parsed<SequenceMatchItem*> sequence_match_item_parser(ParserInput& in) {
  // x++ is no operator assignment, and a lone name is a call without arguments.
  using M = SequenceMatchItem;
  return choice<lift<M::make_operator_assignment, operator_assignment_parser>,
                lift<M::make_inc_or_dec_expression, inc_or_dec_expression_parser>,
                lift<M::make_subroutine_call, subroutine_call_parser>>(in);
}

}  // namespace kolva_parser
