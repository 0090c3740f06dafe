#include "kolva-parser/src/parser/declarations/covergroup_declarations.hpp"

#include <array>
#include <optional>
#include <utility>

#include "kolva-parser/src/parser/behavioral_statements/timing_control_statements.hpp"
#include "kolva-parser/src/parser/binding_power.hpp"
#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/net_and_variable_types.hpp"
#include "kolva-parser/src/parser/declarations/function_declarations.hpp"
#include "kolva-parser/src/parser/declarations/task_declarations.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/general/attributes.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/source_text/system_verilog_source_text.hpp"
#include "kolva-parser/src/parser/utils.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// ---- covergroup declarations and coverage options

// ( [ tf_port_list ] )
Parsed<CovergroupDeclaration::Plain_2_t> covergroup_ports(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(ports, opt_note<tf_port_list_parser>(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return tuple(in.arena, open, ports, close);
}

// { coverage_spec_or_option }
Parsed<List<CoverageSpecOrOption*>> coverage_spec_or_option_repeat(ParserInput& in) {
  return fold_repeat0_<coverage_spec_or_option_parser>(in);
}

// covergroup covergroup_identifier [ ( [ tf_port_list ] ) ] [ coverage_event ] ;
//   { coverage_spec_or_option } endgroup [ : covergroup_identifier ]
Parsed<CovergroupDeclaration*> plain_covergroup(ParserInput& in) {
  KOLVA_TRY(covergroup, token(in, TokenKind::Covergroup));
  KOLVA_TRY(name, identifier_as<CovergroupIdentifier>(in));
  KOLVA_TRY(ports, opt_note<covergroup_ports>(in));
  KOLVA_TRY(event, opt_note<coverage_event_parser>(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  KOLVA_TRY(items, coverage_spec_or_option_repeat(in));
  KOLVA_TRY(endgroup, token(in, TokenKind::Endgroup));
  KOLVA_TRY(label, optional_end_label_as<CovergroupIdentifier>(in, TokenKind::Colon));
  return CovergroupDeclaration::make_plain(in.arena, covergroup, name, ports, event, semicolon, items, endgroup,
                                           label);
}

// covergroup extends covergroup_identifier ; { coverage_spec_or_option } endgroup
//   [ : covergroup_identifier ]
Parsed<CovergroupDeclaration*> extends_covergroup(ParserInput& in) {
  KOLVA_TRY(covergroup, token(in, TokenKind::Covergroup));
  KOLVA_TRY(extends, token(in, TokenKind::Extends));
  KOLVA_TRY(name, identifier_as<CovergroupIdentifier>(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  KOLVA_TRY(items, coverage_spec_or_option_repeat(in));
  KOLVA_TRY(endgroup, token(in, TokenKind::Endgroup));
  KOLVA_TRY(label, optional_end_label_as<CovergroupIdentifier>(in, TokenKind::Colon));
  return CovergroupDeclaration::make_extends(in.arena, covergroup, extends, name, semicolon, items, endgroup, label);
}

// { attribute_instance } coverage_spec
Parsed<CoverageSpecOrOption*> attributed_coverage_spec(ParserInput& in) {
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(spec, coverage_spec_parser(in));
  return CoverageSpecOrOption::make_coverage_spec(in.arena, attributes, spec);
}

// { attribute_instance } coverage_option ;
Parsed<CoverageSpecOrOption*> attributed_coverage_option(ParserInput& in) {
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(option, coverage_option_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return CoverageSpecOrOption::make_coverage_option(in.arena, attributes, option, semicolon);
}

// keyword . member_identifier = value, the two forms of coverage_option
template <TokenKind keyword, class Value, Parsed<Value> (*value_parser)(ParserInput&),
          CoverageOption* (*make)(Arena&, Metadata, Metadata, MemberIdentifier*, Metadata, Value)>
Parsed<CoverageOption*> coverage_option_form(ParserInput& in) {
  KOLVA_TRY(word, token(in, keyword));
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(member, identifier_as<MemberIdentifier>(in));
  KOLVA_TRY(eq, token(in, TokenKind::Eq));
  KOLVA_TRY(value, value_parser(in));
  return make(in.arena, word, period, member, eq, value);
}

// ---- coverage events

// with function sample ( [ tf_port_list ] )
Parsed<CoverageEvent*> sample_event(ParserInput& in) {
  KOLVA_TRY(with, token(in, TokenKind::With));
  KOLVA_TRY(function, token(in, TokenKind::Function));
  KOLVA_TRY(sample, token(in, TokenKind::Sample));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(ports, opt_note<tf_port_list_parser>(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return CoverageEvent::make_sample(in.arena, with, function, sample, open, ports, close);
}

// @@ ( block_event_expression )
Parsed<CoverageEvent*> block_event(ParserInput& in) {
  KOLVA_TRY(at_at, token(in, TokenKind::AtAt));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(expression, block_event_expression_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return CoverageEvent::make_block_event(in.arena, at_at, open, expression, close);
}

// keyword hierarchical_btf_identifier, for begin and end
template <TokenKind keyword, BlockEventExpression* (*make)(Arena&, Metadata, HierarchicalBtfIdentifier*)>
Parsed<BlockEventExpression*> block_event_primary(ParserInput& in) {
  KOLVA_TRY(word, token(in, keyword));
  KOLVA_TRY(name, hierarchical_btf_identifier_parser(in));
  return make(in.arena, word, name);
}

// [ hierarchical_identifier . | class_scope ] method_identifier
Parsed<HierarchicalBtfIdentifier*> method_btf_identifier(ParserInput& in) {
  KOLVA_TRY(prefix, opt_note<hierarchical_identifier_or_class_scope_parser>(in));
  KOLVA_TRY(method, identifier_as<MethodIdentifier>(in));
  return HierarchicalBtfIdentifier::make_method(in.arena, prefix, method);
}

// hierarchical_identifier .
Parsed<HierarchicalIdentifierOrClassScope*> hierarchical_identifier_prefix(ParserInput& in) {
  KOLVA_TRY(name, hierarchical_identifier_parser(in));
  KOLVA_TRY(period, token(in, TokenKind::Period));
  return HierarchicalIdentifierOrClassScope::make_hierarchical_identifier(in.arena, name, period);
}

// ---- cover points and bins

Parsed<DataTypeOrImplicit*> cover_point_label_type(ParserInput& in) {
  return data_type_or_implicit_parser(in, identifier_follows);
}

// [ data_type_or_implicit ] cover_point_identifier :
Parsed<CoverPoint::label_t> cover_point_label(ParserInput& in) {
  KOLVA_TRY(type, opt_note<cover_point_label_type>(in));
  KOLVA_TRY(name, identifier_as<CoverPointIdentifier>(in));
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  return tuple(in.arena, type, name, colon);
}

// keyword ( operand ), the iff guards and with clauses
template <TokenKind keyword, auto operand>
Parsed<Tuple4<Metadata, Metadata, ValueOf<operand>, Metadata>*> keyword_parenthesised(ParserInput& in) {
  KOLVA_TRY(word, token(in, keyword));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(value, operand(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return tuple(in.arena, word, open, value, close);
}

Parsed<WithCovergroupExpression*> with_covergroup_expression(ParserInput& in) {
  return wrapped<WithCovergroupExpression, covergroup_expression_parser>(in);
}

// bins_or_options ;
Parsed<BinsOrEmpty::Block_2_item> bins_item(ParserInput& in) {
  KOLVA_TRY(bins, bins_or_options_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return BinsOrEmpty::Block_2_item{bins, semicolon};
}

// { { attribute_instance } { bins_or_options ; } }
Parsed<BinsOrEmpty*> bins_block(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Brace));
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(items, fold_repeat0_<bins_item>(in));
  KOLVA_TRY(close, token(in, TokenKind::EBrace));
  return BinsOrEmpty::make_block(in.arena, open, attributes, items, close);
}

constexpr TokenAlternative<BinsKeyword> kBinsKeywords[] = {
    {TokenKind::Bins, BinsKeyword::make_bins},
    {TokenKind::IllegalBins, BinsKeyword::make_illegal_bins},
    {TokenKind::IgnoreBins, BinsKeyword::make_ignore_bins},
};

// [ [ covergroup_expression ] ], after the bin's name
Parsed<BinsOrOptions::Values_3_t> bins_brackets(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(size, opt_note<covergroup_expression_parser>(in));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return tuple(in.arena, open, size, close);
}

// What follows the = of a bins item: which form it is, and its parts. No node: the parts go
// into the bins item's alternative of that form.
struct BinsTail {
  BinsOrOptions::Alt form;
  Metadata first;  // { or default
  Metadata last;   // } or sequence
  CovergroupRangeList* ranges;
  CoverPointIdentifier* cover_point;
  Expression* set;
  TransList* transitions;
};

// { covergroup_range_list }
Parsed<BinsTail> braced_ranges_tail(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Brace));
  KOLVA_TRY(ranges, covergroup_range_list_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EBrace));
  BinsTail tail{BinsOrOptions::Alt::Values, open, close};
  tail.ranges = ranges;
  return tail;
}

// cover_point_identifier, where with follows it
Parsed<BinsTail> cover_point_tail(ParserInput& in) {
  KOLVA_TRY(name, identifier_as<CoverPointIdentifier>(in));
  KOLVA_TRY(with, peek_token(in, TokenKind::With));
  BinsTail tail{BinsOrOptions::Alt::CoverPoint};
  tail.cover_point = name;
  return tail;
}

// set_covergroup_expression
Parsed<BinsTail> set_expression_tail(ParserInput& in) {
  KOLVA_TRY(set, whole_expression(in));
  BinsTail tail{BinsOrOptions::Alt::SetExpression};
  tail.set = set;
  return tail;
}

// trans_list
Parsed<BinsTail> transitions_tail(ParserInput& in) {
  KOLVA_TRY(transitions, trans_list_parser(in));
  BinsTail tail{BinsOrOptions::Alt::Transitions};
  tail.transitions = transitions;
  return tail;
}

// default sequence
Parsed<BinsTail> default_sequence_tail(ParserInput& in) {
  KOLVA_TRY(default_, token(in, TokenKind::Default));
  KOLVA_TRY(sequence, token(in, TokenKind::Sequence));
  return BinsTail{BinsOrOptions::Alt::DefaultSequence, default_, sequence};
}

// default
Parsed<BinsTail> default_tail(ParserInput& in) {
  KOLVA_TRY(default_, token(in, TokenKind::Default));
  return BinsTail{BinsOrOptions::Alt::Default, default_};
}

// The tails of the six bins forms; default sequence before default, which it begins with.
Parsed<BinsTail> bins_tail(ParserInput& in) {
  return choice<braced_ranges_tail, cover_point_tail, set_expression_tail, transitions_tail, default_sequence_tail,
                default_tail>(in);
}

using BinsBrackets = BinsOrOptions::Values_3_t;
using WithClause = BinsOrOptions::Values_8_t;

// Whether the bins form that `tail` begins allows the optional parts read around it.
bool bins_parts_allowed(const BinsTail& tail, Metadata wildcard, BinsBrackets brackets, WithClause with) {
  using A = BinsOrOptions::Alt;
  switch (tail.form) {
    case A::Values:
      return true;
    case A::CoverPoint:
      return with != nullptr;
    case A::SetExpression:
      return with == nullptr;
    case A::Transitions:
      return with == nullptr && (brackets == nullptr || brackets->_1 == nullptr);
    case A::Default:
      return wildcard.span == nullptr && with == nullptr;
    default:
      return wildcard.span == nullptr && brackets == nullptr && with == nullptr;
  }
}

// [ wildcard ] bins_keyword bin_identifier [ [ [ covergroup_expression ] ] ] = tail
//   [ with ( with_covergroup_expression ) ] [ iff ( expression ) ], the six bins forms read as
// one: a combination of parts that no form allows fails at the item's first token.
Parsed<BinsOrOptions*> bins_form(ParserInput& in) {
  const Cursor start = in.checkpoint();
  KOLVA_TRY(wildcard, optional_token(in, TokenKind::Wildcard));
  KOLVA_TRY(keyword, bins_keyword_parser(in));
  KOLVA_TRY(name, identifier_as<BinIdentifier>(in));
  KOLVA_TRY(brackets, opt_note<bins_brackets>(in));
  KOLVA_TRY(eq, token(in, TokenKind::Eq));
  KOLVA_TRY(tail, bins_tail(in));
  KOLVA_TRY(with, opt_note<keyword_parenthesised<TokenKind::With, with_covergroup_expression>>(in));
  KOLVA_TRY(guard, optional_iff_expression(in));
  if (!bins_parts_allowed(tail, wildcard, brackets, with)) {
    in.reset(start);
    return in.fail();
  }
  using B = BinsOrOptions;
  switch (tail.form) {
    case B::Alt::Values:
      return B::make_values(in.arena, wildcard, keyword, name, brackets, eq, tail.first, tail.ranges, tail.last, with,
                            guard);
    case B::Alt::CoverPoint:
      return B::make_cover_point(in.arena, wildcard, keyword, name, brackets, eq, tail.cover_point, with->_0,
                                 with->_1, with->_2, with->_3, guard);
    case B::Alt::SetExpression:
      return B::make_set_expression(
          in.arena, wildcard, keyword, name, brackets, eq,
          in.arena.make<SetCovergroupExpression>(in.arena.make<CovergroupExpression>(tail.set)), guard);
    case B::Alt::Transitions:
      return B::make_transitions(in.arena, wildcard, keyword, name,
                                 brackets == nullptr ? nullptr : tuple(in.arena, brackets->_0, brackets->_2), eq,
                                 tail.transitions, guard);
    case B::Alt::Default:
      return B::make_default(in.arena, keyword, name, brackets, eq, tail.first, guard);
    default:
      return B::make_default_sequence(in.arena, keyword, name, eq, tail.first, tail.last, guard);
  }
}

// ---- transitions

// , ( trans_set )
Parsed<TransList::rest_item> further_trans_set(ParserInput& in) {
  KOLVA_TRY(comma, token(in, TokenKind::Comma));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(set, trans_set_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return TransList::rest_item{comma, open, set, close};
}

// [* repeat_range ], [-> repeat_range ] or [= repeat_range ] after a transition item. No node:
// its parts go into the range list's alternative of the operator.
struct RepetitionSuffix {
  Metadata open;
  TokenMatch op;
  RepeatRange* range;
  Metadata close;
};

Parsed<RepetitionSuffix> repetition_suffix(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(op, token_choice(in, {TokenKind::Star, TokenKind::MinusGt, TokenKind::Eq}));
  KOLVA_TRY(range, repeat_range_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return RepetitionSuffix{open, op, range, close};
}

// ---- value ranges

// [ $ : covergroup_expression ]
Parsed<CovergroupValueRange*> from_dollar_range(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(dollar, token(in, TokenKind::Dollar));
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  KOLVA_TRY(high, covergroup_expression_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return CovergroupValueRange::make_from_dollar(in.arena, open, dollar, colon, high, close);
}

// [ covergroup_expression : covergroup_expression ], or with +/- or +%- for the colon
Parsed<CovergroupValueRange*> operator_range(ParserInput& in) {
  using R = CovergroupValueRange;
  static constexpr R* (*kMakers[])(Arena&, Metadata, CovergroupExpression*, Metadata, CovergroupExpression*,
                                   Metadata) = {R::make_range, R::make_absolute_tolerance, R::make_relative_tolerance};
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(low, covergroup_expression_parser(in));
  KOLVA_TRY(op, token_choice(in, {TokenKind::Colon, TokenKind::PlusSlashMinus, TokenKind::PlusPercentMinus}));
  KOLVA_TRY(high, covergroup_expression_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return kMakers[op.index](in.arena, open, low, op.token, high, close);
}

// [ covergroup_expression : $ ]: a lone $ is an expression, so the operator form has read it
// before; tried for the failures it adds.
Parsed<CovergroupValueRange*> to_dollar_range(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(low, covergroup_expression_parser(in));
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  KOLVA_TRY(dollar, token(in, TokenKind::Dollar));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return CovergroupValueRange::make_to_dollar(in.arena, open, low, colon, dollar, close);
}

// ---- crosses

// cross_identifier :
Parsed<CoverCross::label_t> cross_label(ParserInput& in) {
  KOLVA_TRY(name, identifier_as<CrossIdentifier>(in));
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  return tuple(in.arena, name, colon);
}

// { { cross_body_item } }
Parsed<CrossBody*> cross_block(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Brace));
  KOLVA_TRY(items, fold_repeat0_<cross_body_item_parser>(in));
  KOLVA_TRY(close, token(in, TokenKind::EBrace));
  return CrossBody::make_block(in.arena, open, items, close);
}

// bins_selection_or_option ;
Parsed<CrossBodyItem*> selection_body_item(ParserInput& in) {
  KOLVA_TRY(selection, bins_selection_or_option_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return CrossBodyItem::make_bins_selection_or_option(in.arena, selection, semicolon);
}

// { attribute_instance } value, the two forms of bins_selection_or_option
template <class Value, Parsed<Value> (*value_parser)(ParserInput&),
          BinsSelectionOrOption* (*make)(Arena&, List<AttributeInstance*>, Value)>
Parsed<BinsSelectionOrOption*> attributed_selection(ParserInput& in) {
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(value, value_parser(in));
  return make(in.arena, attributes, value);
}

// ---- select expressions

// ! select_condition
Parsed<SelectExpression*> negated_select_condition(ParserInput& in) {
  KOLVA_TRY(exclamation, token(in, TokenKind::Exclamation));
  KOLVA_TRY(condition, select_condition_parser(in));
  return SelectExpression::make_not(in.arena, exclamation, condition);
}

// ( select_expression )
Parsed<SelectExpression*> parenthesised_select(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(inner, select_expression_bp_parser(in, 0));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return SelectExpression::make_parenthesised(in.arena, open, inner, close);
}

// [ matches integer_covergroup_expression ]
Parsed<SelectExpression::CrossSet_1_t> optional_matches(ParserInput& in) {
  return opt_token_item(in, TokenKind::Matches, integer_covergroup_expression_parser);
}

// matches integer_covergroup_expression
Parsed<SelectExpression::CrossSet_1_t> matches_part(ParserInput& in) {
  KOLVA_TRY(matches, token(in, TokenKind::Matches));
  KOLVA_TRY(count, integer_covergroup_expression_parser(in));
  return tuple(in.arena, matches, count);
}

SelectExpression* cross_set_of(ParserInput& in, Expression* expression, SelectExpression::CrossSet_1_t matches) {
  auto* set = in.arena.make<CrossSetExpression>(in.arena.make<CovergroupExpression>(expression));
  return SelectExpression::make_cross_set(in.arena, set, matches);
}

// The lowest minimum at which the expression parser stops before matches, whose left binding
// power is 8.
constexpr uint8_t kShortOfMatches = 9;

// An expression read short of matches, then matches and its count: the cross set with a count
// that the whole expression cannot be, since the expression parser takes matches as a pattern
// that ? must follow. All or nothing: it never fails with errors of its own, so that a cross
// set that does not parse fails as the whole expression did.
Parsed<SelectExpression*> cross_set_with_count(ParserInput& in) {
  const Cursor start = in.checkpoint();
  std::optional<RecordedError> noted = in.take_noted_error();
  RecordedError failure;
  if (in.recording()) failure = in.recorded_failure();
  const Parsed<Expression*> expression = expression_bp_parser(in, kShortOfMatches);
  const Parsed<SelectExpression::CrossSet_1_t> count =
      expression ? matches_part(in) : Parsed<SelectExpression::CrossSet_1_t>(expression.failure());
  in.take_noted_error();
  if (noted) in.note(std::move(*noted));
  if (count) return cross_set_of(in, *expression, *count);
  if (count.is_cut()) return count.failure();
  in.reset(start);
  if (in.recording()) in.recorded_failure() = std::move(failure);
  return Failure{ParseError::Mode::Backtrack};
}

// cross_set_expression [ matches integer_covergroup_expression ]
Parsed<SelectExpression*> cross_set(ParserInput& in) {
  const Cursor start = in.checkpoint();
  const Parsed<Expression*> expression = whole_expression(in);
  if (!expression) {
    if (expression.is_cut()) return expression.failure();
    in.reset(start);
    return cross_set_with_count(in);
  }
  KOLVA_TRY(matches, optional_matches(in));
  return cross_set_of(in, *expression, matches);
}

// select_condition | ! select_condition | ( select_expression )
//   | cross_set_expression [ matches integer_covergroup_expression ] | cross_identifier
Parsed<SelectExpression*> select_expression_prefix_alternatives(ParserInput& in) {
  // A parenthesised select expression before the cross set, which reads it as an expression
  // where it is one; a name alone only where no expression begins with it.
  using S = SelectExpression;
  return choice<lift<S::make_select_condition, select_condition_parser>, negated_select_condition,
                parenthesised_select, cross_set, lift<S::make_cross_identifier, identifier_as<CrossIdentifier>>>(in);
}

template <SelectExpression* (*make)(Arena&, SelectExpression*, Metadata, SelectExpression*)>
Parsed<SelectExpression*> select_binary_rest(ParserInput& in, SelectExpression* left, Metadata op,
                                             const InfixOperator<SelectExpression>&) {
  return make(in.arena, left, op, nullptr);
}

void complete_select_binary(SelectExpression* combined, SelectExpression* right) {
  if (combined->alt == SelectExpression::Alt::And) {
    combined->and_->_2 = right;
  } else {
    combined->or_->_2 = right;
  }
}

// with ( with_covergroup_expression ) [ matches integer_covergroup_expression ], after the
// select expression it filters
Parsed<SelectExpression*> select_with_rest(ParserInput& in, SelectExpression* left, Metadata with,
                                           const InfixOperator<SelectExpression>&) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(filter, with_covergroup_expression(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  KOLVA_TRY(matches, optional_matches(in));
  return SelectExpression::make_with(in.arena, left, with, open, filter, close, matches);
}

// && | || | with: && binds tighter than ||, both group to the left, and the postfix with,
// taken at every minimum in use, filters the operand right before it. The right operands are
// read by the loop itself, so a chain of any length costs no stack.
constexpr InfixTable kSelectInfix{std::array<InfixOperator<SelectExpression>, 3>{{
    {.token = TokenKind::AmpAmp, .power = {3, 4}, .rest = select_binary_rest<SelectExpression::make_and>,
     .complete = complete_select_binary},
    {.token = TokenKind::PipePipe, .power = {1, 2}, .rest = select_binary_rest<SelectExpression::make_or>,
     .complete = complete_select_binary},
    {.token = TokenKind::With, .power = {6, 6}, .rest = select_with_rest},
}}};

// cover_point_identifier [ . bin_identifier ]
Parsed<BinsExpression*> cover_point_bins(ParserInput& in) {
  KOLVA_TRY(point, identifier_as<CoverPointIdentifier>(in));
  KOLVA_TRY(bin, opt_token_item(in, TokenKind::Period, identifier_as<BinIdentifier>));
  return BinsExpression::make_cover_point(in.arena, point, bin);
}

// intersect { covergroup_range_list }
Parsed<SelectCondition::intersect_t> intersect_group(ParserInput& in) {
  KOLVA_TRY(intersect, token(in, TokenKind::Intersect));
  KOLVA_TRY(open, token(in, TokenKind::Brace));
  KOLVA_TRY(ranges, covergroup_range_list_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EBrace));
  return tuple(in.arena, intersect, open, ranges, close);
}

}  // namespace

// covergroup_declaration ::= covergroup covergroup_identifier [ ( [ tf_port_list ] ) ]
//     [ coverage_event ] ; { coverage_spec_or_option } endgroup [ : covergroup_identifier ]
//   | covergroup extends covergroup_identifier ; { coverage_spec_or_option } endgroup
//     [ : covergroup_identifier ]
Parsed<CovergroupDeclaration*> covergroup_declaration_parser(ParserInput& in) {
  return choice<plain_covergroup, extends_covergroup>(in);
}

// coverage_spec_or_option ::= { attribute_instance } coverage_spec
//   | { attribute_instance } coverage_option ;
Parsed<CoverageSpecOrOption*> coverage_spec_or_option_parser(ParserInput& in) {
  return choice<attributed_coverage_spec, attributed_coverage_option>(in);
}

// coverage_option ::= option . member_identifier = expression
//   | type_option . member_identifier = constant_expression
Parsed<CoverageOption*> coverage_option_parser(ParserInput& in) {
  using O = CoverageOption;
  return choice<coverage_option_form<TokenKind::Option, Expression*, whole_expression, O::make_option>,
                coverage_option_form<TokenKind::TypeOption, ConstantExpression*, whole_constant_expression,
                                     O::make_type_option>>(in);
}

// coverage_spec ::= cover_point | cover_cross
Parsed<CoverageSpec*> coverage_spec_parser(ParserInput& in) {
  // A labelled cross fails as a cover point at cross, where coverpoint was expected.
  return choice<lift<CoverageSpec::make_cover_point, cover_point_parser>,
                lift<CoverageSpec::make_cover_cross, cover_cross_parser>>(in);
}

// coverage_event ::= clocking_event | with function sample ( [ tf_port_list ] )
//   | @@ ( block_event_expression )
Parsed<CoverageEvent*> coverage_event_parser(ParserInput& in) {
  return choice<sample_event, block_event, lift<CoverageEvent::make_clocking_event, clocking_event_parser>>(in);
}

// block_event_expression ::= block_event_expression or block_event_expression
//   | begin hierarchical_btf_identifier | end hierarchical_btf_identifier
Parsed<BlockEventExpression*> block_event_expression_parser(ParserInput& in) {
  KOLVA_TRY(first, block_event_primary_parser(in));
  BlockEventExpression* left = first;
  // A missing or ends the expression unnoted; an or once taken needs its right operand.
  while (const SpannedToken* or_token = in.next_of(TokenKind::Or)) {
    in.advance();
    KOLVA_TRY(right, block_event_primary_parser(in));
    left = BlockEventExpression::make_or(in.arena, left, Metadata{&or_token->span}, right);
  }
  return left;
}

// The begin and end forms of block_event_expression
Parsed<BlockEventExpression*> block_event_primary_parser(ParserInput& in) {
  using B = BlockEventExpression;
  return choice<block_event_primary<TokenKind::Begin, B::make_begin>,
                block_event_primary<TokenKind::End, B::make_end>>(in);
}

// hierarchical_btf_identifier ::= hierarchical_tf_identifier | hierarchical_block_identifier
//   | [ hierarchical_identifier . | class_scope ] method_identifier
Parsed<HierarchicalBtfIdentifier*> hierarchical_btf_identifier_parser(ParserInput& in) {
  // The block form reads what the task form reads, after it: it is never built. The method form
  // reads the first name of top.u.t1 alone and stops at its . or [: there the task form reads
  // the whole path, as it reads $root.top.u.t1.
  using H = HierarchicalBtfIdentifier;
  constexpr auto task_form = lift<H::make_hierarchical_tf_identifier, hierarchical_identifier_as<HierarchicalTfIdentifier>>;
  const Cursor start = in.checkpoint();
  KOLVA_TRY(name, (choice<method_btf_identifier, task_form,
                          lift<H::make_hierarchical_block_identifier,
                               hierarchical_identifier_as<HierarchicalBlockIdentifier>>>(in)));
  if (in.next_of({TokenKind::Period, TokenKind::Bracket}) == nullptr) return name;
  KOLVA_TRY(path, read_further<HierarchicalBtfIdentifier*>(in, start, task_form));
  return path != nullptr ? path : name;
}

// The prefix hierarchical_identifier . | class_scope of a method
Parsed<HierarchicalIdentifierOrClassScope*> hierarchical_identifier_or_class_scope_parser(ParserInput& in) {
  // A hierarchical identifier takes every . that another name follows, so its form fails at .
  // and the class scope is the prefix there is.
  return choice<hierarchical_identifier_prefix,
                lift<HierarchicalIdentifierOrClassScope::make_class_scope, class_scope_parser>>(in);
}

// cover_point ::= [ [ data_type_or_implicit ] cover_point_identifier : ] coverpoint expression
//     [ iff ( expression ) ] bins_or_empty
Parsed<CoverPoint*> cover_point_parser(ParserInput& in) {
  // The label's type is kept only in front of a name, so a label alone holds the empty
  // implicit type and the name.
  KOLVA_TRY(label, opt_note<cover_point_label>(in));
  KOLVA_TRY(coverpoint, token(in, TokenKind::Coverpoint));
  KOLVA_TRY(expression, whole_expression(in));
  KOLVA_TRY(guard, optional_iff_expression(in));
  KOLVA_TRY(bins, bins_or_empty_parser(in));
  return in.arena.make<CoverPoint>(label, coverpoint, expression, guard, bins);
}

// [ iff ( expression ) ]
Parsed<CoverPoint::guard_t> optional_iff_expression(ParserInput& in) {
  return opt_note<keyword_parenthesised<TokenKind::Iff, whole_expression>>(in);
}

// bins_or_empty ::= { { attribute_instance } { bins_or_options ; } } | ;
Parsed<BinsOrEmpty*> bins_or_empty_parser(ParserInput& in) {
  return choice<bins_block, lift<BinsOrEmpty::make_empty, token_of<TokenKind::SColon>>>(in);
}

// bins_or_options ::= coverage_option
//   | [ wildcard ] bins_keyword bin_identifier [ [ [ covergroup_expression ] ] ] =
//     { covergroup_range_list } [ with ( with_covergroup_expression ) ] [ iff ( expression ) ]
//   | ... = cover_point_identifier with ( with_covergroup_expression ) [ iff ( expression ) ]
//   | ... = set_covergroup_expression [ iff ( expression ) ]
//   | [ wildcard ] bins_keyword bin_identifier [ [ ] ] = trans_list [ iff ( expression ) ]
//   | bins_keyword bin_identifier [ [ [ covergroup_expression ] ] ] = default [ iff ( expression ) ]
//   | bins_keyword bin_identifier = default sequence [ iff ( expression ) ]
Parsed<BinsOrOptions*> bins_or_options_parser(ParserInput& in) {
  return choice<bins_form, lift<BinsOrOptions::make_coverage_option, coverage_option_parser>>(in);
}

// bins_keyword ::= bins | illegal_bins | ignore_bins
Parsed<BinsKeyword*> bins_keyword_parser(ParserInput& in) { return token_alternatives(in, kBinsKeywords); }

// trans_list ::= ( trans_set ) { , ( trans_set ) }
Parsed<TransList*> trans_list_parser(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(first, trans_set_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  KOLVA_TRY(rest, fold_repeat0_<further_trans_set>(in));
  return in.arena.make<TransList>(open, first, close, rest);
}

// trans_set ::= trans_range_list { => trans_range_list }
Parsed<TransSet*> trans_set_parser(ParserInput& in) {
  KOLVA_TRY(first, trans_range_list_parser(in));
  KOLVA_TRY(rest, fold_repeat0_<separated_item<TokenKind::EqGt, TransRangeList*, trans_range_list_parser>>(in));
  return in.arena.make<TransSet>(first, rest);
}

// trans_range_list ::= trans_item | trans_item [* repeat_range ] | trans_item [-> repeat_range ]
//   | trans_item [= repeat_range ]
Parsed<TransRangeList*> trans_range_list_parser(ParserInput& in) {
  using T = TransRangeList;
  static constexpr T* (*kMakers[])(Arena&, TransItem*, Metadata, Metadata, RepeatRange*, Metadata) = {
      T::make_consecutive, T::make_goto, T::make_non_consecutive};
  KOLVA_TRY(item, (wrapped<TransItem, covergroup_range_list_parser>(in)));
  KOLVA_TRY(suffix, opt_note<repetition_suffix>(in));
  if (suffix.range == nullptr) return T::make_trans_item(in.arena, item);
  return kMakers[suffix.op.index](in.arena, item, suffix.open, suffix.op.token, suffix.range, suffix.close);
}

// repeat_range ::= covergroup_expression | covergroup_expression : covergroup_expression
Parsed<RepeatRange*> repeat_range_parser(ParserInput& in) {
  KOLVA_TRY(low, covergroup_expression_parser(in));
  KOLVA_TRY(high, opt_token_item(in, TokenKind::Colon, covergroup_expression_parser));
  if (high == nullptr) return RepeatRange::make_covergroup_expression(in.arena, low);
  return RepeatRange::make_range(in.arena, low, high->_0, high->_1);
}

// covergroup_range_list ::= covergroup_value_range { , covergroup_value_range }
Parsed<CovergroupRangeList*> covergroup_range_list_parser(ParserInput& in) {
  KOLVA_TRY(first, covergroup_value_range_parser(in));
  KOLVA_TRY(rest, fold_repeat0_<comma_item<CovergroupValueRange*, covergroup_value_range_parser>>(in));
  return in.arena.make<CovergroupRangeList>(first, rest);
}

// covergroup_value_range ::= covergroup_expression
//   | [ covergroup_expression : covergroup_expression ] | [ $ : covergroup_expression ]
//   | [ covergroup_expression : $ ] | [ covergroup_expression +/- covergroup_expression ]
//   | [ covergroup_expression +%- covergroup_expression ]
Parsed<CovergroupValueRange*> covergroup_value_range_parser(ParserInput& in) {
  return choice<from_dollar_range, operator_range, to_dollar_range,
                lift<CovergroupValueRange::make_covergroup_expression, covergroup_expression_parser>>(in);
}

// integer_covergroup_expression ::= covergroup_expression | $
Parsed<IntegerCovergroupExpression*> integer_covergroup_expression_parser(ParserInput& in) {
  // A lone $ is an expression: the $ form is only reached for its expectation.
  using I = IntegerCovergroupExpression;
  return choice<lift<I::make_covergroup_expression, covergroup_expression_parser>,
                lift<I::make_dollar, token_of<TokenKind::Dollar>>>(in);
}

// covergroup_expression ::= expression
Parsed<CovergroupExpression*> covergroup_expression_parser(ParserInput& in) {
  return wrapped<CovergroupExpression, whole_expression>(in);
}

// cover_cross ::= [ cross_identifier : ] cross list_of_cross_items [ iff ( expression ) ]
//     cross_body
Parsed<CoverCross*> cover_cross_parser(ParserInput& in) {
  KOLVA_TRY(label, opt_note<cross_label>(in));
  KOLVA_TRY(cross, token(in, TokenKind::Cross));
  KOLVA_TRY(first, cross_item_parser(in));
  KOLVA_TRY(comma, token(in, TokenKind::Comma));
  KOLVA_TRY(second, cross_item_parser(in));
  KOLVA_TRY(rest, fold_repeat0_<comma_item<CrossItem*, cross_item_parser>>(in));
  KOLVA_TRY(guard, optional_iff_expression(in));
  KOLVA_TRY(body, cross_body_parser(in));
  return in.arena.make<CoverCross>(label, cross, in.arena.make<ListOfCrossItems>(first, comma, second, rest), guard,
                                   body);
}

// cross_item ::= cover_point_identifier | variable_identifier
Parsed<CrossItem*> cross_item_parser(ParserInput& in) {
  // Both read one name: a variable is never built.
  return choice<lift<CrossItem::make_cover_point_identifier, identifier_as<CoverPointIdentifier>>,
                lift<CrossItem::make_variable_identifier, identifier_as<VariableIdentifier>>>(in);
}

// cross_body ::= { { cross_body_item } } | ;
Parsed<CrossBody*> cross_body_parser(ParserInput& in) {
  return choice<cross_block, lift<CrossBody::make_empty, token_of<TokenKind::SColon>>>(in);
}

// cross_body_item ::= function_declaration | bins_selection_or_option ;
Parsed<CrossBodyItem*> cross_body_item_parser(ParserInput& in) {
  return choice<lift<CrossBodyItem::make_function_declaration, function_declaration_parser>,
                selection_body_item>(in);
}

// bins_selection_or_option ::= { attribute_instance } coverage_option
//   | { attribute_instance } bins_selection
Parsed<BinsSelectionOrOption*> bins_selection_or_option_parser(ParserInput& in) {
  using B = BinsSelectionOrOption;
  return choice<attributed_selection<CoverageOption*, coverage_option_parser, B::make_coverage_option>,
                attributed_selection<BinsSelection*, bins_selection_parser, B::make_bins_selection>>(in);
}

// bins_selection ::= bins_keyword bin_identifier = select_expression [ iff ( expression ) ]
Parsed<BinsSelection*> bins_selection_parser(ParserInput& in) {
  KOLVA_TRY(keyword, bins_keyword_parser(in));
  KOLVA_TRY(name, identifier_as<BinIdentifier>(in));
  KOLVA_TRY(eq, token(in, TokenKind::Eq));
  KOLVA_TRY(select, select_expression_bp_parser(in, 0));
  KOLVA_TRY(guard, optional_iff_expression(in));
  return in.arena.make<BinsSelection>(keyword, name, eq, select, guard);
}

// select_expression ::= select_condition | ! select_condition
//   | select_expression && select_expression | select_expression || select_expression
//   | ( select_expression )
//   | select_expression with ( with_covergroup_expression ) [ matches integer_covergroup_expression ]
//   | cross_identifier | cross_set_expression [ matches integer_covergroup_expression ]
Parsed<SelectExpression*> select_expression_bp_parser(ParserInput& in, uint8_t min_binding_power) {
  const NestingGuard nesting(in);
  if (nesting.too_deep<select_expression_prefix_alternatives>()) return nesting.fail();
  return binding_power_loop(in, min_binding_power, select_expression_prefix_alternatives, kSelectInfix);
}

// select_condition ::= binsof ( bins_expression ) [ intersect { covergroup_range_list } ]
Parsed<SelectCondition*> select_condition_parser(ParserInput& in) {
  KOLVA_TRY(binsof, token(in, TokenKind::Binsof));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(bins, bins_expression_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  KOLVA_TRY(intersect, opt_note<intersect_group>(in));
  return in.arena.make<SelectCondition>(binsof, open, bins, close, intersect);
}

// bins_expression ::= variable_identifier | cover_point_identifier [ . bin_identifier ]
Parsed<BinsExpression*> bins_expression_parser(ParserInput& in) {
  // The cover point first: both begin with one name, so a variable is never built.
  return choice<cover_point_bins, lift<BinsExpression::make_variable_identifier, identifier_as<VariableIdentifier>>>(
      in);
}

}  // namespace kolva_parser
