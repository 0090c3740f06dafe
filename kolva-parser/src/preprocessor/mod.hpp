// The preprocessor's entries: one whole call over a main text or over the caller's tokens.
#pragma once

#include <string_view>
#include <vector>

#include "kolva-parser/src/interrupt.hpp"
#include "kolva-parser/src/workers.hpp"

#include "kolva-parser/src/lexer/tokens.hpp"
#include "kolva-parser/src/preprocessor/cache.hpp"
#include "kolva-parser/src/preprocessor/state.hpp"
#include "kolva-parser/src/preprocessor/stream.hpp"

namespace kolva_parser::preprocessor {

// Carries out the directives of `source` and expands its macros into `out`. True when every
// recorded error is a warning; the errors, warnings included, stay in the state either way.
// Polls `interrupt`, when there is one, as the call's work goes on.
bool preprocess(TokenSource& source, PreprocessorState& state, PreprocessorCache& cache,
                std::vector<SpannedToken>& out, Interrupt* interrupt = nullptr);

// The same over the lexer's tokens of `text`, whose spans name `file`, scanned ahead on the
// threads of `pool` (null: a pool of the call's own) where the text is long.
bool preprocess_text(std::string_view text, std::string_view file, PreprocessorState& state,
                     PreprocessorCache& cache, std::vector<SpannedToken>& out, WorkerPool* pool = nullptr);

}  // namespace kolva_parser::preprocessor
