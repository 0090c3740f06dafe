// Source locations: the span of every token and node, its ordering and widening, and the
// Metadata leaf that records one keyword or punctuation token of the tree.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace kolva_syntax {

struct ByteRange {
  size_t start = 0;
  size_t end = 0;
};

// A small value: the file name and the parents are owned by the call that made the span.
struct Span {
  std::string_view file;
  ByteRange bytes;
  const Span* expanded_from = nullptr;
  const Span* included_from = nullptr;

  bool empty_file() const { return file.empty(); }

  static std::vector<size_t> include_indeces(const Span& span);
  static std::vector<std::vector<size_t>> indeces_to_compare(const Span& span);
};

enum class SpanOrder { Before, After, Same };

SpanOrder compare(const Span& a, const Span& b);
Span merge(const Span& acc, const Span& next);

// The tree's leaf for one consumed keyword or punctuation token. It points at the token's span,
// which lives in the token list for as long as the tree does.
struct Metadata {
  const Span* span;

  const Span& get() const { return *span; }
};

}  // namespace kolva_syntax
