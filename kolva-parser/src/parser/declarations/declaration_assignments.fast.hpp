// The fast pass's claims on the productions of declaration_assignments.cpp, which alone includes
// this file (parser/fast.hpp says what a claim holds to).
#pragma once

#include "kolva-parser/src/parser/fast.hpp"

namespace kolva_parser {

namespace {

// A value of the form (v, v), PATHPULSE$ = (1, 2): a parenthesised expression, which no comma
// continues. Its values are read a level deeper here, in the bracket, than as the pulse limits.
bool unless_plain_specparam(LookAhead ahead) {
  return is_name_kind(ahead.kind(0)) && ahead.kind(1) == static_cast<size_t>(TokenKind::Eq) &&
         lone_values_then_comma(ahead, 2) && ahead.nests_within_limit(2);
}

}  // namespace

}  // namespace kolva_parser
