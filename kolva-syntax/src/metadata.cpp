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

SpanOrder order_of(size_t a, size_t b) {
  if (a < b) return SpanOrder::Before;
  if (a > b) return SpanOrder::After;
  return SpanOrder::Same;
}

// The length of a span's include chain, the span itself included.
size_t include_depth(const Span* s) {
  size_t depth = 0;
  for (; s != nullptr; s = s->included_from) ++depth;
  return depth;
}

// The include lists of two spans in order, the shorter first where one is a prefix of the other.
// The chains are walked outward in step from the spans as far from the outermost file, so the
// last difference met is the outermost one, which decides; where the chains meet in one span all
// above is alike and the walk ends: the spans of one inclusion of a file share their whole chain.
SpanOrder compare_include_lists(const Span& a, const Span& b) {
  if (a.included_from == b.included_from) return order_of(a.bytes.start, b.bytes.start);
  const size_t depth_a = include_depth(&a);
  const size_t depth_b = include_depth(&b);
  const Span* x = &a;
  const Span* y = &b;
  for (size_t i = depth_a; i > depth_b; --i) x = x->included_from;
  for (size_t i = depth_b; i > depth_a; --i) y = y->included_from;
  SpanOrder order = order_of(depth_a, depth_b);
  for (; x != y; x = x->included_from, y = y->included_from) {
    if (x->bytes.start != y->bytes.start) order = order_of(x->bytes.start, y->bytes.start);
  }
  return order;
}

}  // namespace

// Spans from one preprocessing run always have index lists of the same shape wherever they agree.
// For the other cases (a span against its own macro use, spans of separate runs) the order is
// still total: the lists of lists compare lexicographically, and a list that is a prefix of the
// other sorts first, at both levels. The lists are walked in place, never built, and only down to
// where the expansion chains meet: the tokens of one expansion share the chain below their use.
SpanOrder compare(const Span& a, const Span& b) {
  const Span* x = &a;
  const Span* y = &b;
  for (; x != nullptr && y != nullptr; x = x->expanded_from, y = y->expanded_from) {
    if (x == y) return SpanOrder::Same;
    if (const SpanOrder order = compare_include_lists(*x, *y); order != SpanOrder::Same) return order;
  }
  if (x == nullptr && y == nullptr) return SpanOrder::Same;
  return x == nullptr ? SpanOrder::Before : SpanOrder::After;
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
