#include "kolva-parser/src/error.hpp"

#include <algorithm>
#include <utility>

#include "kolva-parser/src/parser/spanned_token.hpp"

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

VerboseError VerboseError::from_input(const ParserInput& input) {
  VerboseError error;
  input.locate(error);
  return error;
}

namespace {

// Appends the expectations of `more` that `expected`, a full list, does not hold yet.
void append_new_expectations(std::vector<Expectation>& expected, const std::vector<Expectation>& more,
                             size_t from) {
  std::vector<bool> token_kinds(kTokenKindCount, false);
  std::vector<std::string_view> labels;
  bool end_of_input = false;
  const auto held = [&](const Expectation& e) {
    switch (e.kind) {
      case Expectation::Kind::Token:
        if (carries_text(e.token.kind)) return std::find(expected.begin(), expected.end(), e) != expected.end();
        return static_cast<bool>(token_kinds[static_cast<size_t>(e.token.kind)]);
      case Expectation::Kind::Label: return std::find(labels.begin(), labels.end(), e.label) != labels.end();
      case Expectation::Kind::EOI: return end_of_input;
    }
    return false;
  };
  const auto hold = [&](const Expectation& e) {
    switch (e.kind) {
      case Expectation::Kind::Token: token_kinds[static_cast<size_t>(e.token.kind)] = true; break;
      case Expectation::Kind::Label: labels.push_back(e.label); break;
      case Expectation::Kind::EOI: end_of_input = true; break;
    }
  };
  for (const Expectation& e : expected) {
    if (!held(e)) hold(e);
  }
  for (size_t i = from; i < more.size(); ++i) {
    if (held(more[i])) continue;
    hold(more[i]);
    expected.push_back(more[i]);
  }
}

}  // namespace

MergeStep merge_step(const kolva_syntax::Span* held, const kolva_syntax::Span* next) {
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
  const size_t room = kMaxExpectations - std::min(expected.size(), kMaxExpectations);
  const size_t taken = std::min(room, more.size());
  expected.insert(expected.end(), more.begin(), more.begin() + static_cast<std::ptrdiff_t>(taken));
  if (taken < more.size()) append_new_expectations(expected, more, taken);
}

// The loser's list is dropped, never copied; when `b` wins the two errors swap, so the list
// storage `b` leaves behind can be reused by whoever refills it.
void VerboseError::or_in_place(VerboseError&& b) {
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
