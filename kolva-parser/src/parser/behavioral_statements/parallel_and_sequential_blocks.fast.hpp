// The fast pass's claims on the productions of parallel_and_sequential_blocks.cpp, which alone includes
// this file (parser/fast.hpp says what a claim holds to).
#pragma once

#include "kolva-parser/src/parser/fast.hpp"

namespace kolva_parser {

namespace {

// Whether a name followed by <=, or by the ( of a call's arguments, stands at the cursor: no
// declaration begins so. A data declaration takes the name as its type or as its first variable
// and fails at the token after it, where only the guard of the type, a level down, may have
// stopped it.
bool statement_before_declarations(LookAhead ahead) {
  const size_t second = ahead.kind(1);
  return is_name_kind(ahead.kind(0)) && ahead.nests_within_limit() &&
         (second == static_cast<size_t>(TokenKind::LtEq) ||
          (second == static_cast<size_t>(TokenKind::Paren) && ahead.kind(2) != static_cast<size_t>(TokenKind::Star)));
}

}  // namespace

}  // namespace kolva_parser
