// The uniform view of the tree: a Node refers to one record of any kind and can tell its
// name, children and span. Records are declared in the node tables and generated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kolva-syntax/generated/node_kind.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/generated/tuples.hpp"
#include "kolva-syntax/src/arena.hpp"
#include "kolva-syntax/src/choice.hpp"
#include "kolva-syntax/src/metadata.hpp"

namespace kolva_syntax {

// A list of tokens held by a record outside the traversal.
struct TokenList {
  const void* items;
  size_t size;
};

struct Node {
  NodeKind kind;
  const void* record;

  Node(NodeKind k, const void* r) : kind(k), record(r) {}
  template <class T>
  explicit Node(const T* r) : kind(T::kind), record(r) {}

  const char* name() const;
  std::vector<Node> children() const;
  Span span() const;

  bool operator==(const Node& other) const { return kind == other.kind && record == other.record; }
};

using NodeIter = std::vector<Node>;

inline NodeIter& operator+(NodeIter& left, NodeIter&& right) {
  left.insert(left.end(), right.begin(), right.end());
  right.clear();
  return left;
}

const char* node_kind_name(NodeKind kind);

// Whether the tables declare a record for this kind yet.
bool node_kind_has_record(NodeKind kind);

}  // namespace kolva_syntax
