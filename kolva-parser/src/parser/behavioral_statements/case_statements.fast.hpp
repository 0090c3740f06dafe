// The fast pass's claims on the productions of case_statements.cpp, which alone includes
// this file (parser/fast.hpp says what a claim holds to).
#pragma once

#include "kolva-parser/src/parser/fast.hpp"

namespace kolva_parser {
namespace {

// Whether the fast mode reads the value range at the cursor as one of its bracketed forms: at a [
// that no $ follows, where no `expression` begins, the forms that begin with $ fail at once and
// those that begin so are told apart after their first bound.
template <auto expression>
[[gnu::always_inline]] inline bool reads_bracketed_value_range(ParserInput& in) {
  return fast_skips<expression>(in) && in.next_of(TokenKind::Bracket) != nullptr &&
         LookAhead(in).kind(1) != static_cast<size_t>(TokenKind::Dollar);
}

}  // namespace
}  // namespace kolva_parser
