// The fast pass's claims on the productions of looping_statements.cpp, which alone includes
// this file (parser/fast.hpp says what a claim holds to).
#pragma once

#include "kolva-parser/src/parser/fast.hpp"

namespace kolva_parser {

namespace {

// Whether an integer atom type without the ' of an assignment pattern stands at the cursor, as in
// for (int i = 0; ...): the only lvalue it may begin is that pattern's, which fails at the token
// after the type, before any guarded part can begin there. So no variable assignment reads it.
bool declares_atom_typed_variable(LookAhead ahead) {
  static const FirstSet* const atom_types = learnt_first_set<integer_atom_type_parser>();
  return atom_types->has(ahead.kind(0)) && ahead.kind(1) != static_cast<size_t>(TokenKind::Apost);
}

}  // namespace

}  // namespace kolva_parser
