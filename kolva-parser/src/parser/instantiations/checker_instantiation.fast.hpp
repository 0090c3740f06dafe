// The fast pass's claims on the productions of checker_instantiation.cpp, which alone includes
// this file (parser/fast.hpp says what a claim holds to).
#pragma once

#include "kolva-parser/src/parser/fast.hpp"

namespace kolva_parser {

bool unless_checker_instance(LookAhead ahead) {
  if (!is_name_kind(ahead.kind(0))) return false;
  if (ahead.kind(1) != static_cast<size_t>(TokenKind::ColonColon)) return unless_instance_after_name<>(ahead);
  return !is_name_kind(ahead.kind(2)) || !is_name_kind(ahead.kind(3)) ||
         !is_one_of(ahead.kind(4), {TokenKind::Bracket, TokenKind::Paren});
}

}  // namespace kolva_parser
