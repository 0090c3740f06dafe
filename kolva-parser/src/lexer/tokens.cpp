/*
 * Builds one constant table from tokens.def, indexed by kind number, and answers the lookups of a
 * kind's name, group and display text from it; it also packs the word of a token whose text is too
 * long to lie in the word itself.
 */
#include "kolva-parser/src/lexer/tokens.hpp"

#include "kolva-syntax/src/span_places.hpp"

namespace kolva_parser {

namespace {

struct TokenInfo {
  std::string_view name;
  TokenGroup group;
  std::string_view text;
  std::string_view prefix;
  std::string_view suffix;
};

constexpr TokenInfo kTokens[kTokenKindCount] = {
#define KOLVA_TOKEN(number, name, group, text) {#name, TokenGroup::group, text, {}, {}},
#define KOLVA_TEXT_TOKEN(number, name, text, prefix, suffix) {#name, TokenGroup::Text, text, prefix, suffix},
#include "kolva-parser/src/lexer/tokens.def"
#undef KOLVA_TOKEN
#undef KOLVA_TEXT_TOKEN
};

// Unchecked: the number is the index only because the header asserts that tokens.def lists the
// kinds in order from 0.
const TokenInfo& info(TokenKind kind) { return kTokens[static_cast<size_t>(kind)]; }

}  // namespace

TokenGroup token_group(TokenKind kind) { return info(kind).group; }

std::string_view token_kind_name(TokenKind kind) { return info(kind).name; }

std::string_view Token::as_str() const { return info(kind).text; }

std::string Token::display() const {
  const TokenInfo& i = info(kind);
  if (!carries_text(kind)) return std::string(i.text);
  std::string out;
  out.reserve(i.prefix.size() + text().size() + i.suffix.size());
  out.append(i.prefix).append(text()).append(i.suffix);
  return out;
}

uint64_t SpannedToken::kept_word(const Token& token, kolva_syntax::SpanPlaces& places) {
  const std::string_view* kept = places.keep_text(token.text());
  // The length field gets the marker 63, not the real length, so a text of exactly 63 bytes comes
  // here too, while one of 62 is packed directly. text() reads the real length through this
  // pointer, so the kept view must not move.
  return kolva_syntax::packed_word(top_of(token.kind, kLongText, token.touches_number()),
                                   static_cast<uint64_t>(reinterpret_cast<uintptr_t>(kept)));
}

}  // namespace kolva_parser
