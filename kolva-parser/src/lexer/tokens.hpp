// The vocabulary of the whole system: the 397 token kinds, their fixed texts and display texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kolva-syntax/src/metadata.hpp"
#include "kolva-syntax/src/word.hpp"

namespace kolva_syntax {
class SpanPlaces;
}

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

// One token of a token list, in 16 bytes: preprocessed code runs to millions of them. A token is
// its span, whose word keeps the token's own bits above the place's address (TokenSpan): the kind
// in 9, the mark of a name that touches a number (Token) in 1, and where the text lies in the
// span in 6. A text is the span's bytes of the place's source, but for a few bytes at either end
// (quotes, comment marks, the backtick of a macro's name); a text that lies elsewhere is its place's own, kept
// for it in the store of places. Whoever makes the tokens keeps the places and the store, and the
// owner of the texts keeps them, for as long as the tokens live.
class SpannedToken {
 public:
  SpannedToken() : span(spanned(top_of(TokenKind{}, false, kNoText, 0), {})) {}
  // A token of no text, as the kinds that carry none have.
  SpannedToken(TokenKind kind, const kolva_syntax::TokenSpan& span) : span(spanned(top_of(kind, false, kNoText, 0), span)) {}
  // `token` at `span`; a text that does not lie in the span's source gets a place of its own in
  // `places`.
  SpannedToken(const Token& token, const kolva_syntax::TokenSpan& span, kolva_syntax::SpanPlaces& places);
  // The same token at another span.
  SpannedToken(const SpannedToken& token, const kolva_syntax::TokenSpan& span, kolva_syntax::SpanPlaces& places)
      : SpannedToken(token.token(), span, places) {}

  TokenKind kind() const { return static_cast<TokenKind>(top() & kKindMask); }
  std::string_view text() const {
    const unsigned head = top() >> kHeadShift & kHeadMask;
    if (head == kNoText) return {};
    const kolva_syntax::SpanPlace& place = *span.place();
    if (place.own_text) return place.text;
    const kolva_syntax::ByteRange bytes = span.bytes();
    const size_t start = bytes.start + head;
    return {place.text.data() + start, bytes.end - (top() >> kTailShift) - start};
  }
  bool touches_number() const { return (top() & kMark) != 0; }
  Token token() const { return Token{kind(), text(), touches_number()}; }
  std::string_view as_str() const { return Token{kind()}.as_str(); }
  std::string display() const { return token().display(); }

  // Whether this is the token wanted: kind and, for the text kinds, text; the span plays no part.
  bool operator==(const Token& wanted) const {
    return kind() == wanted.kind && (!carries_text(wanted.kind) || text() == wanted.text());
  }

 private:
  static constexpr unsigned kKindBits = 9;
  static constexpr uint16_t kKindMask = (uint16_t{1} << kKindBits) - 1;
  static constexpr uint16_t kMark = uint16_t{1} << kKindBits;
  // The bytes of the span before the text, and after it.
  static constexpr unsigned kHeadShift = kKindBits + 1;
  static constexpr unsigned kHeadMask = 7;
  static constexpr unsigned kTailShift = kHeadShift + 3;
  static constexpr unsigned kMostTail = 7;
  // The head that marks a token of no text.
  static constexpr unsigned kNoText = kHeadMask;
  static_assert(kTokenKindCount <= kKindMask + 1u && kTailShift + 3 == 16);

  static uint16_t top_of(TokenKind kind, bool touches_number, size_t head, size_t tail) {
    return static_cast<uint16_t>(static_cast<size_t>(kind) | size_t{touches_number} << kKindBits |
                                 head << kHeadShift | tail << kTailShift);
  }
  // The top of a text that lies in the source of `span`'s place, at `text`; nothing where it
  // lies elsewhere.
  static std::optional<uint16_t> source_top(TokenKind kind, bool touches_number, std::string_view text,
                             const kolva_syntax::TokenSpan& span);
  static kolva_syntax::TokenSpan spanned(uint16_t top, kolva_syntax::TokenSpan span) {
    span.word = (span.word & kolva_syntax::kPayloadMask) | uint64_t{top} << kolva_syntax::kPayloadBits;
    return span;
  }
  uint16_t top() const { return static_cast<uint16_t>(span.word >> kolva_syntax::kPayloadBits); }
  SpannedToken(uint16_t top, const kolva_syntax::TokenSpan& span) : span(spanned(top, span)) {}
  // The lexer builds its tokens' tops itself, without a Token between.
  friend class Lexer;

 public:
  kolva_syntax::TokenSpan span;
};
static_assert(sizeof(Token) == 16 && sizeof(SpannedToken) == sizeof(kolva_syntax::TokenSpan));

// The tree's leaf for `token` taken whole.
inline kolva_syntax::Lexeme lexeme_of(const SpannedToken& token) { return kolva_syntax::Lexeme{&token.span}; }

// The token a Lexeme refers to, the one whose span it points at.
inline const SpannedToken& token_of(kolva_syntax::Lexeme lexeme) {
  return *reinterpret_cast<const SpannedToken*>(lexeme.span);
}

// A Lexeme's text: its token's own, or the fixed text of a keyword that stands as a name, as std
// and $fatal do.
inline std::string_view text_of(kolva_syntax::Lexeme lexeme) {
  const SpannedToken& token = token_of(lexeme);
  return carries_text(token.kind()) ? token.text() : token.as_str();
}

}  // namespace kolva_parser
