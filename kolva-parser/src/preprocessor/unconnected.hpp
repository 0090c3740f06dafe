// "`unconnected_drive" and "`nounconnected_drive": the drive of unconnected input ports.
#pragma once

#include "kolva-parser/src/preprocessor/state.hpp"
#include "kolva-parser/src/preprocessor/stream.hpp"

namespace kolva_parser::preprocessor {

// The argument is the raw next token: no comment is skipped and no macro expanded.
Outcome preprocess_unconnected_drive(TokenIterator& stream, PreprocessorState& state, const Span& directive);

void preprocess_nounconnected_drive(PreprocessorState& state, const Span& directive);

}  // namespace kolva_parser::preprocessor
