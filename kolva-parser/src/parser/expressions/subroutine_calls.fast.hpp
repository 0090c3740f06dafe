// The fast pass's claims on the productions of subroutine_calls.cpp, which alone includes
// this file (parser/fast.hpp says what a claim holds to).
#pragma once

#include "kolva-parser/src/parser/fast.hpp"

namespace kolva_parser {

namespace {

// Whether the close of the group at `open` is followed by one of `kinds`, or lies too far to tell.
bool group_followed_by(LookAhead ahead, size_t open, std::initializer_list<TokenKind> kinds) {
  const size_t end = group_end(ahead, open);
  return end == 0 || is_one_of(ahead.kind(end), kinds);
}

// A receiver goes on after its first name with a scope's :: or #, a select, the ' of an
// assignment pattern or the arguments of a let or sequence, or ends there before the . of the
// call. A receiver in brackets, (e), f(x) read as a let or {a, b}, ends at the close that matches
// its first bracket, where the . follows, or a range after a concatenation; $ and null stand
// alone before it. Mostly these are an argument list, a delay or a concatenation, which no call
// is made on.
bool unless_method_receiver(LookAhead ahead) {
  const size_t first = ahead.kind(0);
  if (is_name_kind(first)) {
    if (ahead.kind(1) == static_cast<size_t>(TokenKind::Paren)) {
      return !group_followed_by(ahead, 1, {TokenKind::Period}) && ahead.nests_within_limit();
    }
    return unless_second<TokenKind::ColonColon, TokenKind::Pound, TokenKind::Bracket, TokenKind::Period,
                         TokenKind::Apost>(ahead);
  }
  if (first == static_cast<size_t>(TokenKind::Paren)) {
    return !group_followed_by(ahead, 0, {TokenKind::Period}) && ahead.nests_within_limit();
  }
  if (first == static_cast<size_t>(TokenKind::Brace)) {
    return !group_followed_by(ahead, 0, {TokenKind::Period, TokenKind::Bracket}) && ahead.nests_within_limit();
  }
  return is_one_of(first, {TokenKind::Dollar, TokenKind::Null}) && ahead.kind(1) != static_cast<size_t>(TokenKind::Period);
}

}  // namespace

}  // namespace kolva_parser
