// "`timescale": the time unit and precision, checked and recorded.
#pragma once

#include "kolva-parser/src/preprocessor/state.hpp"
#include "kolva-parser/src/preprocessor/stream.hpp"

namespace kolva_parser::preprocessor {

// "`timescale" (span `directive`): unit "/" precision, the precision not coarser than the unit.
Outcome preprocess_timescale(TokenIterator& stream, PreprocessorState& state, PreprocessorCache& cache,
                             const Span& directive);

}  // namespace kolva_parser::preprocessor
