// The fast pass's claims on the productions of specify_path_delays.cpp, which alone includes
// this file (parser/fast.hpp says what a claim holds to).
#pragma once

#include "kolva-parser/src/parser/fast.hpp"

namespace kolva_parser {

namespace {

// A bare list whose first value is (v, or (v : v : v, with names or numbers for v: that value is
// a parenthesised expression, which no comma continues, so the bracketed list reads the group.
// The values are read a level deeper in the bare list, in the bracket of its first value, than
// in the bracketed one.
bool unless_bare_delays(LookAhead ahead) {
  return lone_values_then_comma(ahead, 0) && ahead.nests_within_limit(2);
}

}  // namespace

}  // namespace kolva_parser
