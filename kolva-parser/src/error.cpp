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

// The loser's list is dropped, never copied; when `b` wins the two errors swap, so the list
// storage `b` leaves behind can be reused by whoever refills it.
void VerboseError::or_in_place(VerboseError&& b) {
  const auto append = [this](std::vector<Expectation>& more) {
    if (expected.empty()) {
      expected.swap(more);
    } else {
      const size_t room = kMaxExpectations - std::min(expected.size(), kMaxExpectations);
      expected.insert(expected.end(), more.begin(), more.begin() + std::min(room, more.size()));
    }
  };
  if (!found.has_value()) {
    if (!b.found.has_value()) append(b.expected);
    return;
  }
  if (!b.found.has_value()) {
    std::swap(*this, b);
    return;
  }
  switch (kolva_syntax::compare(span, b.span)) {
    case kolva_syntax::SpanOrder::Before: std::swap(*this, b); return;
    case kolva_syntax::SpanOrder::After: return;
    case kolva_syntax::SpanOrder::Same: append(b.expected); return;
  }
}

VerboseError VerboseError::or_(VerboseError a, VerboseError b) {
  a.or_in_place(std::move(b));
  return a;
}

}  // namespace kolva_parser
