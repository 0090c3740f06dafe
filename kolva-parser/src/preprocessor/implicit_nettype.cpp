#include "kolva-parser/src/preprocessor/implicit_nettype.hpp"

#include <array>

namespace kolva_parser::preprocessor {

namespace {

// The net-type keywords in the order of DefaultNettype; "none" is an identifier and comes last.
constexpr std::array<TokenKind, 10> kNettypes = {
    TokenKind::Wire, TokenKind::Tri,   TokenKind::Tri0,  TokenKind::Tri1,   TokenKind::Wand,
    TokenKind::Triand, TokenKind::Wor, TokenKind::Trior, TokenKind::Trireg, TokenKind::Uwire,
};

}  // namespace

Outcome preprocess_default_nettype(TokenIterator& stream, PreprocessorState& state, PreprocessorCache& cache,
                                   const Span& directive) {
  SpannedToken t;
  if (auto e = read_directive_argument(stream, state, cache, directive, t)) return e;
  // Matched by kind: the keyword standard in force does not apply to the argument.
  for (size_t i = 0; i < kNettypes.size(); ++i) {
    if (t.kind() == kNettypes[i]) {
      state.add_default_nettype(static_cast<DefaultNettype>(i), directive);
      return std::nullopt;
    }
  }
  if (t.kind() == TokenKind::SimpleIdentifier && t.text() == "none") {
    state.add_default_nettype(DefaultNettype::None, directive);
    return std::nullopt;
  }
  std::vector<Expectation> expected;
  for (TokenKind kind : kNettypes) expected.push_back(Expectation::of_token(Token{kind, {}}));
  expected.push_back(Expectation::of_label("'none'"));
  PreprocessorError e = errors::VerboseError{VerboseError{t.token(), std::move(expected), t.span}};
  return e;
}

}  // namespace kolva_parser::preprocessor
