#include "kolva-syntax/src/iter.hpp"

#include <cstring>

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

// Whether an inline optional at `at` holds a value: node pointers and Metadata are null when absent.
bool inline_present(const void* at) { return load<const void*>(at) != nullptr; }

void collect(const void* at, uint32_t index, NodeIter& out) {
  const Shape& s = shape_of(index);
  switch (s.tag) {
    case ShapeTag::Node:
      out.emplace_back(s.kind, load<const void*>(at));
      return;
    case ShapeTag::Metadata:
    case ShapeTag::Text:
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
      const auto list = load<List<std::byte>>(at);
      for (size_t i = 0; i < list.size; ++i) collect(list.items + i * s.size, s.inner, out);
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
      const auto alt = load<uint16_t>(bytes(at) + s.size);
      const ShapeField& f = kShapeFields[s.first + alt];
      collect(bytes(at) + f.offset, f.shape, out);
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
      return *load<const Span*>(at);
    case ShapeTag::Text:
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
      Span acc;
      for (size_t i = 0; i < list.size; ++i) acc = merge(acc, fold_span(list.items + i * s.size, s.inner, node_span));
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
      const auto alt = load<uint16_t>(bytes(at) + s.size);
      const ShapeField& f = kShapeFields[s.first + alt];
      return fold_span(bytes(at) + f.offset, f.shape, node_span);
    }
  }
  return Span{};
}

uint32_t body_index(NodeKind kind) { return static_cast<uint32_t>(kNodeBodies[static_cast<size_t>(kind)]); }

}  // namespace

bool node_kind_has_record(NodeKind kind) { return kNodeBodies[static_cast<size_t>(kind)] >= 0; }

const char* Node::name() const { return node_kind_name(kind); }

NodeIter Node::children() const {
  NodeIter out;
  collect(record, body_index(kind), out);
  return out;
}

Span Node::span() const {
  SpanTable table;
  return table.span(*this);
}

Span SpanTable::fold(Node node) const {
  return fold_span(node.record, body_index(node.kind), [this](Node child) { return spans_.at(child.record); });
}

const Span& SpanTable::span(Node root) {
  if (auto hit = spans_.find(root.record); hit != spans_.end()) return hit->second;
  struct Pending {
    Node node;
    bool expanded;
  };
  std::vector<Pending> stack{{root, false}};
  while (!stack.empty()) {
    Pending& top = stack.back();
    if (spans_.count(top.node.record) != 0) {
      stack.pop_back();
    } else if (!top.expanded) {
      top.expanded = true;
      const Node node = top.node;
      for (const Node& child : node.children()) {
        if (spans_.count(child.record) == 0) stack.push_back({child, false});
      }
    } else {
      spans_.emplace(top.node.record, fold(top.node));
      stack.pop_back();
    }
  }
  return spans_.at(root.record);
}

}  // namespace kolva_syntax
