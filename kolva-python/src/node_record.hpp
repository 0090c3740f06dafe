// The owned form of a tree for Python. A converted tree is one immutable Tree: its nodes in
// pre-order in one array, each with its kind, span and the size of its subtree, so that a subtree
// is a run of entries and the walk reads them in order. Python objects refer to nodes through NodeRefs and
// share what they refer to; an object that Python changes first gets an EditedNode of its own.
// Trees can be as deep as the input nests, so nothing here recurses along them.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "kolva-parser/src/workers.hpp"
#include "kolva-python/src/span_record.hpp"
#include "kolva-syntax/src/arena.hpp"
#include "kolva-syntax/src/node.hpp"

namespace kolva_python {

class Tree;
struct EditedNode;

// A counted reference to one immutable node: an entry of a Tree or an EditedNode. Counted without
// atomics, as SharedText is.
class NodeRef {
 public:
  NodeRef() = default;
  NodeRef(const Tree* tree, uint32_t index);  // takes a count of `tree`
  explicit NodeRef(EditedNode* edited);  // adopts the count `edited` was made with
  NodeRef(const NodeRef& other) noexcept;
  NodeRef(NodeRef&& other) noexcept
      : tree_(std::exchange(other.tree_, nullptr)), edited_(std::exchange(other.edited_, nullptr)), index_(other.index_) {}
  NodeRef& operator=(NodeRef other) noexcept {
    std::swap(tree_, other.tree_);
    std::swap(edited_, other.edited_);
    std::swap(index_, other.index_);
    return *this;
  }
  ~NodeRef();

  const Tree* tree() const { return tree_; }
  uint32_t index() const { return index_; }
  const EditedNode* edited() const { return edited_; }
  bool same(const NodeRef& other) const {
    return tree_ == other.tree_ && edited_ == other.edited_ && index_ == other.index_;
  }

  std::string_view name() const;
  SpanRecord span() const;
  std::vector<NodeRef> children() const;

  // The record this reference may change: an EditedNode nothing else refers to, made from the
  // node first when it is shared. Later copies of the old reference keep seeing the old node.
  EditedNode& edit();

  // Equality of Node records: names, spans and children, recursively.
  bool operator==(const NodeRef& other) const;

 private:
  void release();
  const Tree* tree_ = nullptr;
  EditedNode* edited_ = nullptr;
  uint32_t index_ = 0;
};

// A node that Python has changed: immutable again once a second reference shares it.
struct EditedNode {
  size_t refs = 1;
  kolva_syntax::NodeKind kind;
  bool named = false;  // the name is `name`, not the kind's
  SharedText name;
  SpanRecord span;
  std::vector<NodeRef> children;
};

// One converted tree: its nodes in one array, and where they came from, shared by every span of
// one file and context.
class Tree {
 public:
  // Node::from: the tree of a core root whose records lie in `arena`, each node's span folded
  // once from its children's in the same walk that lists them. A large root's list is converted
  // in ranges on the threads of `pool` and joined into the same array. `places` bounds the places
  // its spans name (the call's store of them): where that many fit an entry, the ranges give up
  // the arena's pages as they go, so that the tree and its core records are not held whole at
  // once, and the core tree cannot be read afterwards.
  static NodeRef from(kolva_syntax::Node root, kolva_syntax::Arena& arena, size_t places,
                      kolva_parser::WorkerPool& pool);
  // Whether the spans of a call of `places` places may be converted with the arena's pages taken
  // into the tree's entries as they go.
  static bool takes_pages(size_t places) { return places < kAside; }
  // What makes a tree's entries (tree_builder.hpp).
  class Builder;

  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;
  ~Tree();

  kolva_syntax::NodeKind kind(uint32_t index) const {
    return static_cast<kolva_syntax::NodeKind>(entries_[index].kind_place & kKindMask);
  }
  // The entries of the node's subtree, its own included.
  uint32_t subtree_size(uint32_t index) const {
    const Entry& e = entries_[index];
    return (e.kind_place >> kKindBits) == kAside ? aside_[e.start].size : e.size;
  }
  SpanRecord span(uint32_t index) const;
  bool same_span(const Tree& other, uint32_t a, uint32_t b) const;

  mutable size_t refs = 0;

 private:
  static constexpr unsigned kKindBits = 10;
  static constexpr uint32_t kKindMask = (uint32_t{1} << kKindBits) - 1;
  static_assert(kolva_syntax::kNodeKindCount <= kKindMask + 1);
  // The place field's largest value marks a node kept aside.
  static constexpr uint32_t kAside = UINT32_MAX >> kKindBits;

  struct Place {
    SharedText file;
    SharedSpan expanded_from;
    SharedSpan included_from;
  };
  // A node in 12 bytes: its kind and its place share a word, its range is a start and a length,
  // and its subtree size takes the rest. A node whose place, range or size does not fit is kept
  // aside whole, `start` then indexing aside_; few nodes span 64 KiB or hold 64 Ki nodes.
  struct Entry {
    uint32_t kind_place;
    uint32_t start;
    uint16_t length;
    uint16_t size;
  };
  static_assert(sizeof(Entry) == 12);
  struct Aside {
    uint32_t place;
    uint32_t size;
    BytesRecord bytes;
  };
  // A span as an index into places_ and its range.
  struct Located {
    uint32_t place;
    BytesRecord bytes;
  };
  friend class TreeReading;

  Tree() = default;
  Located located(uint32_t index) const;
  // Mapped entries of a huge page or more are held under the block pool's bound while the tree
  // lives, and go to the pool with it: the next large tree is written over their pages.
  static bool pooled(size_t mapped) { return mapped >= kolva_syntax::kHugePage; }

  Entry* entries_ = nullptr;  // from the heap, or mapped_ bytes of pages of its own
  size_t mapped_ = 0;
  uint32_t count_ = 0;
  std::vector<Place> places_;
  std::vector<Aside> aside_;
};

// A walk makes and drops one reference to an entry a step: neither needs a call.
inline NodeRef::NodeRef(const Tree* tree, uint32_t index) : tree_(tree), index_(index) { ++tree_->refs; }

inline NodeRef::~NodeRef() {
  if (edited_ != nullptr || (tree_ != nullptr && tree_->refs == 1)) {
    release();
  } else if (tree_ != nullptr) {
    --tree_->refs;
  }
}

}  // namespace kolva_python
