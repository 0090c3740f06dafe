/*
 * Records the drive chosen by a directive, together with the directive's span, or returns an error
 * if the next token is absent or is neither Pull0 nor Pull1.
 */
#include "kolva-parser/src/preprocessor/unconnected.hpp"

namespace kolva_parser::preprocessor {

Outcome preprocess_unconnected_drive(TokenIterator& stream, PreprocessorState& state, const Span& directive) {
  SpannedToken t;
  if (!stream.next(t)) return errors::IncompleteDirective{directive};
  if (t.kind() == TokenKind::Pull0 || t.kind() == TokenKind::Pull1) {
    state.add_unconnected_drive(t.kind() == TokenKind::Pull0 ? UnconnectedDrive::Pull0 : UnconnectedDrive::Pull1,
                                directive);
    return std::nullopt;
  }
  return verbose_error(t.token(), Expectation::of_label("a valid unconnected drive"), t.span);
}

// Takes no argument and has no way to fail, hence neither a stream nor an Outcome.
void preprocess_nounconnected_drive(PreprocessorState& state, const Span& directive) {
  state.add_unconnected_drive(UnconnectedDrive::None, directive);
}

}  // namespace kolva_parser::preprocessor
