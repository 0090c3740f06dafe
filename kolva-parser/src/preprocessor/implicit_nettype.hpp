// "`default_nettype": the net type of implicit nets, checked and recorded.
#pragma once

#include "kolva-parser/src/preprocessor/state.hpp"
#include "kolva-parser/src/preprocessor/stream.hpp"

namespace kolva_parser::preprocessor {

Outcome preprocess_default_nettype(TokenIterator& stream, PreprocessorState& state, PreprocessorCache& cache,
                                   const Span& directive);

}  // namespace kolva_parser::preprocessor
