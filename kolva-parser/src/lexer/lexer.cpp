#include "kolva-parser/src/lexer/lexer.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "kolva-parser/src/lexer/callbacks.hpp"
#include "kolva-parser/src/lexer/keywords.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

namespace {

using Class = std::array<bool, 256>;

constexpr Class range_class(unsigned char lo, unsigned char hi) {
  Class t{};
  for (unsigned c = lo; c <= hi; ++c) t[c] = true;
  return t;
}

constexpr Class ident_start_class() {
  Class t{};
  for (unsigned c = 'a'; c <= 'z'; ++c) t[c] = t[c - 'a' + 'A'] = true;
  t['_'] = true;
  return t;
}

constexpr Class ident_continue_class() {
  Class t = ident_start_class();
  for (unsigned c = '0'; c <= '9'; ++c) t[c] = true;
  t['$'] = true;
  return t;
}

constexpr Class class_of(std::string_view members) {
  Class t{};
  for (char c : members) t[static_cast<unsigned char>(c)] = true;
  return t;
}

constexpr Class kIdentStart = ident_start_class();
constexpr Class kIdentContinue = ident_continue_class();
constexpr Class kEscapedChar = range_class(0x21, 0x7E);
constexpr Class kDigit = range_class('0', '9');
constexpr Class kDigitOrUnderscore = class_of("0123456789_");
constexpr Class kBinaryDigit = class_of("01xXzZ?");
constexpr Class kOctalDigit = class_of("01234567xXzZ?");
constexpr Class kHexDigit = class_of("0123456789abcdefABCDEFxXzZ?");
constexpr Class kUnknownDigit = class_of("xXzZ?");
constexpr Class kNumberGap = class_of(" \t\f\n\r");
constexpr Class kNumberGapStart = class_of(" \t\f\n\r/");
constexpr Class kUnsizedDigit = class_of("01xXzZ?");

// Where the run of name bytes from `p` ends: eight bytes a step while eight lie ahead, with no
// bounds check on each.
size_t name_end(const char* data, size_t p, size_t n) {
  for (; p + 8 <= n; p += 8) {
#pragma GCC unroll 8
    for (size_t i = 0; i < 8; ++i) {
      if (!kIdentContinue[static_cast<unsigned char>(data[p + i])]) return p + i;
    }
  }
  while (p < n && kIdentContinue[static_cast<unsigned char>(data[p])]) ++p;
  return p;
}

// Past up to eight spaces from `p`, a space, in one step: runs of them indent and align code.
// Whatever stops it is scanned as the next token's first byte.
size_t past_spaces(const char* data, size_t p, size_t n) {
  if (p + 8 > n) return p + 1;
  uint64_t bytes;
  std::memcpy(&bytes, data + p, 8);
  return p + (std::countr_zero(bytes ^ 0x2020202020202020u) >> 3);
}

// The width of the character at `p` in a UTF-8 text, at least one byte; a malformed sequence
// counts up to its last continuation byte.
size_t char_width(std::string_view s, size_t p) {
  const auto c = static_cast<unsigned char>(s[p]);
  const size_t width = c < 0xC2 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF5 ? 4 : 1;
  size_t taken = 1;
  while (taken < width && p + taken < s.size() && (static_cast<unsigned char>(s[p + taken]) & 0xC0) == 0x80) ++taken;
  return taken;
}

// The four bytes from `p`, the first lowest, with 0 for those past the end: one load instead of
// one bounds check a byte.
uint32_t four_bytes(const char* data, size_t p, size_t n) {
  uint32_t bytes = 0;
  if (p + 4 <= n) [[likely]] {
    std::memcpy(&bytes, data + p, 4);
    return bytes;
  }
  for (size_t i = 0; p + i < n; ++i) bytes |= uint32_t{static_cast<unsigned char>(data[p + i])} << 8 * i;
  return bytes;
}

struct Operator {
  TokenKind kind;
  size_t length;
};

// The longest operator at `p`; `c0` is its first byte, `c1` to `c3` the bytes after it (0 past
// the end, which matches no operator byte). Inline in the operator scan: a third of all tokens
// are operators, and the call cost more than most of them take to match.
[[gnu::always_inline]] constexpr Operator operator_at(unsigned char c0, unsigned char c1, unsigned char c2,
                                                      unsigned char c3) {
  using K = TokenKind;
  switch (c0) {
    case '+':
      if (c1 == '=') return {K::PlusEq, 2};
      if (c1 == '+') return {K::PlusPlus, 2};
      if (c1 == ':') return {K::PlusColon, 2};
      if (c1 == '/' && c2 == '-') return {K::PlusSlashMinus, 3};
      if (c1 == '%' && c2 == '-') return {K::PlusPercentMinus, 3};
      return {K::Plus, 1};
    case '-':
      if (c1 == '=') return {K::MinusEq, 2};
      if (c1 == '-') return {K::MinusMinus, 2};
      if (c1 == ':') return {K::MinusColon, 2};
      if (c1 == '>') return c2 == '>' ? Operator{K::MinusGtGt, 3} : Operator{K::MinusGt, 2};
      return {K::Minus, 1};
    case '!':
      if (c1 != '=') return {K::Exclamation, 1};
      if (c2 == '=') return {K::ExclEqEq, 3};
      if (c2 == '?') return {K::ExclEqQuest, 3};
      return {K::ExclEq, 2};
    case '?': return {K::Quest, 1};
    case '~':
      if (c1 == '&') return {K::TildeAmp, 2};
      if (c1 == '|') return {K::TildePipe, 2};
      if (c1 == '^') return {K::TildeCaret, 2};
      return {K::Tilde, 1};
    case '&':
      if (c1 == '=') return {K::AmpEq, 2};
      if (c1 == '&') return c2 == '&' ? Operator{K::AmpAmpAmp, 3} : Operator{K::AmpAmp, 2};
      return {K::Amp, 1};
    case '|':
      if (c1 == '|') return {K::PipePipe, 2};
      if (c1 == '-' && c2 == '>') return {K::PipeMinusGt, 3};
      if (c1 == '=') return c2 == '>' ? Operator{K::PipeEqGt, 3} : Operator{K::PipeEq, 2};
      return {K::Pipe, 1};
    case '^':
      if (c1 == '~') return {K::CaretTilde, 2};
      if (c1 == '=') return {K::CaretEq, 2};
      return {K::Caret, 1};
    case '*':
      if (c1 == '=') return {K::StarEq, 2};
      if (c1 == '*') return {K::StarStar, 2};
      if (c1 == '>') return {K::StarGt, 2};
      return {K::Star, 1};
    case '%': return c1 == '=' ? Operator{K::PercentEq, 2} : Operator{K::Percent, 1};
    case '=':
      if (c1 == '>') return {K::EqGt, 2};
      if (c1 != '=') return {K::Eq, 1};
      if (c2 == '=') return {K::EqEqEq, 3};
      if (c2 == '?') return {K::EqEqQuest, 3};
      return {K::EqEq, 2};
    case '<':
      if (c1 == '=') return {K::LtEq, 2};
      if (c1 == '-' && c2 == '>') return {K::LtMinusGt, 3};
      if (c1 != '<') return {K::Lt, 1};
      if (c2 == '=') return {K::LtLtEq, 3};
      if (c2 == '<') return c3 == '=' ? Operator{K::LtLtLtEq, 4} : Operator{K::LtLtLt, 3};
      return {K::LtLt, 2};
    case '>':
      if (c1 == '=') return {K::GtEq, 2};
      if (c1 != '>') return {K::Gt, 1};
      if (c2 == '=') return {K::GtGtEq, 3};
      if (c2 == '>') return c3 == '=' ? Operator{K::GtGtGtEq, 4} : Operator{K::GtGtGt, 3};
      return {K::GtGt, 2};
    case '(': return {K::Paren, 1};
    case ')': return {K::EParen, 1};
    case '[': return {K::Bracket, 1};
    case ']': return {K::EBracket, 1};
    case '{': return {K::Brace, 1};
    case '}': return {K::EBrace, 1};
    case ':':
      if (c1 == ':') return {K::ColonColon, 2};
      if (c1 == '=') return {K::ColonEq, 2};
      // A slash that opens a comment is no weight operator's: "b ://x" is a colon and a comment.
      if (c1 == '/' && c2 != '/' && c2 != '*') return {K::ColonSlash, 2};
      return {K::Colon, 1};
    case ';': return {K::SColon, 1};
    case ',': return {K::Comma, 1};
    case '.': return {K::Period, 1};
    case '#':
      if (c1 == '#') return {K::PoundPound, 2};
      if (c1 == '-' && c2 == '#') return {K::PoundMinusPound, 3};
      if (c1 == '=' && c2 == '#') return {K::PoundEqPound, 3};
      return {K::Pound, 1};
    case '@': return c1 == '@' ? Operator{K::AtAt, 2} : Operator{K::At, 1};
    default: return {K::Error, 0};
  }
}

// Whether `c` is a lone operator: one byte that begins no longer operator, such as "(" or ";",
// which the dispatch takes without the operator scan. Whatever the bytes after it, it is one
// byte; only ASCII bytes stand in operators.
constexpr bool lone_operator(unsigned char c) {
  if (operator_at(c, 0, 0, 0).length != 1) return false;
  for (unsigned char c1 = 0; c1 < 0x80; ++c1) {
    for (unsigned char c2 = 0; c2 < 0x80; ++c2) {
      if (operator_at(c, c1, c2, 0).length != 1) return false;
    }
  }
  return true;
}

// The kind of each lone operator, Error for every other byte.
constexpr std::array<TokenKind, 256> lone_kinds() {
  std::array<TokenKind, 256> t{};
  for (unsigned c = 0; c < 256; ++c) {
    if (lone_operator(static_cast<unsigned char>(c))) t[c] = operator_at(static_cast<unsigned char>(c), 0, 0, 0).kind;
  }
  return t;
}

constexpr std::array<TokenKind, 256> kLoneKind = lone_kinds();

// What a token's first byte starts; bytes that start no other kind go to the operators, where
// those that start none either are unmatched.
enum class Start : uint8_t {
  Operator, Lone, Blank, Word, Number, Newline, Return, Unicode, Backslash, Backtick, Dollar, Apostrophe, Quote, Slash
};

constexpr std::array<Start, 256> start_table() {
  std::array<Start, 256> t{};
  for (unsigned c = 0; c < 256; ++c) {
    if (kIdentStart[c]) t[c] = Start::Word;
    if (kDigit[c]) t[c] = Start::Number;
    if (kLoneKind[c] != TokenKind::Error) t[c] = Start::Lone;
  }
  t[' '] = t['\t'] = t['\f'] = Start::Blank;
  t['\n'] = Start::Newline;
  t['\r'] = Start::Return;
  t[0xC2] = t[0xE2] = Start::Unicode;  // the first bytes of U+0085, U+2028 and U+2029
  t['\\'] = Start::Backslash;
  t['`'] = Start::Backtick;
  t['$'] = Start::Dollar;
  t['\''] = Start::Apostrophe;
  t['"'] = Start::Quote;
  t['/'] = Start::Slash;
  return t;
}

constexpr std::array<Start, 256> kStart = start_table();

}  // namespace

SpannedToken map_lex_result(const LexResult& result, const kolva_syntax::TokenSpan& span,
                            kolva_syntax::SpanPlaces& places) {
  if (result.kind == LexResult::Kind::Error) return SpannedToken{TokenKind::Error, span};
  return SpannedToken{result.token, span, places};
}

Lexer::Lexer(std::string_view source, kolva_syntax::SpanPlaces& places, const kolva_syntax::SpanPlace* place)
    : source_(source),
      places_(places),
      place_(place != nullptr ? place : kolva_syntax::SpanPlace::none()),
      token_end_(text_start(source)) {
  // Every text is a view into the source, so one check here stands for one per token.
  if (reinterpret_cast<uintptr_t>(source.data()) + source.size() > kolva_syntax::kPayloadMask) {
    kolva_syntax::payload_out_of_reach();
  }
}

// Every part of the scanner ends here, so that it hands its token straight to the caller and
// keeps nothing across a call.
[[gnu::always_inline]] inline bool Lexer::emit(SpannedToken& out, uint64_t word, size_t end) {
  if (end > kolva_syntax::TokenSpan::kMaxOffset) [[unlikely]] return emit_far(out, word, end);
  token_end_ = end;
  out = SpannedToken(word, kolva_syntax::TokenSpan{place_, static_cast<uint32_t>(token_start_), static_cast<uint32_t>(end)});
  return true;
}

// Out of line, so that the common emit keeps no value across the call to the store.
[[gnu::noinline]] bool Lexer::emit_far(SpannedToken& out, uint64_t word, size_t end) {
  token_end_ = end;
  out = SpannedToken(word, places_.token_span(*place_, {token_start_, end}));
  return true;
}

[[gnu::always_inline]] inline bool Lexer::token(SpannedToken& out, TokenKind kind, size_t end) {
  return emit(out, SpannedToken::bare_word(kind), end);
}

[[gnu::always_inline]] inline bool Lexer::text_token(SpannedToken& out, TokenKind kind, size_t text_start, size_t end,
                                                     bool touches_number) {
  return with_text(out, kind, std::string_view(source_.data() + text_start, end - text_start), end, touches_number);
}

[[gnu::always_inline]] inline bool Lexer::with_text(SpannedToken& out, TokenKind kind, std::string_view text,
                                                    size_t end, bool touches_number) {
  if (text.size() >= SpannedToken::kLongText) [[unlikely]] return long_text(out, Token{kind, text, touches_number}, end);
  return emit(out, SpannedToken::source_word(kind, text.data(), text.size(), touches_number), end);
}

[[gnu::noinline]] bool Lexer::long_text(SpannedToken& out, Token token, size_t end) {
  return emit(out, SpannedToken::kept_word(token, places_), end);
}

bool Lexer::error(SpannedToken& out, size_t end, std::string_view message) {
  message_ = message;
  return emit(out, SpannedToken::bare_word(TokenKind::Error), end);
}

bool Lexer::callback(SpannedToken& out, TokenKind kind, const CallbackResult& result) {
  if (!result.ok) return error(out, result.end, result.message);
  return with_text(out, kind, result.text, result.end);
}

LexResult Lexer::lex() {
  SpannedToken token;
  if (!next(token)) return LexResult{LexResult::Kind::End, Token{}, {}};
  if (token.kind() == TokenKind::Error) return LexResult{LexResult::Kind::Error, Token{}, message_};
  return LexResult{LexResult::Kind::Token, token.token(), {}};
}

// The first byte decides; blanks are passed over on the way to it. Inline in both callers, so
// that a run costs no call a token.
[[gnu::always_inline]] inline bool Lexer::scan(SpannedToken& out) {
  const char* const data = source_.data();
  const size_t n = source_.size();
  for (size_t p = token_end_;;) {
    // Most tokens follow a space: passed over here, a test of the byte, it spares the jump.
    if (p < n && data[p] == ' ') {
      ++p;
      if (p < n && data[p] == ' ') p = past_spaces(data, p, n);
    }
    token_start_ = p;
    if (p == n) {
      token_end_ = p;
      return false;
    }
    switch (kStart[static_cast<unsigned char>(data[p])]) {
      case Start::Blank:
        ++p;
        if (p < n && data[p] == ' ') p = past_spaces(data, p, n);
        continue;
      case Start::Word: return word(out, p);
      case Start::Number: return number(out, p);
      case Start::Newline: return token(out, TokenKind::Newline, p + 1);
      case Start::Return: return token(out, TokenKind::Newline, at(p + 1) == '\n' ? p + 2 : p + 1);
      case Start::Unicode: return unicode_newline(out, p);
      case Start::Backslash: return backslash(out, p);
      case Start::Backtick: return backtick(out, p);
      case Start::Dollar: return dollar(out, p);
      case Start::Apostrophe: return apostrophe(out, p);
      case Start::Quote: return quote(out, p);
      case Start::Slash: return slash(out, p);
      case Start::Lone: return token(out, kLoneKind[static_cast<unsigned char>(data[p])], p + 1);
      case Start::Operator: return operator_token(out, p);
      default: __builtin_unreachable();  // kStart holds no other value: no range check before the jump
    }
  }
}

// Hot whatever the profile says: the preprocessor now takes nearly all its tokens in runs, so the
// profile-guided build saw this copy of the scan seldom and laid it out for size, which slowed
// lex() and every one-token reader by an eighth.
void reserve_for_text(std::vector<SpannedToken>& tokens, size_t bytes) {
  constexpr size_t kMostReserved = size_t{1} << 24;
  tokens.reserve(tokens.size() + std::min(bytes / 2, kMostReserved));
  kolva_syntax::advise_huge_pages(tokens.data(), tokens.capacity() * sizeof(SpannedToken));
}

[[gnu::hot]] bool Lexer::next(SpannedToken& out) { return scan(out); }

size_t Lexer::next_run(SpannedToken* out, size_t max) {
  size_t taken = 0;
  while (taken < max && scan(out[taken])) ++taken;
  return taken;
}

// The longest operator at `start`, or an unmatched byte.
[[gnu::noinline]] bool Lexer::operator_token(SpannedToken& out, size_t start) {
  const uint32_t bytes = four_bytes(source_.data(), start, source_.size());
  const Operator op = operator_at(bytes & 0xFF, bytes >> 8 & 0xFF, bytes >> 16 & 0xFF, bytes >> 24);
  if (op.length == 0) return unmatched(out, start);
  return token(out, op.kind, start + op.length);
}

// A keyword or reserved name, a simple identifier, or a pasted identifier (pieces joined by "``").
[[gnu::always_inline]] inline bool Lexer::word(SpannedToken& out, size_t start) {
  const char* const data = source_.data();
  const size_t n = source_.size();
  const size_t p = name_end(data, start + 1, n);
  if (p < n && data[p] == '`' && at(p + 1) == '`') [[unlikely]] return pasted(out, start, p);
  if (const TokenKind kind = fixed_word_kind(std::string_view(data + start, p - start)); kind != TokenKind::Error) {
    return token(out, kind, p);
  }
  return text_token(out, TokenKind::SimpleIdentifier, start, p, touches_number(start));
}

// A word would have taken a digit or "_" before it, so a token that ends in one is a number.
bool Lexer::touches_number(size_t start) const {
  return start > 0 && kDigitOrUnderscore[static_cast<unsigned char>(source_[start - 1])];
}

// The groups of a pasted identifier from `p`: each a "``" and the piece after it, if any. A piece
// may begin with a digit, since the paste joins it to what stands before (t``1 is t1).
bool Lexer::pasted(SpannedToken& out, size_t start, size_t p) {
  while (at(p) == '`' && at(p + 1) == '`') {
    p += 2;
    if (kIdentStart[at(p)] || kDigit[at(p)]) {
      ++p;
      while (kIdentContinue[at(p)]) ++p;
    }
  }
  return text_token(out, TokenKind::PreprocessorIdentifier, start, p, touches_number(start));
}

bool Lexer::backslash(SpannedToken& out, size_t start) {
  size_t p = start + 1;
  while (kEscapedChar[at(p)]) ++p;
  if (p == start + 1) return token(out, TokenKind::Bslash, p);
  return text_token(out, TokenKind::EscapedIdentifier, start, p);
}

// A directive, a text macro use, a preprocessor string, a pasted identifier, or an error.
bool Lexer::backtick(SpannedToken& out, size_t start) {
  const unsigned char c = at(start + 1);
  // A "``" delimits tokens anywhere in a macro text: before a name it joins the name to the token
  // in front (".``pat``_id"), and the pasted identifier begins with an empty piece; beside white
  // space it joins nothing and goes (UVM's "VAR `` [index]").
  if (c == '`') return pasted(out, start, start);
  if (kIdentStart[c]) {
    const size_t p = name_end(source_.data(), start + 2, source_.size());
    if (const auto kind = fixed_word(std::string_view(source_.data() + start, p - start))) return token(out, *kind, p);
    return text_token(out, TokenKind::TextMacro, start + 1, p);
  }
  if (c == '\\') {
    size_t p = start + 2;
    while (kEscapedChar[at(p)]) ++p;
    if (p == start + 2) return error(out, p);
    return text_token(out, TokenKind::TextMacro, start + 1, p);
  }
  if (c == '"') {
    if (at(start + 2) == '"' && at(start + 3) == '"') {
      return callback(out, TokenKind::PreprocessorTripleQuoteStringLiteral,
                      preprocessor_multiline_string_literal(source_, start + 4));
    }
    return callback(out, TokenKind::PreprocessorStringLiteral, preprocessor_string_literal(source_, start + 2));
  }
  return error(out, start + 1);
}

bool Lexer::dollar(SpannedToken& out, size_t start) {
  const size_t p = name_end(source_.data(), start + 1, source_.size());
  if (p == start + 1) return token(out, TokenKind::Dollar, p);
  if (const auto kind = fixed_word(std::string_view(source_.data() + start, p - start))) return token(out, *kind, p);
  return text_token(out, TokenKind::SystemTfIdentifier, start, p);
}

namespace {

struct Based {
  TokenKind kind;
  size_t end;  // 0: no based number here
};

// Past the white space and comments at `p` that may stand inside a based number, between its
// size and its apostrophe and between its base and its value (IEEE writes `5 'D 3`). An
// unterminated block comment is no gap: it stays a token of its own.
size_t skip_number_gap(std::string_view s, size_t p) {
  const auto at = [s](size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0; };
  for (;;) {
    if (kNumberGap[at(p)]) {
      ++p;
    } else if (at(p) == '/' && at(p + 1) == '/') {
      p = oneline_comment_end(s, p + 2);
    } else if (at(p) == '/' && at(p + 1) == '*') {
      const CallbackResult comment = block_comment(s, p + 2, false);
      if (!comment.ok) return p;
      p = comment.end;
    } else {
      return p;
    }
  }
}

// After an apostrophe at `apost`: an optional sign, the base letter and at least one digit.
Based based_number(std::string_view s, size_t apost) {
  const auto at = [s](size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0; };
  size_t p = apost + 1;
  if (at(p) == 's' || at(p) == 'S') ++p;
  const Class* digits = nullptr;
  TokenKind kind;
  switch (at(p)) {
    case 'b': case 'B': kind = TokenKind::BinaryNumber; digits = &kBinaryDigit; break;
    case 'o': case 'O': kind = TokenKind::OctalNumber; digits = &kOctalDigit; break;
    case 'h': case 'H': kind = TokenKind::HexNumber; digits = &kHexDigit; break;
    case 'd': case 'D': kind = TokenKind::DecimalNumber; digits = &kDigit; break;
    default: return Based{TokenKind::Error, 0};
  }
  p = skip_number_gap(s, p + 1);
  // One x or z digit of a decimal value stands alone, followed by underscores only.
  if (kind == TokenKind::DecimalNumber && kUnknownDigit[at(p)]) {
    ++p;
    while (at(p) == '_') ++p;
    return Based{kind, p};
  }
  if (!(*digits)[at(p)]) return Based{TokenKind::Error, 0};
  ++p;
  while ((*digits)[at(p)] || at(p) == '_') ++p;
  return Based{kind, p};
}

}  // namespace

bool Lexer::number(SpannedToken& out, size_t start) {
  size_t p = start + 1;
  while (kDigitOrUnderscore[at(p)]) ++p;
  if (p == start + 1 && at(start) == '1' && source_.substr(p, 4) == "step") return token(out, TokenKind::OneStep, p + 4);
  // Most numbers stand right before what ends them, with no gap to pass.
  if (const size_t apost = kNumberGapStart[at(p)] ? skip_number_gap(source_, p) : p; at(apost) == '\'') {
    const Based based = based_number(source_, apost);
    if (based.end != 0) return text_token(out, based.kind, start, based.end);
    return text_token(out, TokenKind::UnsignedNumber, start, p);
  }
  TokenKind kind = TokenKind::UnsignedNumber;
  size_t end = p;
  if (at(p) == '.' && kDigit[at(p + 1)]) {
    kind = TokenKind::FixedPointNumber;
    end = p + 2;
    while (kDigitOrUnderscore[at(end)]) ++end;
  }
  if (at(end) == 'e' || at(end) == 'E') {
    size_t q = end + 1;
    if (at(q) == '+' || at(q) == '-') ++q;
    if (kDigit[at(q)]) {
      kind = TokenKind::ScientificNumber;
      end = q + 1;
      while (kDigitOrUnderscore[at(end)]) ++end;
    }
  }
  return text_token(out, kind, start, end);
}

bool Lexer::apostrophe(SpannedToken& out, size_t start) {
  const Based based = based_number(source_, start);
  if (based.end != 0) return text_token(out, based.kind, start, based.end);
  if (kUnsizedDigit[at(start + 1)]) return text_token(out, TokenKind::UnbasedUnsizedLiteral, start, start + 2);
  return token(out, TokenKind::Apost, start + 1);
}

// Three double quotes open the triple-quoted form; two are an empty string.
bool Lexer::quote(SpannedToken& out, size_t start) {
  if (at(start + 1) == '"' && at(start + 2) == '"') {
    return callback(out, TokenKind::TripleQuoteStringLiteral, multiline_string_literal(source_, start + 3));
  }
  return callback(out, TokenKind::StringLiteral, string_literal(source_, start + 1));
}

bool Lexer::slash(SpannedToken& out, size_t start) {
  switch (at(start + 1)) {
    case '/': return text_token(out, TokenKind::OnelineComment, start + 2, oneline_comment_end(source_, start + 2));
    case '*': return callback(out, TokenKind::BlockComment, block_comment(source_, start + 2, false));
    case '`':
      // "/``*" pastes a comment opener in a macro text; its comment may close with "*``/".
      if (at(start + 2) == '`' && at(start + 3) == '*') {
        return callback(out, TokenKind::BlockComment, block_comment(source_, start + 4, true));
      }
      return token(out, TokenKind::Slash, start + 1);
    case '=': return token(out, TokenKind::SlashEq, start + 2);
    default: return token(out, TokenKind::Slash, start + 1);
  }
}

// U+0085, U+2028 and U+2029 end a line as a line feed does; other characters from these bytes
// match nothing.
[[gnu::noinline]] bool Lexer::unicode_newline(SpannedToken& out, size_t start) {
  if (const size_t terminator = line_terminator(source_, start)) return token(out, TokenKind::Newline, start + terminator);
  return unmatched(out, start);
}

bool Lexer::unmatched(SpannedToken& out, size_t start) { return error(out, start + char_width(source_, start)); }

}  // namespace kolva_parser
