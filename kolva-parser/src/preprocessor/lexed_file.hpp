// The tokens of an included file's contents, lexed once per process: a header that every unit of a
// code base includes is read at each inclusion, but lexed only the first time its bytes are seen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kolva-parser/src/lexer/tokens.hpp"
#include "kolva-syntax/src/span_places.hpp"

namespace kolva_parser::preprocessor {

// A content's tokens as its lexer gives them, at no place: each inclusion gives them the place of
// its own file, and texts in its own copy of the contents.
class LexedFile {
 public:
  // The tokens of `contents`, kept by the process from their second inclusion on for the next
  // inclusion of the same bytes; null where they are not kept (seen first, too large, or a text
  // that is not the contents' own), which the lexer then reads as before.
  static std::shared_ptr<const LexedFile> of(std::string_view contents);

  size_t size() const { return tokens_.size(); }
  // Token `i` with its text in `contents`, the bytes this was lexed from, and its span at `place`;
  // a long text is kept in `places`, as the lexer keeps it.
  SpannedToken token(size_t i, std::string_view contents, const kolva_syntax::SpanPlace* place,
                     kolva_syntax::SpanPlaces& places) const {
    const Lexed& t = tokens_[i];
    const Token token(t.kind, t.bare ? std::string_view() : contents.substr(t.text, t.text_size), t.touches_number);
    return SpannedToken(token, kolva_syntax::TokenSpan{place, t.start, t.end}, places);
  }

  // The bytes of contents and tokens that a kept file counts against the process's bound.
  size_t kept_bytes() const { return contents_.size() + tokens_.size() * sizeof(Lexed); }
  std::string_view contents() const { return contents_; }

 private:
  struct Lexed {
    uint32_t text;  // offset in the contents
    uint32_t text_size;
    uint32_t start;
    uint32_t end;
    TokenKind kind;
    bool touches_number;
    bool bare;  // no text at all, as the kinds that carry none
  };

  // False where a token cannot be told again from offsets alone.
  bool lex();

  std::string contents_;
  std::vector<Lexed> tokens_;
};

}  // namespace kolva_parser::preprocessor
