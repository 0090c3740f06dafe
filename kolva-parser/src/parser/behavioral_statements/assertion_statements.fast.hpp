// The fast pass's claims on the productions of assertion_statements.cpp, which alone includes
// this file (parser/fast.hpp says what a claim holds to).
#pragma once

#include "kolva-parser/src/parser/fast.hpp"

namespace kolva_parser {

namespace {

// At a name, an assertion item is labelled, so a : follows the name, or it is a checker
// instance: the fast mode refuses it at the names that begin declarations, p::t x.
bool unless_labelled_or_checker(LookAhead ahead) {
  return is_name_kind(ahead.kind(0)) && ahead.kind(1) != static_cast<size_t>(TokenKind::Colon) &&
         unless_checker_instance(ahead);
}

}  // namespace

}  // namespace kolva_parser
