// The fixed words that compete with the name patterns: keywords and the reserved names that look
// like identifiers, the compiler directives (with their backtick) and the dollar names.
#pragma once

#include <optional>
#include <string_view>

#include "kolva-parser/src/lexer/tokens.hpp"

namespace kolva_parser {

// The kind whose fixed text is exactly `word` (a word, "`name" or "$name"), if there is one.
// "1step" and the operators are not looked up here.
std::optional<TokenKind> fixed_word(std::string_view word);

}  // namespace kolva_parser
