#include "kolva-parser/src/parser/behavioral_statements/case_statements.hpp"

#include "kolva-parser/src/parser/behavioral_statements/conditional_statements.hpp"
#include "kolva-parser/src/parser/behavioral_statements/patterns.hpp"
#include "kolva-parser/src/parser/behavioral_statements/statements.hpp"
#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_assignments.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/expressions/primaries.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/utils.hpp"

#include "kolva-parser/src/parser/behavioral_statements/case_statements.fast.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

constexpr TokenAlternative<CaseKeyword> kCaseKeywords[] = {
    {TokenKind::Case, CaseKeyword::make_case},
    {TokenKind::Casez, CaseKeyword::make_casez},
    {TokenKind::Casex, CaseKeyword::make_casex},
};

// What follows the case expression: the items of one of the three forms. No node: its parts
// go into the case statement's alternative of the same form.
struct CaseStatementBody {
  CaseStatement::Alt form;
  Metadata keyword;
  CaseItem* item;
  List<CaseItem*> items;
  CasePatternItem* pattern_item;
  List<CasePatternItem*> pattern_items;
  CaseInsideItem* inside_item;
  List<CaseInsideItem*> inside_items;
};

// case_item { case_item }
Parsed<CaseStatementBody> case_items(ParserInput& in) {
  KOLVA_TRY(first, case_item_parser(in));
  KOLVA_TRY(rest, fold_repeat0_<case_item_parser>(in));
  CaseStatementBody body{CaseStatement::Alt::Items};
  body.item = first;
  body.items = rest;
  return body;
}

// matches case_pattern_item { case_pattern_item }
Parsed<CaseStatementBody> case_pattern_items(ParserInput& in) {
  KOLVA_TRY(matches, token(in, TokenKind::Matches));
  KOLVA_TRY(first, case_pattern_item_parser(in));
  KOLVA_TRY(rest, fold_repeat0_<case_pattern_item_parser>(in));
  CaseStatementBody body{CaseStatement::Alt::Matches, matches};
  body.pattern_item = first;
  body.pattern_items = rest;
  return body;
}

// inside case_inside_item { case_inside_item }
Parsed<CaseStatementBody> case_inside_items(ParserInput& in) {
  KOLVA_TRY(inside, token(in, TokenKind::Inside));
  KOLVA_TRY(first, case_inside_item_parser(in));
  KOLVA_TRY(rest, fold_repeat0_<case_inside_item_parser>(in));
  CaseStatementBody body{CaseStatement::Alt::Inside, inside};
  body.inside_item = first;
  body.inside_items = rest;
  return body;
}

// The items after the case expression; the token after ) decides the form, since matches and
// inside begin no plain item.
Parsed<CaseStatementBody> case_parser(ParserInput& in) {
  return choice<case_items, case_pattern_items, case_inside_items>(in);
}

// The type reference at `start`, where the expression failed with `failure`, read again: there
// the cast read it as its type. Undone without a trace where it fails too. Out of line, off the
// frames of the case statement and its items.
[[gnu::noinline]] Parsed<Expression*> type_reference_case_operand(ParserInput& in, Cursor start, Failure failure) {
  KOLVA_TRY(reference, attempt<Expression*>(in, start, type_reference_operand_parser));
  if (reference == nullptr) return failure;
  return reference;
}

// expression, or where it fails at a type reference, that reference: types compared by a case,
// case (type(T)) type(int): ...
Parsed<Expression*> case_operand(ParserInput& in) {
  const Cursor start = in.checkpoint();
  const bool at_type = in.next_of(TokenKind::Type) != nullptr;
  const Parsed<Expression*> expression = whole_expression(in);
  if (expression || expression.is_cut() || !at_type) return expression;
  return type_reference_case_operand(in, start, expression.failure());
}

Parsed<CaseExpression*> case_expression(ParserInput& in) {
  KOLVA_TRY(expression, case_operand(in));
  return in.arena.make<CaseExpression>(expression);
}

Parsed<CaseItemExpression*> case_item_expression(ParserInput& in) {
  KOLVA_TRY(expression, case_operand(in));
  return in.arena.make<CaseItemExpression>(expression);
}

// default [ : ] statement_or_null, the default form of every kind of case item.
template <class Item>
Parsed<Item*> default_item(ParserInput& in) {
  KOLVA_TRY(default_, token(in, TokenKind::Default));
  KOLVA_TRY(colon, optional_token(in, TokenKind::Colon));
  KOLVA_TRY(statement, statement_or_null_parser(in));
  return Item::make_default(in.arena, default_, colon, statement);
}

// case_item_expression { , case_item_expression } : statement_or_null
Parsed<CaseItem*> expressions_case_item(ParserInput& in) {
  KOLVA_TRY(first, case_item_expression(in));
  KOLVA_TRY(rest, case_item_expression_repeat(in, TokenKind::Comma));
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  KOLVA_TRY(statement, statement_or_null_parser(in));
  return CaseItem::make_expressions(in.arena, first, rest, colon, statement);
}

// [ $ : expression ]
Parsed<ValueRange*> from_dollar(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(dollar, token(in, TokenKind::Dollar));
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  KOLVA_TRY(high, expression_bp_parser(in, 0));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return ValueRange::make_from_dollar(in.arena, open, dollar, colon, high, close);
}

// [ expression : $ ]
Parsed<ValueRange*> to_dollar(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(low, expression_bp_parser(in, 0));
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  KOLVA_TRY(dollar, token(in, TokenKind::Dollar));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return ValueRange::make_to_dollar(in.arena, open, low, colon, dollar, close);
}

// [ expression t expression ], for t one of : +/- +%-
template <TokenKind t, ValueRange* (*make)(Arena&, Metadata, Expression*, Metadata, Expression*, Metadata)>
Parsed<ValueRange*> bracketed_range(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(low, expression_bp_parser(in, 0));
  KOLVA_TRY(separator, token(in, t));
  KOLVA_TRY(high, expression_bp_parser(in, 0));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return make(in.arena, open, low, separator, high, close);
}

// The bracketed forms after [ and the first bound, told apart by the tokens after the bound: each
// form before the one they make fails at its separator, or at the $ after a :, before anything
// nested. Out of line, off the frames of the lists that nest value ranges.
[[gnu::noinline]] Parsed<ValueRange*> bracketed_value_range(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(low, expression_bp_parser(in, 0));
  if (in.next_are({TokenKind::Colon, TokenKind::Dollar, TokenKind::EBracket})) {
    const Metadata colon{&in.checkpoint().next[0].span};
    const Metadata dollar{&in.checkpoint().next[1].span};
    const Metadata close{&in.checkpoint().next[2].span};
    for (int i = 0; i < 3; ++i) in.advance();
    return ValueRange::make_to_dollar(in.arena, open, low, colon, dollar, close);
  }
  const SpannedToken* separator = in.next_of({TokenKind::Colon, TokenKind::PlusSlashMinus, TokenKind::PlusPercentMinus});
  if (separator == nullptr) return in.fail();
  in.advance();
  KOLVA_TRY(high, expression_bp_parser(in, 0));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  const Metadata taken{&separator->span};
  switch (separator->kind()) {
    case TokenKind::Colon:
      return ValueRange::make_range(in.arena, open, low, taken, high, close);
    case TokenKind::PlusSlashMinus:
      return ValueRange::make_absolute_tolerance(in.arena, open, low, taken, high, close);
    default:
      return ValueRange::make_relative_tolerance(in.arena, open, low, taken, high, close);
  }
}

// pattern [ &&& expression ] : statement_or_null
Parsed<CasePatternItem*> pattern_case_item(ParserInput& in) {
  KOLVA_TRY(pattern, pattern_parser(in));
  KOLVA_TRY(guard, opt_token_expression(in, TokenKind::AmpAmpAmp));
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  KOLVA_TRY(statement, statement_or_null_parser(in));
  return CasePatternItem::make_pattern(in.arena, pattern, guard, colon, statement);
}

// range_list : statement_or_null
Parsed<CaseInsideItem*> range_case_item(ParserInput& in) {
  KOLVA_TRY(ranges, range_list_parser(in));
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  KOLVA_TRY(statement, statement_or_null_parser(in));
  return CaseInsideItem::make_range_list(in.arena, ranges, colon, statement);
}

}  // namespace

// case_statement ::= [ unique_priority ] case_keyword ( case_expression ) case_item { case_item }
//     endcase
//   | [ unique_priority ] case_keyword ( case_expression ) matches case_pattern_item
//     { case_pattern_item } endcase
//   | [ unique_priority ] case_keyword ( case_expression ) inside case_inside_item
//     { case_inside_item } endcase
Parsed<CaseStatement*> case_statement_parser(ParserInput& in) {
  KOLVA_TRY(priority, opt_note<unique_priority_parser>(in));
  KOLVA_TRY(keyword, token_alternatives(in, kCaseKeywords));
  KOLVA_TRY(paren, token(in, TokenKind::Paren));
  KOLVA_TRY(expression, case_expression(in));
  KOLVA_TRY(eparen, token(in, TokenKind::EParen));
  KOLVA_TRY(body, case_parser(in));
  KOLVA_TRY(endcase, token(in, TokenKind::Endcase));
  using C = CaseStatement;
  switch (body.form) {
    case C::Alt::Matches:
      return C::make_matches(in.arena, priority, keyword, paren, expression, eparen, body.keyword, body.pattern_item,
                             body.pattern_items, endcase);
    case C::Alt::Inside:
      return C::make_inside(in.arena, priority, keyword, paren, expression, eparen, body.keyword, body.inside_item,
                            body.inside_items, endcase);
    default:
      return C::make_items(in.arena, priority, keyword, paren, expression, eparen, body.item, body.items, endcase);
  }
}

// case_item ::= case_item_expression { , case_item_expression } : statement_or_null
//   | default [ : ] statement_or_null
Parsed<CaseItem*> case_item_parser(ParserInput& in) {
  // No expression begins with default: the order only puts default first among the expectations.
  return choice<default_item<CaseItem>, expressions_case_item>(in);
}

// case_pattern_item ::= pattern [ &&& expression ] : statement_or_null | default [ : ] statement_or_null
Parsed<CasePatternItem*> case_pattern_item_parser(ParserInput& in) {
  return choice<default_item<CasePatternItem>, pattern_case_item>(in);
}

// case_inside_item ::= range_list : statement_or_null | default [ : ] statement_or_null
Parsed<CaseInsideItem*> case_inside_item_parser(ParserInput& in) {
  return choice<default_item<CaseInsideItem>, range_case_item>(in);
}

Parsed<CaseItem::Expressions_1_t> case_item_expression_repeat(ParserInput& in, TokenKind separator) {
  return separated_tail(in, separator, case_item_expression);
}

// randcase_statement ::= randcase randcase_item { randcase_item } endcase
Parsed<RandcaseStatement*> randcase_statement_parser(ParserInput& in) {
  KOLVA_TRY(randcase, token(in, TokenKind::Randcase));
  KOLVA_TRY(first, randcase_item_parser(in));
  KOLVA_TRY(rest, fold_repeat0_<randcase_item_parser>(in));
  KOLVA_TRY(endcase, token(in, TokenKind::Endcase));
  return in.arena.make<RandcaseStatement>(randcase, first, rest, endcase);
}

// randcase_item ::= expression : statement_or_null
Parsed<RandcaseItem*> randcase_item_parser(ParserInput& in) {
  KOLVA_TRY(weight, whole_expression(in));
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  KOLVA_TRY(statement, statement_or_null_parser(in));
  return in.arena.make<RandcaseItem>(weight, colon, statement);
}

// range_list ::= value_range { , value_range }
Parsed<RangeList*> range_list_parser(ParserInput& in) {
  KOLVA_TRY(first, value_range_parser(in));
  KOLVA_TRY(rest, fold_repeat0_<comma_item<ValueRange*, value_range_parser>>(in));
  return in.arena.make<RangeList>(first, rest);
}

// value_range ::= expression | [ expression : expression ] | [ $ : expression ]
//   | [ expression : $ ] | [ expression +/- expression ] | [ expression +%- expression ]
Parsed<ValueRange*> value_range_parser(ParserInput& in) {
  // The forms with $ before the general range, which would read a $ as an expression. The fast mode
  // reads a bracket without a $ after it once for the forms that begin so, where no expression
  // begins.
  using V = ValueRange;
  constexpr auto expression = lift<V::make_expression, expression_bp_parser, 0>;
  if (reads_bracketed_value_range<expression>(in)) return bracketed_value_range(in);
  return choice<expression,
                from_dollar,
                to_dollar,
                bracketed_range<TokenKind::Colon, V::make_range>,
                bracketed_range<TokenKind::PlusSlashMinus, V::make_absolute_tolerance>,
                bracketed_range<TokenKind::PlusPercentMinus, V::make_relative_tolerance>>(in);
}

}  // namespace kolva_parser
