// The preprocessor's entries: one whole call over a main text or over the caller's tokens.
#pragma once

#include <string_view>
#include <vector>

#include "kolva-parser/src/lexer/tokens.hpp"
#include "kolva-parser/src/preprocessor/cache.hpp"
#include "kolva-parser/src/preprocessor/state.hpp"
#include "kolva-parser/src/preprocessor/stream.hpp"

namespace kolva_parser::preprocessor {

// Carries out the directives of `source` and expands its macros into `out`. True when every
// recorded error is a warning; the errors, warnings included, stay in the state either way.
bool preprocess(TokenSource& source, PreprocessorState& state, PreprocessorCache& cache,
                std::vector<SpannedToken>& out);

// The same over the lexer's tokens of `text`, whose spans name `file`.
bool preprocess_text(std::string_view text, std::string_view file, PreprocessorState& state,
                     PreprocessorCache& cache, std::vector<SpannedToken>& out);

}  // namespace kolva_parser::preprocessor
