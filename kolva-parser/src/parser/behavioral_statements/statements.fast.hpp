// The fast pass's claims on the productions of statements.cpp, which alone includes
// this file (parser/fast.hpp says what a claim holds to).
#pragma once

#include "kolva-parser/src/parser/fast.hpp"

namespace kolva_parser {

namespace {

// Whether the fast mode leaves out both the label and the attribute instances in place at the
// cursor: no name and its colon, nor a (*, stands there.
bool bare_statement_item(LookAhead ahead) {
  const bool labelled = is_name_kind(ahead.kind(0)) && ahead.kind(1) == static_cast<size_t>(TokenKind::Colon);
  return !labelled && !attribute_opens(ahead);
}

}  // namespace

}  // namespace kolva_parser
