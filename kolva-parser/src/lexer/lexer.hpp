// The longest-match scanner: one source text to tokens with their spans. Lexing never fails:
// input that no pattern accepts becomes Error tokens.
#pragma once

#include <string_view>
#include <vector>

#include "kolva-parser/src/lexer/tokens.hpp"
#include "kolva-syntax/src/span_places.hpp"

namespace kolva_parser {

struct CallbackResult;

// One step of the scanner. Errors carry a message only for unterminated comments and strings;
// the message is static text and never leaves the lexer.
struct LexResult {
  enum class Kind : uint8_t { Token, Error, End };
  Kind kind;
  Token token;               // Kind::Token
  std::string_view message;  // Kind::Error
};

// A token keeps its kind and text; an error becomes an Error token over the same span. A long
// text is kept in `places`.
SpannedToken map_lex_result(const LexResult& result, const kolva_syntax::TokenSpan& span,
                            kolva_syntax::SpanPlaces& places);

// Room in `tokens` for the tokens of `bytes` more of text. Code yields a token for every three to
// four bytes, dense code one every two or three: room for one every two costs only address space
// where fewer come, spares the copy of regrowth (hundreds of milliseconds for a long text, deaf to
// an interrupt), and lets the list lie in huge pages.
void reserve_for_text(std::vector<SpannedToken>& tokens, size_t bytes);

class Lexer {
 public:
  // Every span lies at `place`: its file, and the "`include" directive's span for an included
  // file (no place names no file). The spans past 4 GiB lie at places of the same file kept in
  // `places`, and the views of long texts are kept there. The source, the place and the store
  // must outlive the tokens.
  Lexer(std::string_view source, kolva_syntax::SpanPlaces& places, const kolva_syntax::SpanPlace* place);

  // The next token after the last one returned; false at the end of input. Blanks, tabs and
  // form feeds are skipped; errors come back as tokens of kind Error.
  bool next(SpannedToken& out);
  // Up to `max` of the next tokens into `out`, in one loop: how many, fewer only at the end of
  // input.
  size_t next_run(SpannedToken* out, size_t max);

  // Goes on from `position` as if a token had ended there: where the last token ended is all the
  // state the scanner keeps, so two scanners that reach one token start agree from there on. No
  // token ends at 0, so there the text starts, after its byte order mark.
  void resume_at(size_t position) { token_end_ = position == 0 ? text_start(source_) : position; }

  // One scan from the end of the previous result; afterwards token_start() and token_end()
  // delimit the bytes of this result.
  LexResult lex();
  size_t token_start() const { return token_start_; }
  size_t token_end() const { return token_end_; }

 private:
  bool scan(SpannedToken& out);
  bool emit(SpannedToken& out, uint64_t word, size_t end);
  bool emit_far(SpannedToken& out, uint64_t word, size_t end);
  bool token(SpannedToken& out, TokenKind kind, size_t end);
  bool text_token(SpannedToken& out, TokenKind kind, size_t text_start, size_t end, bool touches_number = false);
  bool with_text(SpannedToken& out, TokenKind kind, std::string_view text, size_t end, bool touches_number = false);
  bool long_text(SpannedToken& out, Token token, size_t end);
  bool error(SpannedToken& out, size_t end, std::string_view message = {});
  bool callback(SpannedToken& out, TokenKind kind, const CallbackResult& result);

  // Each scans one token from its first byte at `start` and hands it to `out`.
  bool word(SpannedToken& out, size_t start);
  bool touches_number(size_t start) const;
  bool pasted(SpannedToken& out, size_t start, size_t p);
  bool backslash(SpannedToken& out, size_t start);
  bool backtick(SpannedToken& out, size_t start);
  bool dollar(SpannedToken& out, size_t start);
  bool number(SpannedToken& out, size_t start);
  bool apostrophe(SpannedToken& out, size_t start);
  bool quote(SpannedToken& out, size_t start);
  bool slash(SpannedToken& out, size_t start);
  bool operator_token(SpannedToken& out, size_t start);
  bool unicode_newline(SpannedToken& out, size_t start);
  bool unmatched(SpannedToken& out, size_t start);

  // Where the first token may start: past a byte order mark, which editors put before the text
  // and which is passed over as a blank is.
  static size_t text_start(std::string_view source) { return source.starts_with("\xEF\xBB\xBF") ? 3 : 0; }

  unsigned char at(size_t i) const { return i < source_.size() ? static_cast<unsigned char>(source_[i]) : 0; }

  std::string_view source_;
  kolva_syntax::SpanPlaces& places_;
  const kolva_syntax::SpanPlace* place_;
  size_t token_start_ = 0;
  size_t token_end_ = 0;
  std::string_view message_;  // the last error's, for lex()
};

}  // namespace kolva_parser
