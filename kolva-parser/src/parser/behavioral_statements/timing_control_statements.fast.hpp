// The fast pass's claims on the productions of timing_control_statements.cpp, which alone includes
// this file (parser/fast.hpp says what a claim holds to).
#pragma once

#include "kolva-parser/src/parser/fast.hpp"

namespace kolva_parser {

namespace {

// Whether @ ( stands at the cursor: no name begins with (, so both named forms of a clocking event
// fail at once after the @, and the parenthesised one is read alone.
bool parenthesized_clocking_event_at(LookAhead ahead) {
  return ahead.kind(0) == static_cast<size_t>(TokenKind::At) && ahead.kind(1) == static_cast<size_t>(TokenKind::Paren);
}

// Whether an @ at the cursor begins neither @ * nor @ ( *, which fail at the token after @ or
// after its ( where it does not: only a clocking event can follow.
bool clocking_event_at(LookAhead ahead) {
  const size_t second = ahead.kind(1);
  return ahead.kind(0) == static_cast<size_t>(TokenKind::At) && second != static_cast<size_t>(TokenKind::Star) &&
         (second != static_cast<size_t>(TokenKind::Paren) || ahead.kind(2) != static_cast<size_t>(TokenKind::Star));
}

}  // namespace

}  // namespace kolva_parser
