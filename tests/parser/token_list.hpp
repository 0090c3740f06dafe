// Token lists built by hand for the parser tests: token i of a list spans bytes 10*i .. 10*i+1
// of "top.sv", so positions read straight off the list.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "kolva-parser/src/lexer/tokens.hpp"
#include "kolva-syntax/src/span_places.hpp"

namespace kolva_parser::testing {

inline Token kw(TokenKind kind) { return Token{kind}; }
inline Token id(std::string_view text) { return Token{TokenKind::SimpleIdentifier, text}; }

// A token over `span`, whose place is kept for the whole test run.
inline SpannedToken spanned(const Token& token, const kolva_syntax::Span& span) {
  static kolva_syntax::SpanPlaces places;
  return SpannedToken{token, places.token_span(span), places};
}

template <class Tokens>
std::vector<SpannedToken> token_list(const Tokens& tokens) {
  std::vector<SpannedToken> out;
  size_t offset = 0;
  for (const Token& t : tokens) {
    out.push_back(spanned(t, kolva_syntax::Span{"top.sv", {offset, offset + 1}}));
    offset += 10;
  }
  return out;
}

inline std::vector<SpannedToken> token_list(std::initializer_list<Token> tokens) {
  return token_list<std::initializer_list<Token>>(tokens);
}

}  // namespace kolva_parser::testing
