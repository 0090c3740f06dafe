// The vocabulary of the whole system: the 397 token kinds, their fixed texts and display texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "kolva-syntax/src/metadata.hpp"

namespace kolva_parser {

enum class TokenGroup : uint8_t { Keyword, Directive, Operator, Special, Text, Other };

enum class TokenKind : uint16_t {
#define KOLVA_TOKEN(number, name, group, text) name = number,
#define KOLVA_TEXT_TOKEN(number, name, text, prefix, suffix) name = number,
#include "kolva-parser/src/lexer/tokens.def"
#undef KOLVA_TOKEN
#undef KOLVA_TEXT_TOKEN
};

inline constexpr size_t kTokenKindCount = 397;

namespace token_numbering {
// The numbers are part of the external interface: the table must list 0 .. 396 in order.
constexpr bool numbered_in_order() {
  size_t expected = 0;
  bool ok = true;
#define KOLVA_TOKEN(number, name, group, text) ok = ok && (number) == expected++;
#define KOLVA_TEXT_TOKEN(number, name, text, prefix, suffix) ok = ok && (number) == expected++;
#include "kolva-parser/src/lexer/tokens.def"
#undef KOLVA_TOKEN
#undef KOLVA_TEXT_TOKEN
  return ok && expected == kTokenKindCount;
}
static_assert(numbered_in_order(), "tokens.def must list the kinds 0 .. 396 in order");
}  // namespace token_numbering

inline constexpr bool carries_text(TokenKind kind) {
  return kind >= TokenKind::OnelineComment && kind <= TokenKind::PreprocessorTripleQuoteStringLiteral;
}

TokenGroup token_group(TokenKind kind);
// The kind's name as written in the table ("SimpleIdentifier").
std::string_view token_kind_name(TokenKind kind);

// One token: a kind and, for the kinds that carry text, a borrowed view of that text. Millions
// of them make up a preprocessed file, so the view is packed beside the kind into 16 bytes: 48
// bits of length reach 256 TiB, past any text that fits in memory.
class Token {
 public:
  Token() = default;
  explicit Token(TokenKind kind, std::string_view text = {})
      : kind(kind),
        size_high_(static_cast<uint16_t>(text.size() >> 32)),
        size_low_(static_cast<uint32_t>(text.size())),
        data_(text.data()) {}

  TokenKind kind = TokenKind::Error;

  std::string_view text() const { return {data_, size_low_ | static_cast<size_t>(size_high_) << 32}; }
  // The fixed text of the kind; never looks at the token's own text.
  std::string_view as_str() const;
  // The text used in messages: the display template filled with the text for the text kinds.
  std::string display() const;

  bool operator==(const Token& other) const {
    return kind == other.kind && (!carries_text(kind) || text() == other.text());
  }

 private:
  uint16_t size_high_ = 0;
  uint32_t size_low_ = 0;
  const char* data_ = nullptr;
};

// Preprocessed code runs to millions of these, so the span is the compact kind: a range and a
// shared place. Whoever makes the tokens keeps the places for as long as they live.
struct SpannedToken {
  Token token;
  kolva_syntax::TokenSpan span;

  // Whether this is the token wanted: kind and, for the text kinds, text; the span plays no part.
  bool operator==(const Token& wanted) const { return token == wanted; }
};
static_assert(sizeof(Token) == 16 && sizeof(SpannedToken) == 32);
// So the span lies right after the token, where token_of finds the token again.
static_assert(sizeof(Token) + sizeof(kolva_syntax::TokenSpan) == sizeof(SpannedToken));

// The tree's leaf for `token` taken whole.
inline kolva_syntax::Lexeme lexeme_of(const SpannedToken& token) { return kolva_syntax::Lexeme{&token.span}; }

// The token a Lexeme refers to, the one whose span it points at.
inline const SpannedToken& token_of(kolva_syntax::Lexeme lexeme) {
  return *reinterpret_cast<const SpannedToken*>(reinterpret_cast<const std::byte*>(lexeme.span) - sizeof(Token));
}

// A Lexeme's text: its token's own, or the fixed text of a keyword that stands as a name, as std
// and $fatal do.
inline std::string_view text_of(kolva_syntax::Lexeme lexeme) {
  const Token& token = token_of(lexeme).token;
  return carries_text(token.kind) ? token.text() : token.as_str();
}

}  // namespace kolva_parser
