#include "kolva-parser/src/parser/expressions/primaries.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/expressions/numbers.hpp"
#include "kolva-parser/src/parser/expressions/strings.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/expressions/expressions.hpp"
#include "kolva-syntax/generated/expressions/primaries.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"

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

namespace {

Parsed<Primary*> literal_primary(ParserInput& in) {
  return alternative(in, primary_literal_parser(in), Primary::make_primary_literal);
}

// ( mintypmax_expression )
Parsed<Primary*> parenthesised_primary(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(expression, mintypmax_expression_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return Primary::make_mintypmax_expression(in.arena, tuple(in.arena, open, expression, close));
}

Parsed<Primary*> this_primary(ParserInput& in) {
  return alternative(in, token(in, TokenKind::This), Primary::make_this);
}

Parsed<Primary*> dollar_primary(ParserInput& in) {
  return alternative(in, token(in, TokenKind::Dollar), Primary::make_dollar);
}

Parsed<Primary*> null_primary(ParserInput& in) {
  return alternative(in, token(in, TokenKind::Null), Primary::make_null);
}

using MemberSelect = Tuple3<Metadata, MemberIdentifier*, ConstantBitSelect*>;
using MemberChain = Tuple3<List<MemberSelect>, Metadata, MemberIdentifier*>;

// . member_identifier constant_bit_select, kept only when a further . follows it
Parsed<MemberSelect> constant_member_select(ParserInput& in) {
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(member, identifier_as<MemberIdentifier>(in));
  KOLVA_TRY(select, constant_bit_select_parser(in));
  KOLVA_TRY(next_period, peek_token(in, TokenKind::Period));
  return MemberSelect{period, member, select};
}

// { . member_identifier constant_bit_select } . member_identifier
Parsed<MemberChain*> constant_member_chain(ParserInput& in) {
  KOLVA_TRY(members, fold_repeat0_(in, constant_member_select));
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(member, identifier_as<MemberIdentifier>(in));
  return tuple(in.arena, members, period, member);
}

using PartSelect = Tuple3<Metadata, ConstantPartSelectRange*, Metadata>;

// [ constant_part_select_range ]
Parsed<PartSelect*> constant_part_select(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(range, constant_part_select_range_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return tuple(in.arena, open, range, close);
}

Parsed<ConstantPartSelectRange*> constant_range_select(ParserInput& in) {
  return alternative(in, constant_range_parser(in), ConstantPartSelectRange::make_constant_range);
}

Parsed<ConstantPartSelectRange*> constant_indexed_range_select(ParserInput& in) {
  return alternative(in, constant_indexed_range_alternatives(in), ConstantPartSelectRange::make_constant_indexed_range);
}

// constant_expression t constant_expression, for t one of +: and -:
template <TokenKind t, ConstantIndexedRange* (*make)(Arena&, Tuple3<ConstantExpression*, Metadata, ConstantExpression*>*)>
Parsed<ConstantIndexedRange*> constant_indexed_range(ParserInput& in) {
  KOLVA_TRY(base, constant_expression_bp_parser(in, 0));
  KOLVA_TRY(op, token(in, t));
  KOLVA_TRY(width, constant_expression_bp_parser(in, 0));
  return make(in.arena, tuple(in.arena, base, op, width));
}

}  // namespace

// primary ::= primary_literal | ... | ( mintypmax_expression ) | ... | this | $ | null
Parsed<Primary*> primary_parser(ParserInput& in) {
  return choice(in, {literal_primary, parenthesised_primary, this_primary, dollar_primary, null_primary});
}

// constant_select ::= [ { . member_identifier constant_bit_select } . member_identifier ]
//   constant_bit_select [ [ constant_part_select_range ] ]
Parsed<ConstantSelect*> constant_select_parser(ParserInput& in) {
  KOLVA_TRY(members, opt_note(in, constant_member_chain));
  KOLVA_TRY(bits, constant_bit_select_parser(in));
  KOLVA_TRY(part, opt_note(in, constant_part_select));
  return in.arena.make<ConstantSelect>(members, bits, part);
}

// constant_part_select_range ::= constant_range | constant_indexed_range
Parsed<ConstantPartSelectRange*> constant_part_select_range_parser(ParserInput& in) {
  return choice(in, {constant_range_select, constant_indexed_range_select});
}

// constant_indexed_range ::= constant_expression +: constant_expression
//   | constant_expression -: constant_expression
Parsed<ConstantIndexedRange*> constant_indexed_range_alternatives(ParserInput& in) {
  return choice<ConstantIndexedRange*>(in, {constant_indexed_range<TokenKind::PlusColon, ConstantIndexedRange::make_plus>,
                                            constant_indexed_range<TokenKind::MinusColon, ConstantIndexedRange::make_minus>});
}

}  // namespace kolva_parser
