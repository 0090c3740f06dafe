// The traversal every record implements: the nodes a value contributes and its span.
#pragma once

#include <cstdint>
#include <vector>

#include "kolva-syntax/src/node.hpp"

namespace kolva_syntax {

// Appends the record's child nodes to `out`, as Node::children lists them: for walks that keep
// one list for a whole tree instead of one per node.
void append_children(Node node, NodeIter& out);

// The span of a record whose child nodes' spans are known already, given in the order that
// Node::children lists them: for walks that visit children first and want no table.
Span fold_span_from_children(Node node, const Span* child_spans);

// Spans of nodes, computed bottom-up with an explicit stack so that no tree depth can exhaust
// the C stack; each node's span is computed once and remembered for the table's lifetime.
class SpanTable {
 public:
  const Span& span(Node node);

 private:
  // Open addressing over record addresses: a whole tree's spans are looked up several times
  // each while it is converted, so the table keeps keys and spans in flat arrays.
  const Span* find(const void* record) const;
  void insert(const void* record, const Span& span);
  size_t slot_of(const void* record) const;
  Span fold(Node node) const;

  std::vector<const void*> keys_;
  std::vector<Span> spans_;
  size_t size_ = 0;
  unsigned shift_ = 64;
};

}  // namespace kolva_syntax
