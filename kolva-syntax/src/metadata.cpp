#include "kolva-syntax/src/metadata.hpp"

#include <algorithm>

namespace kolva_syntax {

std::vector<size_t> Span::include_indeces(const Span& span) {
  std::vector<size_t> out;
  for (const Span* s = span.included_from; s != nullptr; s = s->included_from) out.push_back(s->bytes.start);
  std::reverse(out.begin(), out.end());
  out.push_back(span.bytes.start);
  return out;
}

std::vector<std::vector<size_t>> Span::indeces_to_compare(const Span& span) {
  std::vector<std::vector<size_t>> out;
  for (const Span* s = &span; s != nullptr; s = s->expanded_from) out.push_back(include_indeces(*s));
  return out;
}

namespace {

bool has_links(const Span& s) { return s.expanded_from != nullptr || s.included_from != nullptr; }

SpanOrder order_of(size_t a, size_t b) {
  if (a < b) return SpanOrder::Before;
  if (a > b) return SpanOrder::After;
  return SpanOrder::Same;
}

}  // namespace

// Spans from one preprocessing run always have index lists of the same shape wherever they agree.
// For the other cases (a span against its own macro use, spans of separate runs) the order is
// still total: the lists of lists compare lexicographically, and a list that is a prefix of the
// other sorts first, at both levels.
SpanOrder compare(const Span& a, const Span& b) {
  if (!has_links(a) && !has_links(b)) return order_of(a.bytes.start, b.bytes.start);
  const auto la = Span::indeces_to_compare(a);
  const auto lb = Span::indeces_to_compare(b);
  const size_t outer = std::min(la.size(), lb.size());
  for (size_t i = 0; i < outer; ++i) {
    const auto& ia = la[i];
    const auto& ib = lb[i];
    const size_t inner = std::min(ia.size(), ib.size());
    for (size_t j = 0; j < inner; ++j) {
      if (ia[j] != ib[j]) return order_of(ia[j], ib[j]);
    }
    if (ia.size() != ib.size()) return order_of(ia.size(), ib.size());
  }
  return order_of(la.size(), lb.size());
}

Span merge(const Span& acc, const Span& next) {
  if (acc.file.empty()) return next;
  if (next.file != acc.file) return acc;
  Span out = acc;
  out.bytes.start = std::min(acc.bytes.start, next.bytes.start);
  out.bytes.end = std::max(acc.bytes.end, next.bytes.end);
  return out;
}

}  // namespace kolva_syntax
