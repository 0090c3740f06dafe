/*
 * Reads the delays written after #, either a single bare value or a parenthesised list of
 * min:typ:max expressions, into arena-built syntax nodes. The two public delay parsers share the
 * same pair of templates and differ only in the node they build and in the parser they pass for
 * the values after the first. Both forms start at the #, so the second reads it again once the
 * first has failed.
 */
#include "kolva-parser/src/parser/declarations/declaration_data_types/delays.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/expressions/numbers.hpp"
#include "kolva-parser/src/parser/expressions/primaries.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/declarations/declaration_data_types/delays.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

constexpr char kRealNumberLabel[] = "a real number";

// # delay_value, the first form of both delays
template <class Delay>
Parsed<Delay*> delay_of_value(ParserInput& in) {
  KOLVA_TRY(pound, token(in, TokenKind::Pound));
  KOLVA_TRY(value, delay_value_parser(in));
  return Delay::make_value(in.arena, pound, value);
}

// , mintypmax_expression
Parsed<Delay2::Mintypmax_3_t> further_value(ParserInput& in) {
  // The result type is named after Delay2, but Delay3 nests the same tuple as its third value, so
  // both must keep the same shape.
  KOLVA_TRY(comma, token(in, TokenKind::Comma));
  KOLVA_TRY(value, mintypmax_expression_parser(in));
  return tuple(in.arena, comma, value);
}

// , mintypmax_expression [ , mintypmax_expression ]
Parsed<Delay3::Mintypmax_3_t> second_and_third_values(ParserInput& in) {
  KOLVA_TRY(comma, token(in, TokenKind::Comma));
  KOLVA_TRY(value, mintypmax_expression_parser(in));
  // The third value is read only after a second, so it lives inside the second's tuple: for #(1,
  // 2, 3) the first is 1 and the rest holds 2, which in turn holds 3.
  KOLVA_TRY(third, opt_note<further_value>(in));
  return tuple(in.arena, comma, value, third);
}

// # ( mintypmax_expression, then the further values of the delay )
template <class Delay, auto further>
Parsed<Delay*> delay_of_values(ParserInput& in) {
  KOLVA_TRY(pound, token(in, TokenKind::Pound));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(first, mintypmax_expression_parser(in));
  KOLVA_TRY(rest, opt_note<further>(in));
  // This bounds the number of values: for a Delay2, #(1, 2, 3) leaves the second comma here, and
  // the form fails.
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return Delay::make_mintypmax(in.arena, pound, open, first, rest, close);
}

}  // namespace

// delay3 ::= # delay_value | # ( mintypmax_expression [ , mintypmax_expression
//   [ , mintypmax_expression ] ] )
Parsed<Delay3*> delay3_parser(ParserInput& in) {
  // No delay_value begins with a parenthesis, so #(5) fails the first form and falls to the
  // second.
  return choice<delay_of_value<Delay3>, delay_of_values<Delay3, second_and_third_values>>(in);
}

// delay2 ::= # delay_value | # ( mintypmax_expression [ , mintypmax_expression ] )
Parsed<Delay2*> delay2_parser(ParserInput& in) {
  return choice<delay_of_value<Delay2>, delay_of_values<Delay2, further_value>>(in);
}

// delay_value ::= unsigned_number | real_number | ps_identifier | time_literal | 1step
// The time literal is tried first: a number followed by a time unit is one delay.
Parsed<DelayValue*> delay_value_parser(ParserInput& in) {
  using D = DelayValue;
  return choice<lift<D::make_time_literal, time_literal_parser>,
                lift<D::make_unsigned_number, unsigned_number_parser>,
                lift<D::make_real_number, labelled<real_number_parser, kRealNumberLabel>>,
                lift<D::make_ps_identifier, ps_identifier_parser>,
                lift<D::make_one_step, token_of<TokenKind::OneStep>>>(in);
}

}  // namespace kolva_parser
