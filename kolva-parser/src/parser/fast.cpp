#include "kolva-parser/src/parser/fast.hpp"

namespace kolva_parser {

size_t group_end(const LookAhead& ahead, size_t open) {
  constexpr size_t kFurthest = 64;
  const size_t opening = ahead.kind(open);
  const size_t closing = static_cast<size_t>(opening == static_cast<size_t>(TokenKind::Paren)   ? TokenKind::EParen
                                             : opening == static_cast<size_t>(TokenKind::Brace) ? TokenKind::EBrace
                                                                                                : TokenKind::EBracket);
  size_t depth = 0;
  for (size_t offset = open; offset < kFurthest; ++offset) {
    const size_t kind = ahead.kind(offset);
    if (kind == FirstSet::kEndOfInput) return 0;
    if (kind == opening) {
      ++depth;
    } else if (kind == closing && --depth == 0) {
      return offset + 1;
    }
  }
  return 0;
}

namespace {

// A name or a number.
bool is_lone_value(size_t kind) {
  return is_name_kind(kind) || (kind >= static_cast<size_t>(TokenKind::UnsignedNumber) &&
                                kind <= static_cast<size_t>(TokenKind::ScientificNumber));
}

}  // namespace

bool lone_values_then_comma(const LookAhead& ahead, size_t open) {
  if (ahead.kind(open) != static_cast<size_t>(TokenKind::Paren)) return false;
  size_t offset = open + 1;
  while (is_lone_value(ahead.kind(offset)) && ahead.kind(offset + 1) == static_cast<size_t>(TokenKind::Colon)) {
    offset += 2;
  }
  return is_lone_value(ahead.kind(offset)) && ahead.kind(offset + 1) == static_cast<size_t>(TokenKind::Comma);
}

size_t dotted_names_end(const LookAhead& ahead) {
  size_t end = 1;
  while (ahead.kind(end) == static_cast<size_t>(TokenKind::Period) && is_name_kind(ahead.kind(end + 1))) end += 2;
  return end;
}

}  // namespace kolva_parser
