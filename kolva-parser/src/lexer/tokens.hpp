// The vocabulary of the whole system: the 397 token kinds, their fixed texts and display texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "kolva-syntax/src/metadata.hpp"
#include "kolva-syntax/src/word.hpp"

namespace kolva_syntax {
class SpanPlaces;
}

namespace kolva_parser {

namespace preprocessor {
class LexedFile;
}  // namespace preprocessor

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

// The reserved names that are spelt as identifiers but are no keywords: std, PATHPULSE$, option,
// type_option, randomize and sample. Their text is their kind's fixed text.
inline constexpr bool is_reserved_name(TokenKind kind) { return kind >= TokenKind::Std && kind <= TokenKind::Sample; }

TokenGroup token_group(TokenKind kind);
// The kind's name as written in the table ("SimpleIdentifier").
std::string_view token_kind_name(TokenKind kind);

// One token: a kind and, for the kinds that carry text, a borrowed view of that text. Millions
// of them make up a preprocessed file, so the view is packed beside the kind into 16 bytes: 47
// bits of length reach 128 TiB, the whole of a user address space.
//
// A simple identifier also tells whether it touches a number: whether the byte before it in its
// own text ends a number, as the unit of a time literal must ("1ns", but not "1 ns"). Only the
// lexer sees the bytes between tokens, and macro expansion copies tokens, so the mark travels
// with the token through bodies and arguments. It is no part of the token's value: equality,
// display and what Python sees ignore it.
class Token {
 public:
  Token() = default;
  explicit Token(TokenKind kind, std::string_view text = {}, bool touches_number = false)
      : kind(kind),
        high_(static_cast<uint16_t>((text.size() >> 32 & (kMark - 1)) | size_t{touches_number} << kMarkBit)),
        size_low_(static_cast<uint32_t>(text.size())),
        data_(text.data()) {}

  TokenKind kind = TokenKind::Error;

  std::string_view text() const {
    return {data_, size_low_ | static_cast<size_t>(high_ & (kMark - 1)) << 32};
  }
  bool touches_number() const { return (high_ & kMark) != 0; }
  // The fixed text of the kind; never looks at the token's own text.
  std::string_view as_str() const;
  // The text used in messages: the display template filled with the text for the text kinds.
  std::string display() const;

  bool operator==(const Token& other) const {
    return kind == other.kind && (!carries_text(kind) || text() == other.text());
  }

 private:
  static constexpr unsigned kMarkBit = 15;
  static constexpr uint16_t kMark = uint16_t{1} << kMarkBit;

  // The length's bits from the 33rd on, and the mark above them.
  uint16_t high_ = 0;
  uint32_t size_low_ = 0;
  const char* data_ = nullptr;
};

// One token of a token list, in 24 bytes: preprocessed code runs to millions of them. The kind
// and the text share one word (kolva-syntax/src/word.hpp): the text's address below, and above it
// the kind in 9 bits, the mark of a name that touches a number (Token) in 1, and the text's length
// in 6. A text too long for those 6 bits is kept as a view in the store that keeps the tokens'
// places, and the word holds that view's address. The span is the compact kind: a range and a
// shared place. Whoever makes the tokens keeps the places and the store, and the owner of the
// texts keeps them, for as long as the tokens live.
class SpannedToken {
 public:
  // The length that marks a kept view; every shorter text lies in the word.
  static constexpr size_t kLongText = 63;

  SpannedToken() = default;
  // A token of no text, as the kinds that carry none have.
  SpannedToken(TokenKind kind, const kolva_syntax::TokenSpan& span) : word_(text_word(kind, {})), span(span) {}
  // `token` at `span`; only a long text is kept in `places`.
  SpannedToken(const Token& token, const kolva_syntax::TokenSpan& span, kolva_syntax::SpanPlaces& places)
      : word_(token.text().size() < kLongText ? text_word(token.kind, token.text(), token.touches_number())
                                               : kept_word(token, places)),
        span(span) {}
  // The same token at another span.
  SpannedToken(const SpannedToken& token, const kolva_syntax::TokenSpan& span) : word_(token.word_), span(span) {}

  TokenKind kind() const { return static_cast<TokenKind>(word_ >> kolva_syntax::kPayloadBits & kKindMask); }
  std::string_view text() const {
    const char* data = reinterpret_cast<const char*>(static_cast<uintptr_t>(word_ & kolva_syntax::kPayloadMask));
    const auto size = static_cast<size_t>(word_ >> (kolva_syntax::kPayloadBits + kSizeShift));
    if (size != kLongText) [[likely]] return {data, size};
    return *reinterpret_cast<const std::string_view*>(data);
  }
  bool touches_number() const { return (word_ >> (kolva_syntax::kPayloadBits + kKindBits) & 1) != 0; }
  Token token() const { return Token{kind(), text(), touches_number()}; }
  std::string_view as_str() const { return Token{kind()}.as_str(); }
  std::string display() const { return token().display(); }

  // Whether this is the token wanted: kind and, for the text kinds, text; the span plays no part.
  bool operator==(const Token& wanted) const {
    return kind() == wanted.kind && (!carries_text(wanted.kind) || text() == wanted.text());
  }

 private:
  static constexpr unsigned kKindBits = 9;
  static constexpr unsigned kSizeShift = kKindBits + 1;  // past the mark
  static constexpr uint64_t kKindMask = (uint64_t{1} << kKindBits) - 1;
  static_assert(kTokenKindCount <= kKindMask + 1 && kLongText == (uint64_t{1} << (16 - kSizeShift)) - 1);

  static uint16_t top_of(TokenKind kind, size_t size, bool touches_number) {
    return static_cast<uint16_t>(static_cast<size_t>(kind) | size_t{touches_number} << kKindBits | size << kSizeShift);
  }
  static uint64_t text_word(TokenKind kind, std::string_view text, bool touches_number = false) {
    return kolva_syntax::packed_word(top_of(kind, text.size(), touches_number),
                                     static_cast<uint64_t>(reinterpret_cast<uintptr_t>(text.data())));
  }
  [[gnu::noinline]] static uint64_t kept_word(const Token& token, kolva_syntax::SpanPlaces& places);
  // The word of a text shorter than kLongText, for the lexer, which checked once that the whole
  // of its source lies within reach of the word's address bits.
  static uint64_t source_word(TokenKind kind, const char* data, size_t size, bool touches_number) {
    return uint64_t{top_of(kind, size, touches_number)} << kolva_syntax::kPayloadBits |
           static_cast<uint64_t>(reinterpret_cast<uintptr_t>(data));
  }
  static uint64_t bare_word(TokenKind kind) { return uint64_t{static_cast<uint16_t>(kind)} << kolva_syntax::kPayloadBits; }
  SpannedToken(uint64_t word, const kolva_syntax::TokenSpan& span) : word_(word), span(span) {}
  // The lexer builds its tokens' words in place, without a Token between, and the kept tokens of
  // an included file give theirs again from their kept tops.
  friend class Lexer;
  friend class preprocessor::LexedFile;

  // First, so that the span lies right after it, where token_of finds the token again: members
  // lie in the order they are declared in.
  uint64_t word_ = 0;

 public:
  kolva_syntax::TokenSpan span;
};
static_assert(sizeof(Token) == 16 && sizeof(SpannedToken) == 24);
static_assert(sizeof(uint64_t) + sizeof(kolva_syntax::TokenSpan) == sizeof(SpannedToken));

// The tree's leaf for `token` taken whole.
inline kolva_syntax::Lexeme lexeme_of(const SpannedToken& token) { return kolva_syntax::Lexeme{&token.span}; }

// The token a Lexeme refers to, the one whose span it points at.
inline const SpannedToken& token_of(kolva_syntax::Lexeme lexeme) {
  return *reinterpret_cast<const SpannedToken*>(reinterpret_cast<const std::byte*>(lexeme.span) - sizeof(uint64_t));
}

// A Lexeme's text: its token's own, or the fixed text of a keyword that stands as a name, as std
// and $fatal do.
inline std::string_view text_of(kolva_syntax::Lexeme lexeme) {
  const SpannedToken& token = token_of(lexeme);
  return carries_text(token.kind()) ? token.text() : token.as_str();
}

}  // namespace kolva_parser
