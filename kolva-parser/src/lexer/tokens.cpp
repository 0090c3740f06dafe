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

std::optional<uint16_t> SpannedToken::source_top(TokenKind kind, bool touches_number, std::string_view text,
                                  const kolva_syntax::TokenSpan& span) {
  const kolva_syntax::SpanPlace& place = *span.place();
  const kolva_syntax::ByteRange bytes = span.bytes();
  if (place.own_text || bytes.end > place.text.size() || bytes.start > bytes.end) return std::nullopt;
  const auto source = reinterpret_cast<uintptr_t>(place.text.data());
  const auto at = reinterpret_cast<uintptr_t>(text.data());
  if (at < source + bytes.start || at + text.size() > source + bytes.end) return std::nullopt;
  const size_t head = at - (source + bytes.start);
  const size_t tail = source + bytes.end - (at + text.size());
  if (head >= kNoText || tail > kMostTail) return std::nullopt;
  return top_of(kind, touches_number, head, tail);
}

SpannedToken::SpannedToken(const Token& token, const kolva_syntax::TokenSpan& span, kolva_syntax::SpanPlaces& places) {
  const std::string_view text = token.text();
  if (text.empty()) {
    this->span = spanned(top_of(token.kind, token.touches_number(), kNoText, 0), span);
  } else if (const std::optional<uint16_t> top = source_top(token.kind, token.touches_number(), text, span)) {
    this->span = spanned(*top, span);
  } else {
    const kolva_syntax::SpanPlace& place = *span.place();
    const bool kept = place.own_text && place.text.data() == text.data() && place.text.size() == text.size();
    this->span = spanned(top_of(token.kind, token.touches_number(), 0, 0),
                         kolva_syntax::TokenSpan{kept ? &place : places.own_text_place(place, text), span.start, span.end});
  }
}

}  // namespace kolva_parser
