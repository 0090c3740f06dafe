// Keyword standards: which words are reserved while "`begin_keywords" regions are open.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "kolva-parser/src/lexer/tokens.hpp"
#include "kolva-parser/src/preprocessor/stream.hpp"

namespace kolva_parser::preprocessor {

enum class KeywordStandard : uint8_t {
  V1364_1995,
  V1364_2001,
  V1364_2001_Noconfig,
  V1364_2005,
  V1800_2005,
  V1800_2009,
  V1800_2012,
  V1800_2017,
  V1800_2023,
};

// The standard a "`begin_keywords" version string selects; the whole text must match.
std::optional<KeywordStandard> keyword_standard_of(std::string_view version);

// Whether a token of `kind` is not reserved under `standard` and so passes on as an identifier.
// The newest standard reserves every keyword, and almost all code reads under it, so that case
// is decided inline.
bool keyword_replace_under_older(TokenKind kind, KeywordStandard standard);
inline bool keyword_replace(TokenKind kind, KeywordStandard standard) {
  return standard != KeywordStandard::V1800_2023 && keyword_replace_under_older(kind, standard);
}

// One open "`begin_keywords" region: the standard to restore when it ends.
struct KeywordFrame {
  KeywordStandard saved;
  kolva_syntax::Span begin_span;
};

// Reads the version of "`begin_keywords" (span `directive`) into `standard`.
Outcome preprocess_keyword_standard(TokenIterator& stream, PreprocessorState& state, PreprocessorCache& cache,
                                    const kolva_syntax::Span& directive, KeywordStandard& standard);

// `event` ends the region of `frame` (nothing for the end of the input).
FrameStep keyword_event(const KeywordFrame& frame, Outcome& event, PreprocessorState& state);

}  // namespace kolva_parser::preprocessor
