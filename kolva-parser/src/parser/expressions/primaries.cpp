#include "kolva-parser/src/parser/expressions/primaries.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/expressions/numbers.hpp"
#include "kolva-parser/src/parser/expressions/strings.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/expressions/primaries.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

Parsed<ConstantPrimary*> literal_constant_primary(ParserInput& in) {
  return alternative(in, primary_literal_parser(in), ConstantPrimary::make_primary_literal);
}

// ( constant_mintypmax_expression )
Parsed<ConstantPrimary*> parenthesised_constant_primary(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(expression, constant_mintypmax_expression_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return ConstantPrimary::make_mintypmax_expression(in.arena, tuple(in.arena, open, expression, close));
}

Parsed<PrimaryLiteral*> time_primary_literal(ParserInput& in) {
  return alternative(in, time_literal_parser(in), PrimaryLiteral::make_time_literal);
}

Parsed<PrimaryLiteral*> number_primary_literal(ParserInput& in) {
  return alternative(in, with_expected_label(in, number_parser(in), "a number"), PrimaryLiteral::make_number);
}

Parsed<PrimaryLiteral*> unbased_unsized_primary_literal(ParserInput& in) {
  return alternative(in, unbased_unsized_literal_parser(in), PrimaryLiteral::make_unbased_unsized_literal);
}

Parsed<PrimaryLiteral*> string_primary_literal(ParserInput& in) {
  return alternative(in, string_literal_parser(in), PrimaryLiteral::make_string_literal);
}

// The number of a time literal: one of the two is set.
struct TimeValue {
  FixedPointNumber* fixed_point;
  UnsignedNumber* unsigned_number;
};

Parsed<TimeValue> fixed_point_time_value(ParserInput& in) {
  KOLVA_TRY(number, fixed_point_number_parser(in));
  return TimeValue{number, nullptr};
}

Parsed<TimeValue> unsigned_time_value(ParserInput& in) {
  KOLVA_TRY(number, unsigned_number_parser(in));
  return TimeValue{nullptr, number};
}

struct TimeUnitSpelling {
  std::string_view text;
  TimeUnit* (*make)(Arena&, Metadata);
};

constexpr TimeUnitSpelling kTimeUnits[] = {
    {"s", TimeUnit::make_s},   {"ms", TimeUnit::make_ms}, {"us", TimeUnit::make_us},
    {"ns", TimeUnit::make_ns}, {"ps", TimeUnit::make_ps}, {"fs", TimeUnit::make_fs},
};

using BitSelect = Tuple3<Metadata, ConstantExpression*, Metadata>;

// [ constant_expression ]
Parsed<BitSelect> constant_bit_select_item(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(index, constant_expression_bp_parser(in, 0));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return BitSelect{open, index, close};
}

}  // namespace

// constant_primary ::= primary_literal | ps_parameter_identifier constant_select | ...
//   | ( constant_mintypmax_expression ) | ...
Parsed<ConstantPrimary*> constant_primary_parser(ParserInput& in) {
  // The literal and parenthesised forms; the other alternatives come with the grammar they need.
  return choice(in, {literal_constant_primary, parenthesised_constant_primary});
}

// primary_literal ::= number | time_literal | unbased_unsized_literal | string_literal
Parsed<PrimaryLiteral*> primary_literal_parser(ParserInput& in) {
  // The time literal first: a number followed by a unit is never a number and a stray name.
  return choice(in, {time_primary_literal, number_primary_literal, unbased_unsized_primary_literal,
                     string_primary_literal});
}

// time_literal ::= unsigned_number time_unit | fixed_point_number time_unit
Parsed<TimeLiteral*> time_literal_parser(ParserInput& in) {
  KOLVA_TRY(value, choice(in, {fixed_point_time_value, unsigned_time_value}));
  KOLVA_TRY(unit, time_unit_parser(in));
  if (value.fixed_point != nullptr) {
    return TimeLiteral::make_fixed_point(in.arena, tuple(in.arena, value.fixed_point, unit));
  }
  return TimeLiteral::make_unsigned(in.arena, tuple(in.arena, value.unsigned_number, unit));
}

// time_unit ::= s | ms | us | ns | ps | fs
Parsed<TimeUnit*> time_unit_parser(ParserInput& in) {
  const SpannedToken* next = in.current();
  if (next != nullptr && next->token.kind == TokenKind::SimpleIdentifier) {
    for (const TimeUnitSpelling& unit : kTimeUnits) {
      if (next->token.text != unit.text) continue;
      in.advance();
      return unit.make(in.arena, Metadata{&next->span});
    }
  }
  return fail_with_label(in, "a time unit");
}

// constant_bit_select ::= { [ constant_expression ] }
Parsed<ConstantBitSelect*> constant_bit_select_parser(ParserInput& in) {
  KOLVA_TRY(selects, fold_repeat0_(in, constant_bit_select_item));
  return in.arena.make<ConstantBitSelect>(selects);
}

}  // namespace kolva_parser
