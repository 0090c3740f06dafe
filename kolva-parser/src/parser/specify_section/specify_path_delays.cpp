#include "kolva-parser/src/parser/specify_section/specify_path_delays.hpp"

#include <type_traits>

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/expressions/primaries.hpp"
#include "kolva-parser/src/parser/memo.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/specify_section/specify_path_delays.hpp"

#include "kolva-parser/src/parser/specify_section/specify_path_delays.fast.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// The path delay expression of one position of a list (t_path_delay_expression,
// trise_path_delay_expression, ..., tzx_path_delay_expression): each is a path delay expression
// named by its position.
template <class Position>
constexpr auto path_delay_expression_as = wrapped<Position, path_delay_expression_parser>;

// , and the path delay expression of the next position
template <class Position>
Parsed<Tuple2<Metadata, Position*>> then(ParserInput& in) {
  KOLVA_TRY(comma, token(in, TokenKind::Comma));
  KOLVA_TRY(expression, path_delay_expression_as<Position>(in));
  return Tuple2<Metadata, Position*>{comma, expression};
}

using Six = std::remove_pointer_t<ListOfPathDelayExpressions::Six_t>;

// t01 , t10 , t0z , tz1 , t1z , tz0: the six values, and the start of the twelve
Parsed<Six> six_values(ParserInput& in) {
  KOLVA_TRY(t01, path_delay_expression_as<T01PathDelayExpression>(in));
  KOLVA_TRY(t10, then<T10PathDelayExpression>(in));
  KOLVA_TRY(t0z, then<T0zPathDelayExpression>(in));
  KOLVA_TRY(tz1, then<Tz1PathDelayExpression>(in));
  KOLVA_TRY(t1z, then<T1zPathDelayExpression>(in));
  KOLVA_TRY(tz0, then<Tz0PathDelayExpression>(in));
  return Six{t01, t10._0, t10._1, t0z._0, t0z._1, tz1._0, tz1._1, t1z._0, t1z._1, tz0._0, tz0._1};
}

Parsed<ListOfPathDelayExpressions*> twelve(ParserInput& in) {
  KOLVA_TRY(first, six_values(in));
  KOLVA_TRY(t0x, then<T0xPathDelayExpression>(in));
  KOLVA_TRY(tx1, then<Tx1PathDelayExpression>(in));
  KOLVA_TRY(t1x, then<T1xPathDelayExpression>(in));
  KOLVA_TRY(tx0, then<Tx0PathDelayExpression>(in));
  KOLVA_TRY(txz, then<TxzPathDelayExpression>(in));
  KOLVA_TRY(tzx, then<TzxPathDelayExpression>(in));
  const Six& f = first;
  return ListOfPathDelayExpressions::make_twelve(
      in.arena, ListOfPathDelayExpressions::Twelve_0_t{f._0, f._1, f._2, f._3, f._4, f._5, f._6, f._7, f._8, f._9,
                                                       f._10, t0x._0},
      ListOfPathDelayExpressions::Twelve_1_t{t0x._1, tx1._0, tx1._1, t1x._0, t1x._1, tx0._0, tx0._1, txz._0, txz._1,
                                             tzx._0, tzx._1});
}

Parsed<ListOfPathDelayExpressions*> six(ParserInput& in) {
  KOLVA_TRY(values, six_values(in));
  return ListOfPathDelayExpressions::make_six(in.arena, in.arena.make<Six>(values));
}

Parsed<ListOfPathDelayExpressions*> three(ParserInput& in) {
  KOLVA_TRY(rise, path_delay_expression_as<TrisePathDelayExpression>(in));
  KOLVA_TRY(fall, then<TfallPathDelayExpression>(in));
  KOLVA_TRY(z, then<TzPathDelayExpression>(in));
  return ListOfPathDelayExpressions::make_three(in.arena, rise, fall._0, fall._1, z._0, z._1);
}

Parsed<ListOfPathDelayExpressions*> two(ParserInput& in) {
  KOLVA_TRY(rise, path_delay_expression_as<TrisePathDelayExpression>(in));
  KOLVA_TRY(fall, then<TfallPathDelayExpression>(in));
  return ListOfPathDelayExpressions::make_two(in.arena, rise, fall._0, fall._1);
}

Parsed<ListOfPathDelayExpressions*> one(ParserInput& in) {
  KOLVA_TRY(value, path_delay_expression_as<TPathDelayExpression>(in));
  return ListOfPathDelayExpressions::make_one(in.arena, value);
}

constexpr CountedForm<ListOfPathDelayExpressions*> kDelayForms[] = {{12, twelve}, {6, six}, {3, three}, {2, two},
                                                                    {1, one}};

// ( list_of_path_delay_expressions )
Parsed<PathDelayValue*> parenthesised_delays(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(delays, list_of_path_delay_expressions_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return PathDelayValue::make_parenthesised(in.arena, open, delays, close);
}

// list_of_path_delay_expressions, the form without brackets of its own
Parsed<PathDelayValue*> bare_delays(ParserInput& in) {
  if (refuses<unless_bare_delays, bare_delays>(in)) return Failure{ParseError::Mode::Backtrack};
  KOLVA_TRY(delays, list_of_path_delay_expressions_parser(in));
  return PathDelayValue::make_list_of_path_delay_expressions(in.arena, delays);
}

}  // namespace

// path_delay_value ::= list_of_path_delay_expressions | ( list_of_path_delay_expressions )
Parsed<PathDelayValue*> path_delay_value_parser(ParserInput& in) {
  return choice<bare_delays, parenthesised_delays>(in);
}

// list_of_path_delay_expressions ::= t_path_delay_expression
//   | trise_path_delay_expression , tfall_path_delay_expression
//   | trise_path_delay_expression , tfall_path_delay_expression , tz_path_delay_expression
//   | t01_path_delay_expression , t10_path_delay_expression , t0z_path_delay_expression ,
//     tz1_path_delay_expression , t1z_path_delay_expression , tz0_path_delay_expression
//   | t01_path_delay_expression , t10_path_delay_expression , t0z_path_delay_expression ,
//     tz1_path_delay_expression , t1z_path_delay_expression , tz0_path_delay_expression ,
//     t0x_path_delay_expression , tx1_path_delay_expression , t1x_path_delay_expression ,
//     tx0_path_delay_expression , txz_path_delay_expression , tzx_path_delay_expression
Parsed<ListOfPathDelayExpressions*> list_of_path_delay_expressions_parser(ParserInput& in) {
  // Longest first: each form begins with every shorter one, and a choice takes the first that
  // parses. The values are remembered expressions, so the forms that fail cost little.
  return counted_choice<path_delay_expression_parser, TokenKind::Comma, kDelayForms>(in);
}

// path_delay_expression ::= constant_mintypmax_expression
// Remembered: every form of a delay list reads its values again from the first.
Parsed<PathDelayExpression*> path_delay_expression_parser(ParserInput& in) {
  return remembered<wrapped<PathDelayExpression, constant_mintypmax_expression_parser>>(in);
}

}  // namespace kolva_parser
