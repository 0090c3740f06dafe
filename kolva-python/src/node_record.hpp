// The owned form of a tree for Python: each node's name, span and children. Trees can be as deep
// as the input nests, so copying, comparing and freeing them use explicit work lists.
#pragma once

#include <vector>

#include "kolva-python/src/span_record.hpp"
#include "kolva-syntax/src/node.hpp"

namespace kolva_python {

struct NodeRecord {
  SharedText name;  // shared by copies, and by all nodes of one kind in a converted tree
  SpanRecord span;
  std::vector<NodeRecord> children;

  NodeRecord() = default;
  NodeRecord(SharedText name_, SpanRecord span_) : name(std::move(name_)), span(std::move(span_)) {}
  NodeRecord(const NodeRecord& other);
  NodeRecord& operator=(const NodeRecord& other);
  NodeRecord(NodeRecord&&) noexcept = default;
  NodeRecord& operator=(NodeRecord&& other) noexcept;
  ~NodeRecord();

  bool operator==(const NodeRecord& other) const;

  // Node::from: the owned copy of a core subtree, each node's span computed once.
  static NodeRecord from(kolva_syntax::Node root);
};

// Frees subtrees without recursing into them.
void release_children(std::vector<NodeRecord>& children);

}  // namespace kolva_python
