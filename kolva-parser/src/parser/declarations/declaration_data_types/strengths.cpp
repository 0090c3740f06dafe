/*
 * Reads the parenthesised strengths of drive and charge specifications into syntax nodes. Single
 * keywords are matched through tables that pair a token kind with the maker of its node, and the
 * strength parsers built on them serve as the sides of the pair forms that strength_pair
 * assembles. The highz keywords are in neither strength table, so a pair accepts one only where
 * its form names that token.
 */
#include "kolva-parser/src/parser/declarations/declaration_data_types/strengths.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/declarations/declaration_data_types/strengths.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

constexpr TokenAlternative<Strength0> kStrength0[] = {
    {TokenKind::Supply0, Strength0::make_supply0},
    {TokenKind::Strong0, Strength0::make_strong0},
    {TokenKind::Pull0, Strength0::make_pull0},
    {TokenKind::Weak0, Strength0::make_weak0},
};

constexpr TokenAlternative<Strength1> kStrength1[] = {
    {TokenKind::Supply1, Strength1::make_supply1},
    {TokenKind::Strong1, Strength1::make_strong1},
    {TokenKind::Pull1, Strength1::make_pull1},
    {TokenKind::Weak1, Strength1::make_weak1},
};

constexpr TokenAlternative<ChargeStrengthSize> kChargeStrengthSizes[] = {
    {TokenKind::Small, ChargeStrengthSize::make_small},
    {TokenKind::Medium, ChargeStrengthSize::make_medium},
    {TokenKind::Large, ChargeStrengthSize::make_large},
};

Parsed<ChargeStrengthSize*> charge_strength_size(ParserInput& in) {
  return token_alternatives(in, kChargeStrengthSizes);
}

}  // namespace

// drive_strength ::= ( strength0 , strength1 ) | ( strength1 , strength0 ) | ( strength0 , highz1 )
//   | ( strength1 , highz0 ) | ( highz0 , strength1 ) | ( highz1 , strength0 )
Parsed<DriveStrength*> drive_strength_parser(ParserInput& in) {
  using D = DriveStrength;
  // The six forms exclude one another by the kinds of their two sides, so at most one can match.
  // For ( strong0 , highz1 ) the first form reads as far as the comma and fails, since highz1 is
  // no strength1, and the third form takes it. ( highz0 , highz1 ) matches none, and neither do
  // two strengths of the same digit.
  return choice<strength_pair<DriveStrength, D::Strength01_t, D::make_strength01, strength0_parser, strength1_parser>,
                strength_pair<DriveStrength, D::Strength10_t, D::make_strength10, strength1_parser, strength0_parser>,
                strength_pair<DriveStrength, D::Strength0Highz1_t, D::make_strength0_highz1, strength0_parser,
                              token_of<TokenKind::Highz1>>,
                strength_pair<DriveStrength, D::Strength1Highz0_t, D::make_strength1_highz0, strength1_parser,
                              token_of<TokenKind::Highz0>>,
                strength_pair<DriveStrength, D::Highz0Strength1_t, D::make_highz0_strength1, token_of<TokenKind::Highz0>,
                              strength1_parser>,
                strength_pair<DriveStrength, D::Highz1Strength0_t, D::make_highz1_strength0, token_of<TokenKind::Highz1>,
                              strength0_parser>>(in);
}

// strength0 ::= supply0 | strong0 | pull0 | weak0
Parsed<Strength0*> strength0_parser(ParserInput& in) { return token_alternatives(in, kStrength0); }

// strength1 ::= supply1 | strong1 | pull1 | weak1
Parsed<Strength1*> strength1_parser(ParserInput& in) { return token_alternatives(in, kStrength1); }

// charge_strength ::= ( small ) | ( medium ) | ( large )
Parsed<ChargeStrength*> charge_strength_parser(ParserInput& in) {
  // Both parentheses are required and are kept in the node along with the size, so the tree holds
  // every token read here.
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(size, charge_strength_size(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return in.arena.make<ChargeStrength>(open, size, close);
}

}  // namespace kolva_parser
