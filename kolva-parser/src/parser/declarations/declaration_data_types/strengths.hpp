// Strengths (IEEE 1800 Annex A.2.2.2): the drive and charge strengths of nets, continuous
// assignments and gates.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::DriveStrength*> drive_strength_parser(ParserInput& in);
Parsed<kolva_syntax::Strength0*> strength0_parser(ParserInput& in);
Parsed<kolva_syntax::Strength1*> strength1_parser(ParserInput& in);
Parsed<kolva_syntax::ChargeStrength*> charge_strength_parser(ParserInput& in);

// ( first , second ): one form of a drive or pull strength, each side a strength or a highz
// keyword, made alternative `make` of `Strength`.
template <class Strength, class Form, Strength* (*make)(kolva_syntax::Arena&, Form), auto first, auto second>
Parsed<Strength*> strength_pair(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(left, first(in));
  KOLVA_TRY(comma, token(in, TokenKind::Comma));
  KOLVA_TRY(right, second(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return make(in.arena, tuple(in.arena, open, left, comma, right, close));
}

}  // namespace kolva_parser
