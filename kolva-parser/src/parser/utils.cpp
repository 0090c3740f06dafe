/*
 * Matches single tokens at the cursor, either consuming one or failing with the expected kinds
 * recorded. A required token's failure is returned, while an optional pair's is noted and turned
 * into a null success.
 */
#include "kolva-parser/src/parser/utils.hpp"

namespace kolva_parser {

using kolva_syntax::Metadata;

// The commonest step of all, so it tests the token itself rather than through next_token.
Parsed<Metadata> token(ParserInput& in, const Token& pattern) {
  const SpannedToken* next = in.next_of(pattern.kind);
  if (next != nullptr && *next == pattern) {
    in.advance();
    return Metadata{&next->span};
  }
  // The failure is made first, so that the expectation is added to it.
  const Failure failure = in.fail();
  in.expect(Expectation::of_token(pattern));
  return failure;
}

Parsed<Metadata> peek_token(ParserInput& in, TokenKind kind) {
  const Cursor start = in.checkpoint();
  const Parsed<Metadata> next = token(in, kind);
  in.reset(start);
  return next;
}

Failure missing_token(ParserInput& in, TokenKind kind) {
  const Failure failure = in.fail();
  in.expect(Expectation::of_token(Token{kind}));
  return failure;
}

void note_recorded_missing_token(ParserInput& in, TokenKind kind) {
  static_cast<void>(missing_token(in, kind));
  in.note_failure();
}

Parsed<TokenPair*> token_pair_from_first(ParserInput& in, TokenKind first, TokenKind second) {
  const Cursor start = in.checkpoint();
  const Parsed<Metadata> a = token(in, first);
  const Parsed<Metadata> b = a ? token(in, second) : a;
  if (!b) {
    // The first token may already be consumed, so the cursor goes back before the failure is
    // noted: `first` without `second` takes nothing.
    in.reset(start);
    in.note_failure();
    return nullptr;
  }
  return tuple(in.arena, *a, *b);
}

Failure fail_with_label(ParserInput& in, std::string_view label) {
  const Failure failure = in.fail();
  in.expect(Expectation::of_label(label));
  return failure;
}

Parsed<TokenMatch> token_choice(ParserInput& in, std::span<const TokenKind> kinds) {
  if (in.probing()) {
    // A probe only reports the kinds and then falls through to the failure, consuming nothing.
    for (TokenKind kind : kinds) in.probe_kind(kind);
  } else if (const size_t at = in.current_kind(); at != FirstSet::kEndOfInput) {
    for (size_t i = 0; i < kinds.size(); ++i) {
      // The kind alone decides here, whatever text the token carries; the position in `kinds` is
      // returned and must fit in eight bits.
      if (at != static_cast<size_t>(kinds[i])) continue;
      const SpannedToken* next = in.checkpoint().next;
      in.advance();
      return TokenMatch{static_cast<uint8_t>(i), Metadata{&next->span}};
    }
  }
  const Failure failure = in.fail();
  if (in.recording()) {
    for (TokenKind kind : kinds) in.expect(Expectation::of_token(Token{kind}));
  }
  return failure;
}

}  // namespace kolva_parser
