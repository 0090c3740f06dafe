// The entry into the grammar: a preprocessed token list becomes its SourceText tree, or the
// one error that lies furthest in the input.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "kolva-parser/src/lexer/tokens.hpp"
#include "kolva-parser/src/parser/options.hpp"
#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

// The tree lives in `arena` and borrows spans and texts from `tokens`: both must outlive it.
// The nesting limit is the same for every pass and thread of the call.
ParseOutcome parse(std::span<const SpannedToken> tokens, kolva_syntax::Arena& arena, const ParseOptions& options = {});

// The texts of the files that tokens name, for the lines the tokens stand on.
class SourceTexts {
 public:
  // The text of the file named, or nothing when it is not known.
  virtual std::optional<std::string_view> text_of(std::string_view file) = 0;

 protected:
  ~SourceTexts() = default;
};

// Leaves out of the preprocessed `tokens` what the grammar reads as a comment: each "`pragma" and
// the tokens after it whose outermost use site lies on its line, macro expansions included, so a
// pragma that a macro produces runs to the end of the line of that macro's use. The preprocessor
// passes these on, but no production takes them. A pragma in a file whose text is not known
// stays, and the parse fails at it. Where no pragma is present this is one scan of the kinds.
void drop_pragma_lines(std::vector<SpannedToken>& tokens, SourceTexts& texts);

}  // namespace kolva_parser
