/*
 * Parses the parenthesized strength of a pulldown or pullup source, either as a pair in one of two
 * orders or as a single strength. Both parsers try the same two pairs through choice and differ
 * only in which single strength they accept.
 */
#include "kolva-parser/src/parser/primitive_instances/primitive_strengths.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/strengths.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/primitive_instances/primitive_strengths.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// ( strength ): the single strength of a pull source.
template <class Strength, class Form, Strength* (*make)(Arena&, Form), auto strength>
Parsed<Strength*> single_strength(ParserInput& in) {
  // The parentheses are kept in the node with the value, in the order that Form lists them.
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(value, strength(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return make(in.arena, tuple(in.arena, open, value, close));
}

}  // namespace

// pulldown_strength ::= ( strength0 , strength1 ) | ( strength1 , strength0 ) | ( strength0 )
Parsed<PulldownStrength*> pulldown_strength_parser(ParserInput& in) {
  using P = PulldownStrength;
  // All three alternatives begin with `(`, so `(strong0)` enters the first pair, fails where a
  // comma is due, and must be read again from the parenthesis by the last one.
  return choice<strength_pair<P, P::Strength01_t, P::make_strength01, strength0_parser, strength1_parser>,
                strength_pair<P, P::Strength10_t, P::make_strength10, strength1_parser, strength0_parser>,
                single_strength<P, P::Strength0_t, P::make_strength0, strength0_parser>>(in);
}

// pullup_strength ::= ( strength0 , strength1 ) | ( strength1 , strength0 ) | ( strength1 )
Parsed<PullupStrength*> pullup_strength_parser(ParserInput& in) {
  using P = PullupStrength;
  // A lone strength must be a strength1 here: `(pull1)` is accepted and `(pull0)` is not.
  return choice<strength_pair<P, P::Strength01_t, P::make_strength01, strength0_parser, strength1_parser>,
                strength_pair<P, P::Strength10_t, P::make_strength10, strength1_parser, strength0_parser>,
                single_strength<P, P::Strength1_t, P::make_strength1, strength1_parser>>(in);
}

}  // namespace kolva_parser
