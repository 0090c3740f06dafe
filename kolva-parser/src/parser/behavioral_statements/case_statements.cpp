#include "kolva-parser/src/parser/behavioral_statements/case_statements.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/behavioral_statements/case_statements.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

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

}  // namespace

// range_list ::= value_range { , value_range }
Parsed<RangeList*> range_list_parser(ParserInput& in) {
  KOLVA_TRY(first, value_range_parser(in));
  KOLVA_TRY(rest, fold_repeat0_(in, comma_item<ValueRange*, value_range_parser>));
  return in.arena.make<RangeList>(first, rest);
}

// value_range ::= expression | [ expression : expression ] | [ $ : expression ]
//   | [ expression : $ ] | [ expression +/- expression ] | [ expression +%- expression ]
Parsed<ValueRange*> value_range_parser(ParserInput& in) {
  // The forms with $ before the general range, which would read a $ as an expression.
  using V = ValueRange;
  return choice<lift<V::make_expression, expression_bp_parser, 0>,
                from_dollar,
                to_dollar,
                bracketed_range<TokenKind::Colon, V::make_range>,
                bracketed_range<TokenKind::PlusSlashMinus, V::make_absolute_tolerance>,
                bracketed_range<TokenKind::PlusPercentMinus, V::make_relative_tolerance>>(in);
}

}  // namespace kolva_parser
