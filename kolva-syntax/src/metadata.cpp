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

// The spans of an include chain from `span` up to `end` (not included), outermost first: the path
// whose starts are that part of the span's include list. Gathered on the stack for the depths
// inclusion reaches, so comparing allocates nothing.
class IncludePath {
 public:
  IncludePath(const Span* span, const Span* end) {
    for (const Span* s = span; s != end; s = s->included_from) ++size_;
    if (size_ > kOnStack) {
      deep_.resize(size_);
      spans_ = deep_.data();
    }
    size_t i = size_;
    for (const Span* s = span; s != end; s = s->included_from) spans_[--i] = s;
  }
  size_t size() const { return size_; }
  size_t start(size_t i) const { return spans_[i]->bytes.start; }

 private:
  static constexpr size_t kOnStack = 64;
  const Span* on_stack_[kOnStack];
  const Span** spans_ = on_stack_;
  std::vector<const Span*> deep_;
  size_t size_ = 0;
};

// The include lists of two spans in order, the shorter first where one is a prefix of the other.
// Where the chains meet in one span, all above it is alike, so only the parts below it are read:
// the spans of one inclusion of a file share their whole chain.
SpanOrder compare_include_lists(const Span& a, const Span& b) {
  if (a.included_from == b.included_from) return order_of(a.bytes.start, b.bytes.start);
  const size_t depth_a = include_depth(&a);
  const size_t depth_b = include_depth(&b);
  // Spans as far from the outermost file lie at one depth in both chains, a shared one too.
  const Span* x = &a;
  const Span* y = &b;
  for (size_t i = depth_a; i > depth_b; --i) x = x->included_from;
  for (size_t i = depth_b; i > depth_a; --i) y = y->included_from;
  while (x != y) {
    x = x->included_from;
    y = y->included_from;
  }
  const IncludePath pa(&a, x);
  const IncludePath pb(&b, x);
  const size_t common = std::min(pa.size(), pb.size());
  for (size_t i = 0; i < common; ++i) {
    if (pa.start(i) != pb.start(i)) return order_of(pa.start(i), pb.start(i));
  }
  return order_of(pa.size(), pb.size());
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
