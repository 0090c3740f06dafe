// Python classes of locations and trees: Span, Bytes, Node and NodeIterator.
#pragma once

#include <vector>

#include "kolva-python/src/binding.hpp"
#include "kolva-python/src/node_record.hpp"
#include "kolva-python/src/span_record.hpp"

namespace kolva_python {

PyTypeObject* span_type();
PyTypeObject* bytes_type();
PyTypeObject* node_type();
PyTypeObject* node_iterator_type();

// A new Python Span owning the record.
PyObject* new_span(SpanRecord record);
// A new Python Node over the node.
PyObject* new_node(NodeRef node);
// A new Python Node over entry `index` of `tree`.
PyObject* new_entry_node(const Tree* tree, uint32_t index);

// The node of a Node argument, or false with the error set and the note attached.
bool arg_node(PyObject* obj, const char* param, NodeRef& out);
// The nodes of a sequence of Nodes (not a str).
bool arg_nodes(PyObject* obj, const char* param, std::vector<NodeRef>& out);

// The content of a NodeIterator: the subtrees still to walk, the next one last. A subtree of a
// tree stays one item, the run of its entries not yet walked, so a walk costs one step a node.
class NodeWalk {
 public:
  explicit NodeWalk(const NodeRef& root) { push(root); }

  // The next node of the walk in pre-order, or false at the end.
  bool next(NodeRef& out);
  // Where the next node is an entry of a tree, the tree and in `index` the entry, which
  // take_entry() then passes; otherwise null, and next() tells the node.
  const Tree* next_entry(uint32_t& index) const {
    if (stack_.empty() || stack_.back().node.tree() == nullptr) return nullptr;
    index = stack_.back().next;
    return stack_.back().node.tree();
  }
  void take_entry() {
    Item& top = stack_.back();
    if (++top.next == top.end) stack_.pop_back();
  }

  // Equal when the subtrees still to walk are equal, bottom first.
  bool operator==(const NodeWalk& other) const;

 private:
  struct Item {
    NodeRef node;       // an edited node, or for a run of tree entries its tree's first entry
    uint32_t next = 0;  // the run: entries next to end of node's tree
    uint32_t end = 0;
  };
  void push(const NodeRef& node);
  std::vector<NodeRef> subtrees() const;

  std::vector<Item> stack_;
};

}  // namespace kolva_python
