#include "kolva-parser/src/parser/behavioral_statements/case_statements.hpp"

#include "kolva-parser/src/parser/behavioral_statements/conditional_statements.hpp"
#include "kolva-parser/src/parser/behavioral_statements/statements.hpp"
#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/utils.hpp"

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
  CaseItem* item;
  List<CaseItem*> items;
};

// case_item { case_item }
Parsed<CaseStatementBody> case_items(ParserInput& in) {
  KOLVA_TRY(first, case_item_parser(in));
  KOLVA_TRY(rest, fold_repeat0_(in, case_item_parser));
  return CaseStatementBody{CaseStatement::Alt::Items, first, rest};
}

// The items after the case expression; the token after ) decides the form.
Parsed<CaseStatementBody> case_parser(ParserInput& in) { return choice<case_items>(in); }

Parsed<CaseExpression*> case_expression(ParserInput& in) {
  KOLVA_TRY(expression, whole_expression(in));
  return in.arena.make<CaseExpression>(expression);
}

Parsed<CaseItemExpression*> case_item_expression(ParserInput& in) {
  KOLVA_TRY(expression, whole_expression(in));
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

}  // namespace

// case_statement ::= [ unique_priority ] case_keyword ( case_expression ) case_item { case_item }
//     endcase
//   | [ unique_priority ] case_keyword ( case_expression ) matches case_pattern_item
//     { case_pattern_item } endcase
//   | [ unique_priority ] case_keyword ( case_expression ) inside case_inside_item
//     { case_inside_item } endcase
Parsed<CaseStatement*> case_statement_parser(ParserInput& in) {
  KOLVA_TRY(priority, opt_note(in, unique_priority_parser));
  KOLVA_TRY(keyword, token_alternatives(in, kCaseKeywords));
  KOLVA_TRY(paren, token(in, TokenKind::Paren));
  KOLVA_TRY(expression, case_expression(in));
  KOLVA_TRY(eparen, token(in, TokenKind::EParen));
  KOLVA_TRY(body, case_parser(in));
  KOLVA_TRY(endcase, token(in, TokenKind::Endcase));
  return CaseStatement::make_items(in.arena, priority, keyword, paren, expression, eparen, body.item, body.items,
                                   endcase);
}

// case_item ::= case_item_expression { , case_item_expression } : statement_or_null
//   | default [ : ] statement_or_null
Parsed<CaseItem*> case_item_parser(ParserInput& in) {
  // No expression begins with default: the order only puts default first among the expectations.
  return choice<default_item<CaseItem>, expressions_case_item>(in);
}

Parsed<CaseItem::Expressions_1_t> case_item_expression_repeat(ParserInput& in, TokenKind separator) {
  return separated_tail(in, separator, case_item_expression);
}

// randcase_statement ::= randcase randcase_item { randcase_item } endcase
Parsed<RandcaseStatement*> randcase_statement_parser(ParserInput& in) {
  KOLVA_TRY(randcase, token(in, TokenKind::Randcase));
  KOLVA_TRY(first, randcase_item_parser(in));
  KOLVA_TRY(rest, fold_repeat0_(in, randcase_item_parser));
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

}  // namespace kolva_parser
