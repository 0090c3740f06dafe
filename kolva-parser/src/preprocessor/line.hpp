// "`line": the line number and file name that "`__LINE__" and "`__FILE__" report.
#pragma once

#include "kolva-parser/src/preprocessor/state.hpp"
#include "kolva-parser/src/preprocessor/stream.hpp"

namespace kolva_parser::preprocessor {

// "`line" (span `directive`): a line number, a file name and a level, recorded for the rest of
// the file.
Outcome preprocess_line(TokenIterator& stream, PreprocessorState& state, PreprocessorCache& cache,
                        const Span& directive);

}  // namespace kolva_parser::preprocessor
