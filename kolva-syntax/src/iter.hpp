// The traversal every record implements: the nodes a value contributes and its span.
#pragma once

#include <unordered_map>

#include "kolva-syntax/src/node.hpp"

namespace kolva_syntax {

// Spans of nodes, computed bottom-up with an explicit stack so that no tree depth can exhaust
// the C stack; each node's span is computed once and remembered for the table's lifetime.
class SpanTable {
 public:
  const Span& span(Node node);

 private:
  Span fold(Node node) const;
  std::unordered_map<const void*, Span> spans_;
};

}  // namespace kolva_syntax
