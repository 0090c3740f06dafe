#include "kolva-parser/src/error.hpp"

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

namespace {

void append(std::vector<Expectation>& to, std::vector<Expectation>&& from) {
  if (to.empty()) {
    to = std::move(from);
    return;
  }
  to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

void VerboseError::or_in_place(VerboseError&& b) {
  if (!found.has_value()) {
    if (!b.found.has_value()) append(expected, std::move(b.expected));
    return;
  }
  if (!b.found.has_value()) {
    *this = std::move(b);
    return;
  }
  switch (kolva_syntax::compare(span, b.span)) {
    case kolva_syntax::SpanOrder::Before: *this = std::move(b); return;
    case kolva_syntax::SpanOrder::After: return;
    case kolva_syntax::SpanOrder::Same: append(expected, std::move(b.expected)); return;
  }
}

VerboseError VerboseError::or_(VerboseError a, VerboseError b) {
  a.or_in_place(std::move(b));
  return a;
}

}  // namespace kolva_parser
