/*
 * Supplies the error bookkeeping and memo storage of the token stream. A failing parser fills one
 * shared failure slot through locate; the caller then takes that error out or merges it into the
 * noted one before another failure overwrites it. Failures themselves carry just a mode.
 */
#include "kolva-parser/src/parser/spanned_token.hpp"

#include <utility>

namespace kolva_parser {

namespace {

// End of input lies after the last token, in the top-level file that holds it: an error there
// must name the file the user gave, not a file some `include brought in.
kolva_syntax::Span end_of_input_span(std::span<const SpannedToken> tokens) {
  if (tokens.empty()) return kolva_syntax::Span{};
  const kolva_syntax::Span* top = &tokens.back().span;
  while (top->included_from != nullptr) top = top->included_from;
  // The span is empty and sits at the end of the outermost one: if that covers bytes 10 to 30, the
  // result is 30 to 30.
  return kolva_syntax::Span{top->file, {top->bytes.end, top->bytes.end}};
}

}  // namespace

ParserInput::ParserInput(std::span<const SpannedToken> tokens, kolva_syntax::Arena& arena)
    : arena(arena),
      first_(tokens.data()),
      cursor_{tokens.data(), tokens.size()},
      end_of_input_(end_of_input_span(tokens)) {}

MemoEntry* MemoTable::find(uint64_t key) {
  auto hit = entries_.find(key);
  return hit != entries_.end() ? &hit->second : nullptr;
}

MemoEntry& MemoTable::insert(uint64_t key, MemoEntry entry) {
  // A second run under the same key replaces the first. The returned reference survives later
  // inserts, since unordered_map keeps its elements in place when it rehashes, but not a clear of
  // the table.
  return entries_.insert_or_assign(key, std::move(entry)).first->second;
}

void ParserInput::locate(VerboseError& error) const {
  error.expected.clear();
  if (const SpannedToken* token = current()) {
    error.found = token->token;
    error.span = token->span;
  } else {
    error.found.reset();
    error.span = end_of_input_;
  }
}

Failure ParserInput::fail(ParseError::Mode mode) {
  locate(failure_);
  return Failure{mode};
}

ParseError ParserInput::take_failure(Failure failure) {
  ParseError error{failure.mode, {}};
  std::swap(error.error, failure_);
  return error;
}

std::optional<VerboseError> ParserInput::take_noted_error() {
  std::optional<VerboseError> noted;
  std::swap(noted, noted_);
  return noted;
}

void ParserInput::note(VerboseError&& error) {
  if (noted_.has_value()) {
    noted_->or_in_place(std::move(error));
  } else {
    noted_.emplace();
    // The swap leaves the caller's error freshly constructed, so nothing stale remains in the
    // failure slot after note_failure.
    std::swap(*noted_, error);
  }
}

void ParserInput::note_failure() { note(std::move(failure_)); }

Failure NestingGuard::fail() const {
  const Failure failure = in_.fail(ParseError::Mode::Cut);
  // The label has to follow in_.fail, which empties the expected list. With the limit at 500, the
  // 501st nested guard is the first to get here.
  in_.failure().expected.push_back(Expectation::of_label("less deeply nested code"));
  return failure;
}

Parsed<const SpannedToken*> next_token(ParserInput& in, const Token& pattern) {
  const SpannedToken* token = in.current();
  if (token == nullptr || !(token->token == pattern)) return in.fail();
  in.advance();
  return token;
}

}  // namespace kolva_parser
