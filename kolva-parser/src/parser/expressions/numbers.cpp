#include "kolva-parser/src/parser/expressions/numbers.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/expressions/numbers.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// One token of `kind` as a leaf.
template <class Leaf>
Parsed<Leaf*> number_leaf(ParserInput& in, TokenKind kind, std::string_view label) {
  const SpannedToken* next = in.next_of(kind);
  if (next == nullptr) return fail_with_label(in, label);
  in.advance();
  return in.arena.make<Leaf>(lexeme_of(*next));
}

// [ size ] decimal_base unsigned_number, and the x and z forms: one token, expecting nothing,
// as the unsigned alternative after it names what a decimal number is.
Parsed<DecimalNumber*> based_decimal_number(ParserInput& in) {
  const SpannedToken* next = in.next_of(TokenKind::DecimalNumber);
  if (next == nullptr) return in.fail();
  in.advance();
  return DecimalNumber::make_based(in.arena, lexeme_of(*next));
}

constexpr char kDecimalNumber[] = "a decimal number";
constexpr char kIntegralNumber[] = "an integral number";
constexpr char kRealNumber[] = "a real number";

}  // namespace

// number ::= integral_number | real_number
Parsed<Number*> number_parser(ParserInput& in) { return choice<lift<Number::make_integral_number, labelled<integral_number_parser, kIntegralNumber>>,
                lift<Number::make_real_number, labelled<real_number_parser, kRealNumber>>>(in); }

// integral_number ::= decimal_number | octal_number | binary_number | hex_number
Parsed<IntegralNumber*> integral_number_parser(ParserInput& in) {
  return choice<lift<IntegralNumber::make_decimal_number, labelled<decimal_number_parser, kDecimalNumber>>,
                lift<IntegralNumber::make_octal_number, octal_number_parser>,
                lift<IntegralNumber::make_binary_number, binary_number_parser>,
                lift<IntegralNumber::make_hex_number, hex_number_parser>>(in);
}

// decimal_number ::= unsigned_number | [ size ] decimal_base unsigned_number
//   | [ size ] decimal_base x_digit { _ } | [ size ] decimal_base z_digit { _ }
Parsed<DecimalNumber*> decimal_number_parser(ParserInput& in) {
  return choice<based_decimal_number, lift<DecimalNumber::make_unsigned_number, unsigned_number_parser>>(in);
}

// binary_number ::= [ size ] binary_base binary_value
Parsed<BinaryNumber*> binary_number_parser(ParserInput& in) {
  return number_leaf<BinaryNumber>(in, TokenKind::BinaryNumber, "a binary number");
}

// octal_number ::= [ size ] octal_base octal_value
Parsed<OctalNumber*> octal_number_parser(ParserInput& in) {
  return number_leaf<OctalNumber>(in, TokenKind::OctalNumber, "an octal number");
}

// hex_number ::= [ size ] hex_base hex_value
Parsed<HexNumber*> hex_number_parser(ParserInput& in) {
  return number_leaf<HexNumber>(in, TokenKind::HexNumber, "a hex number");
}

// real_number ::= fixed_point_number | unsigned_number [ . unsigned_number ] exp [ sign ] unsigned_number
Parsed<RealNumber*> real_number_parser(ParserInput& in) {
  return choice<lift<RealNumber::make_fixed_point_number, fixed_point_number_parser>,
                lift<RealNumber::make_scientific_number, scientific_number_parser>>(in);
}

// fixed_point_number ::= unsigned_number . unsigned_number
Parsed<FixedPointNumber*> fixed_point_number_parser(ParserInput& in) {
  return number_leaf<FixedPointNumber>(in, TokenKind::FixedPointNumber, "a fixed-point number");
}

// unsigned_number [ . unsigned_number ] exp [ sign ] unsigned_number
Parsed<ScientificNumber*> scientific_number_parser(ParserInput& in) {
  return number_leaf<ScientificNumber>(in, TokenKind::ScientificNumber, "a scientific-notation number");
}

// unsigned_number ::= decimal_digit { _ | decimal_digit }
Parsed<UnsignedNumber*> unsigned_number_parser(ParserInput& in) {
  return number_leaf<UnsignedNumber>(in, TokenKind::UnsignedNumber, "an unsigned number");
}

// unbased_unsized_literal ::= '0 | '1 | 'z_or_x
Parsed<UnbasedUnsizedLiteral*> unbased_unsized_literal_parser(ParserInput& in) {
  return number_leaf<UnbasedUnsizedLiteral>(in, TokenKind::UnbasedUnsizedLiteral, "an unsized literal");
}

}  // namespace kolva_parser
