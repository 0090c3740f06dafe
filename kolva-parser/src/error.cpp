/*
 * Merges parse errors so that the one furthest into the input survives and those at one position
 * pool what they expected. VerboseError::or_in_place hands both positions to merge_step and acts
 * on its verdict, calling join_expectations on a tie. Joining is plain appending until the list is
 * full; from then on an ExpectationSet filters out what the list already holds.
 */
#include "kolva-parser/src/error.hpp"

#include <algorithm>
#include <utility>

#include "kolva-parser/src/parser/parser_input.hpp"

namespace kolva_parser {

bool Expectation::operator==(const Expectation& other) const {
  if (kind != other.kind) return false;
  switch (kind) {
    case Kind::Token: return token == other.token;
    case Kind::Label: return label == other.label;
    case Kind::EOI: return true;
  }
  return false;
}

bool ExpectationSet::insert(const Expectation& e) {
  switch (e.kind) {
    case Expectation::Kind::Token: {
      if (carries_text(e.token.kind)) {
        if (std::find(text_tokens_.begin(), text_tokens_.end(), e) != text_tokens_.end()) return false;
        text_tokens_.push_back(e);
        return true;
      }
      // Without text the kind alone identifies the token, so one flag per kind replaces a search.
      const size_t kind = static_cast<size_t>(e.token.kind);
      if (token_kinds_[kind]) return false;
      token_kinds_[kind] = true;
      return true;
    }
    case Expectation::Kind::Label:
      if (std::find(labels_.begin(), labels_.end(), e.label) != labels_.end()) return false;
      labels_.push_back(e.label);
      return true;
    // exchange returns the old flag, so only the first insertion reports true.
    case Expectation::Kind::EOI: return !std::exchange(end_of_input_, true);
  }
  return false;
}

VerboseError VerboseError::from_input(const ParserInput& input) {
  VerboseError error;
  input.locate(error);
  return error;
}

namespace {

// Appends the expectations of `more` that `expected`, a full list, does not hold yet.
void append_new_expectations(std::vector<Expectation>& expected, const std::vector<Expectation>& more,
                             size_t from) {
  // The set is rebuilt from the whole list on each call, a cost paid only once the list is full.
  ExpectationSet seen;
  for (const Expectation& e : expected) seen.insert(e);
  for (size_t i = from; i < more.size(); ++i) {
    if (seen.insert(more[i])) expected.push_back(more[i]);
  }
}

}  // namespace

MergeStep merge_step(const kolva_syntax::Span* held, const kolva_syntax::Span* next) {
  // Null counts as further than any span, so an error at end of input beats one at a token.
  if (held == nullptr) return next == nullptr ? MergeStep::Join : MergeStep::KeepHeld;
  if (next == nullptr) return MergeStep::TakeNew;
  if (held == next) return MergeStep::Join;
  switch (kolva_syntax::compare(*held, *next)) {
    case kolva_syntax::SpanOrder::Before: return MergeStep::TakeNew;
    case kolva_syntax::SpanOrder::After: return MergeStep::KeepHeld;
    case kolva_syntax::SpanOrder::Same: return MergeStep::Join;
  }
  return MergeStep::Join;
}

void join_expectations(std::vector<Expectation>& expected, std::vector<Expectation>& more) {
  if (expected.empty()) {
    expected.swap(more);
    return;
  }
  // The min keeps the unsigned subtraction from wrapping, since filtered additions can push the
  // list past the limit. With 1000 held and 100 new, 24 are appended unchecked and the other 76 go
  // through the filter.
  const size_t room = kMaxExpectations - std::min(expected.size(), kMaxExpectations);
  const size_t taken = std::min(room, more.size());
  expected.insert(expected.end(), more.begin(), more.begin() + static_cast<std::ptrdiff_t>(taken));
  if (taken < more.size()) append_new_expectations(expected, more, taken);
}

// The loser's list is dropped, never copied; when `b` wins the two errors swap, so the list
// storage `b` leaves behind can be reused by whoever refills it.
void VerboseError::or_in_place(VerboseError&& b) {
  // The span counts only while `found` holds a token; otherwise null stands for end of input.
  switch (merge_step(found ? &span : nullptr, b.found ? &b.span : nullptr)) {
    case MergeStep::KeepHeld: return;
    case MergeStep::TakeNew: std::swap(*this, b); return;
    case MergeStep::Join: join_expectations(expected, b.expected); return;
  }
}

VerboseError VerboseError::or_(VerboseError a, VerboseError b) {
  a.or_in_place(std::move(b));
  return a;
}

}  // namespace kolva_parser
