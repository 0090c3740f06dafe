// Macro definition: "`define" and "`undef".
#pragma once

#include "kolva-parser/src/preprocessor/state.hpp"
#include "kolva-parser/src/preprocessor/stream.hpp"

namespace kolva_parser::preprocessor {

// "`define" (span `directive`): the name, the formal list if any, and the body up to the end of
// the line. Warnings are recorded in the state; any other error is returned.
Outcome preprocess_define(TokenIterator& stream, PreprocessorState& state, PreprocessorCache& cache,
                          const Span& directive);

// "`undef" (span `directive`).
Outcome preprocess_undefine(TokenIterator& stream, PreprocessorState& state, const Span& directive);

}  // namespace kolva_parser::preprocessor
