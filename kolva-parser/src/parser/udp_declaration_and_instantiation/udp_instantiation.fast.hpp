// The fast pass's claims on the productions of udp_instantiation.cpp, which alone includes
// this file (parser/fast.hpp says what a claim holds to).
#pragma once

#include "kolva-parser/src/parser/fast.hpp"

namespace kolva_parser {

namespace {

// After the name stand a drive strength's or an unnamed instance's (, a delay's # or the
// instance's name. A . after the instance's ( or the delay's is a module's named connection or
// parameter, where the terminal or the delay value fails at once: name u (.a(x)), name #(.W(1)).
bool unless_udp_instance(LookAhead ahead) {
  if (unless_instance_after_name<TokenKind::Paren, TokenKind::Pound>(ahead)) return true;
  const size_t second = ahead.kind(1);
  const size_t open = is_name_kind(second) || second == static_cast<size_t>(TokenKind::Pound) ? 2 : 1;
  return is_name_kind(ahead.kind(0)) && ahead.kind(open) == static_cast<size_t>(TokenKind::Paren) &&
         ahead.kind(open + 1) == static_cast<size_t>(TokenKind::Period);
}

}  // namespace

}  // namespace kolva_parser
