// The fast pass's claims on the productions of identifiers.cpp, which alone includes
// this file (parser/fast.hpp says what a claim holds to).
#pragma once

#include "kolva-parser/src/parser/fast.hpp"

namespace kolva_parser {

// Read in expressions/primaries.fast.hpp: the names up to `end`, as hierarchical_identifier_parser
// reads them where no select follows any.
kolva_syntax::HierarchicalIdentifier* dotted_hierarchical_identifier(ParserInput& in, size_t end);

namespace {

// A path step at a name that neither its select nor its . follows, or that one index of one
// token follows, as in a[i] or a[0], and neither [ nor . after that: the step would fail there.
// The index is read as a constant expression, whose nesting guard cannot cut within the limit,
// and a name or number alone reads nothing nested.
bool unless_path_step(LookAhead ahead) {
  static constexpr FirstSet kSeconds{TokenKind::Bracket, TokenKind::Period};
  if (!kSeconds.has(ahead.kind(1))) return true;
  const size_t index = ahead.kind(2);
  return ahead.kind(1) == static_cast<size_t>(TokenKind::Bracket) &&
         (is_name_kind(index) || index == static_cast<size_t>(TokenKind::UnsignedNumber)) &&
         ahead.kind(3) == static_cast<size_t>(TokenKind::EBracket) && !kSeconds.has(ahead.kind(4)) &&
         ahead.nests_within_limit();
}

// Whether the names that .s join up to `end` have no selects on their path: each step is taken
// at its ., and the last name's is refused, or fails without a Cut, where no name follows its .
// or no . follows the selects after it. Those are read as constant expressions, whose nesting
// guards cannot cut within the limit where the selects end near enough to be told.
bool unless_selected_step(const LookAhead& ahead, size_t end) {
  size_t after = end;
  while (ahead.kind(after) == static_cast<size_t>(TokenKind::Bracket)) {
    after = group_end(ahead, after);
    if (after == 0) return false;
  }
  return after == end || (ahead.kind(after) != static_cast<size_t>(TokenKind::Period) && ahead.nests_within_limit());
}

// The fast mode's reading of a hierarchical identifier whose names .s join with no $root and no
// select, a.b.c, as the production reads it there; elsewhere, and in every other mode, null,
// reading nothing.
inline kolva_syntax::HierarchicalIdentifier* lone_hierarchical_identifier(ParserInput& in) {
  if (!takes_shortcuts(in)) return nullptr;
  const LookAhead ahead(in);
  if (!is_name_kind(ahead.kind(0))) return nullptr;
  const size_t end = dotted_names_end(ahead);
  if (!unless_selected_step(ahead, end)) return nullptr;
  return dotted_hierarchical_identifier(in, end);
}

}  // namespace

}  // namespace kolva_parser
