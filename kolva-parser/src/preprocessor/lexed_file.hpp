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

  // The tokens in order for one inclusion: each with its text in `contents`, the bytes they were
  // lexed from, and its span at `place`; a long text is kept in `places`, as the lexer keeps it.
  class Reader {
   public:
    Reader(const LexedFile& file, std::string_view contents, const kolva_syntax::SpanPlace* place,
           kolva_syntax::SpanPlaces& places);
    size_t left() const { return file_.tokens_.size() - at_; }
    // The next `count` tokens into `out`; at most left().
    void read(SpannedToken* out, size_t count);

   private:
    const LexedFile& file_;
    const char* contents_;
    const kolva_syntax::SpanPlace* place_;
    kolva_syntax::SpanPlaces& places_;
    size_t at_ = 0;
    size_t long_at_ = 0;
  };

  // The bytes of contents and tokens that a kept file counts against the process's bound.
  size_t kept_bytes() const {
    return contents_.size() + tokens_.size() * sizeof(Lexed) + long_texts_.size() * sizeof(LongText);
  }
  std::string_view contents() const { return contents_; }

 private:
  // A token in 12 bytes: most texts lie a few bytes into their token and fit in the word's top;
  // the others are told in full aside, in the order of their tokens.
  enum class Text : uint8_t { Near, None, Aside };
  struct Lexed {
    uint32_t start;
    uint32_t end;
    uint16_t top;  // the token word's top; for a text told aside, its kind and touches_number only
    uint8_t text_from;  // of a Near text: its offset from `start`
    Text text;
  };
  struct LongText {
    uint32_t at;  // offset in the contents
    uint32_t size;
  };
  static_assert(sizeof(Lexed) == 12);

  // False where a token cannot be told again from offsets alone.
  bool lex();

  std::string contents_;
  std::vector<Lexed> tokens_;
  std::vector<LongText> long_texts_;
};

}  // namespace kolva_parser::preprocessor
