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
// A new Python Node owning the record.
PyObject* new_node(NodeRecord record);

// A copy of a Node argument's record, or false with the error set and the note attached.
bool arg_node(PyObject* obj, const char* param, NodeRecord& out);
// Copies of the records of a sequence of Nodes (not a str).
bool arg_nodes(PyObject* obj, const char* param, std::vector<NodeRecord>& out);

// The content of a NodeIterator: the subtrees still to walk, the next one last.
struct NodeWalk {
  std::vector<NodeRecord> stack;

  bool operator==(const NodeWalk&) const = default;
};

}  // namespace kolva_python
