// Conditional compilation: "`ifdef", "`ifndef", "`elsif", "`else", "`endif" and the macro
// expressions of their conditions.
#pragma once

#include "kolva-parser/src/preprocessor/state.hpp"
#include "kolva-parser/src/preprocessor/stream.hpp"

namespace kolva_parser::preprocessor {

// One open conditional of the dispatcher: the directive that opened its current branch, whether a
// branch has been taken and whether the "`else" branch has begun.
struct ConditionalFrame {
  TokenKind cond_kind;
  Span cond_span;
  bool taken = false;
  bool in_else = false;
};

// Reads and evaluates the condition after "`ifdef", "`ifndef" or "`elsif" (span `directive`).
Outcome get_ifdef_condition(TokenIterator& stream, const PreprocessorState& state, const Span& directive,
                            bool& truth);

// Passes over a branch that is not taken: the "`endif", "`else" or "`elsif" signal that ends it,
// or success at the end of the input.
Outcome preprocess_untaken_conditional(TokenIterator& stream);

// `event` is the end of a branch of `frame` (nothing for the end of the input).
FrameStep conditional_event(ConditionalFrame& frame, Outcome& event, TokenIterator& stream,
                            const PreprocessorState& state);

}  // namespace kolva_parser::preprocessor
