// The longest-match scanner: one source text to tokens with their spans. Lexing never fails:
// input that no pattern accepts becomes Error tokens.
#pragma once

#include <string_view>

#include "kolva-parser/src/lexer/tokens.hpp"

namespace kolva_parser {

class Lexer {
 public:
  // Every span names `file` and links to `included_from` (the "`include" directive's span, or
  // none for the main text). The source and the file name must outlive the lexer and its tokens.
  Lexer(std::string_view source, std::string_view file, const kolva_syntax::Span* included_from = nullptr);

  // The next token after the last one returned; false at the end of input. Blanks, tabs and
  // form feeds are skipped; errors come back as tokens of kind Error.
  bool next(SpannedToken& out);

 private:
  std::string_view source_;
  std::string_view file_;
  const kolva_syntax::Span* included_from_;
  size_t token_start_ = 0;
  size_t token_end_ = 0;
};

}  // namespace kolva_parser
