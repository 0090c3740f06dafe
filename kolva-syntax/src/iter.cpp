/*
 * Walks syntax records without knowing their C++ types: tables of shapes say what lies at each
 * address, and two recursive walkers follow them. One gathers a node's nearest child nodes, the
 * other merges the spans of its tokens and children; both stop at child nodes, so their recursion
 * stays within one record. SpanTable carries this over a whole tree with a stack of its own,
 * storing each span by record address so that parents find their children's results.
 */
#include "kolva-syntax/src/iter.hpp"

#include <bit>
#include <cstring>

#include "kolva-syntax/src/golden.hpp"
#include "kolva-syntax/src/shape.hpp"

namespace kolva_syntax {

namespace {

const Shape& shape_of(uint32_t index) { return kShapes[index]; }

template <class T>
T load(const void* at) {
  T value;
  std::memcpy(&value, at, sizeof(T));
  return value;
}

const std::byte* bytes(const void* p) { return static_cast<const std::byte*>(p); }

// Whether an inline optional at `at` holds a value: node pointers and token leaves are null when absent.
bool inline_present(const void* at) { return load<const void*>(at) != nullptr; }

// Appends the nodes reached from `at` in field order, without entering them. fold_span must visit
// nodes in this same order, since fold_span_from_children pairs spans with them by position.
void collect(const void* at, uint32_t index, NodeIter& out) {
  const Shape& s = shape_of(index);
  switch (s.tag) {
    case ShapeTag::Node:
      out.emplace_back(s.kind, load<const void*>(at));
      return;
    case ShapeTag::Metadata:
    case ShapeTag::Lexeme:
    case ShapeTag::Tokens:
      return;
    case ShapeTag::OptionalInline:
      if (inline_present(at)) collect(at, s.inner, out);
      return;
    case ShapeTag::OptionalBoxed:
    case ShapeTag::Boxed:
      if (const void* p = load<const void*>(at)) collect(p, s.inner, out);
      return;
    case ShapeTag::List: {
      // The item type is unknown here, so the list is read as one of bytes: size() still counts
      // items, and the stride comes from the shape. With items of 24 bytes, item 2 starts at byte
      // 48.
      const auto list = load<List<std::byte>>(at);
      const size_t size = list.size();
      for (size_t i = 0; i < size; ++i) collect(list.begin() + i * s.size, s.inner, out);
      return;
    }
    case ShapeTag::Tuple:
    case ShapeTag::Record:
      for (uint32_t i = 0; i < s.count; ++i) {
        const ShapeField& f = kShapeFields[s.first + i];
        collect(bytes(at) + f.offset, f.shape, out);
      }
      return;
    case ShapeTag::Choice: {
      const ChoiceAlternative alternative = choice_alternative(at, s);
      // The payload is a local copy, so the address handed down holds only until this call
      // returns.
      collect(&alternative.payload, alternative.shape, out);
      return;
    }
  }
}

template <class NodeSpan>
Span fold_span(const void* at, uint32_t index, const NodeSpan& node_span) {
  const Shape& s = shape_of(index);
  switch (s.tag) {
    case ShapeTag::Node:
      return node_span(Node(s.kind, load<const void*>(at)));
    case ShapeTag::Metadata:
      return load<Metadata>(at).get();
    case ShapeTag::Lexeme:
      return load<Lexeme>(at).get();
    case ShapeTag::Tokens:
      return Span{};
    case ShapeTag::OptionalInline:
      return inline_present(at) ? fold_span(at, s.inner, node_span) : Span{};
    case ShapeTag::OptionalBoxed:
    case ShapeTag::Boxed: {
      const void* p = load<const void*>(at);
      return p != nullptr ? fold_span(p, s.inner, node_span) : Span{};
    }
    case ShapeTag::List: {
      const auto list = load<List<std::byte>>(at);
      const size_t size = list.size();
      Span acc;
      for (size_t i = 0; i < size; ++i) acc = merge(acc, fold_span(list.begin() + i * s.size, s.inner, node_span));
      return acc;
    }
    case ShapeTag::Tuple:
    case ShapeTag::Record: {
      Span acc;
      for (uint32_t i = 0; i < s.count; ++i) {
        const ShapeField& f = kShapeFields[s.first + i];
        acc = merge(acc, fold_span(bytes(at) + f.offset, f.shape, node_span));
      }
      return acc;
    }
    case ShapeTag::Choice: {
      const ChoiceAlternative alternative = choice_alternative(at, s);
      return fold_span(&alternative.payload, alternative.shape, node_span);
    }
  }
  return Span{};
}

// Only for kinds with a record: a negative entry would turn into a huge index.
uint32_t body_index(NodeKind kind) { return static_cast<uint32_t>(kNodeBodies[static_cast<size_t>(kind)]); }

}  // namespace

bool node_kind_has_record(NodeKind kind) { return kNodeBodies[static_cast<size_t>(kind)] >= 0; }

const char* Node::name() const { return node_kind_name(kind); }

NodeIter Node::children() const {
  NodeIter out;
  append_children(*this, out);
  return out;
}

void append_children(Node node, NodeIter& out) { collect(node.record, body_index(node.kind), out); }

// The table lasts for this call only; asking for many spans of one tree is cheaper through one
// shared SpanTable.
Span Node::span() const {
  SpanTable table;
  return table.span(*this);
}

size_t SpanTable::slot_of(const void* record) const {
  return golden_slot(reinterpret_cast<uintptr_t>(record), shift_);
}

// Ends at the key or at a null slot, which insert guarantees by keeping at least half the slots
// free. The pointer holds until the table next grows.
const Span* SpanTable::find(const void* record) const {
  if (keys_.empty()) return nullptr;
  for (size_t i = slot_of(record);; i = (i + 1) & (keys_.size() - 1)) {
    if (keys_[i] == record) return &spans_[i];
    if (keys_[i] == nullptr) return nullptr;
  }
}

// `record` must be neither null, which marks a free slot, nor already present. The 33rd entry in
// 64 slots makes 66 > 64, so the table doubles to 128 and every key is placed anew.
void SpanTable::insert(const void* record, const Span& span) {
  if (2 * (size_ + 1) > keys_.size()) {
    std::vector<const void*> keys = std::move(keys_);
    std::vector<Span> spans = std::move(spans_);
    keys_.assign(keys.empty() ? 64 : 2 * keys.size(), nullptr);
    // 64 slots give a shift of 58, leaving the top six bits as the slot.
    shift_ = 64 - static_cast<unsigned>(std::countr_zero(keys_.size()));
    spans_.assign(keys_.size(), Span{});
    size_ = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] != nullptr) insert(keys[i], spans[i]);
    }
  }
  size_t i = slot_of(record);
  while (keys_[i] != nullptr) i = (i + 1) & (keys_.size() - 1);
  keys_[i] = record;
  spans_[i] = span;
  ++size_;
}

// `child_spans` must hold one span for each node of children(), in that order.
Span fold_span_from_children(Node node, const Span* child_spans) {
  size_t next = 0;
  return fold_span(node.record, body_index(node.kind), [&](Node) { return child_spans[next++]; });
}

// Every child must be in the table already, as the lookup is not checked for null.
Span SpanTable::fold(Node node) const {
  return fold_span(node.record, body_index(node.kind), [this](Node child) { return *find(child.record); });
}

const Span& SpanTable::span(Node root) {
  if (const Span* hit = find(root.record)) return *hit;
  struct Pending {
    Node node;
    bool expanded;
  };
  std::vector<Pending> stack{{root, false}};
  while (!stack.empty()) {
    Pending& top = stack.back();
    if (!top.expanded) {
      // Set before the children are pushed, as a push may move the stack and leave `top` dangling;
      // the node is copied for the same reason.
      top.expanded = true;
      const Node node = top.node;
      for (const Node& child : node.children()) {
        if (find(child.record) == nullptr) stack.push_back({child, false});
      }
    } else {
      // A record shared by two parents may have been done since it was pushed.
      if (find(top.node.record) == nullptr) insert(top.node.record, fold(top.node));
      stack.pop_back();
    }
  }
  return *find(root.record);
}

}  // namespace kolva_syntax
