#include "kolva-python/src/node_record.hpp"

#include <utility>

#include "kolva-syntax/src/iter.hpp"

namespace kolva_python {

void release_children(std::vector<NodeRecord>& children) {
  if (children.empty()) return;
  // Each list is emptied of its grandchildren before it is destroyed, so no destructor below
  // ever has children of its own to free.
  std::vector<std::vector<NodeRecord>> work;
  work.push_back(std::move(children));
  children.clear();
  while (!work.empty()) {
    std::vector<NodeRecord> level = std::move(work.back());
    work.pop_back();
    for (NodeRecord& node : level) {
      if (!node.children.empty()) work.push_back(std::move(node.children));
    }
  }
}

namespace {

void copy_children(const NodeRecord& from, NodeRecord& to) {
  std::vector<std::pair<const NodeRecord*, NodeRecord*>> work{{&from, &to}};
  while (!work.empty()) {
    auto [src, dst] = work.back();
    work.pop_back();
    // Reserved up front, so the addresses pushed below stay valid.
    dst->children.reserve(src->children.size());
    for (const NodeRecord& child : src->children) dst->children.emplace_back(child.name, child.span);
    for (size_t i = 0; i < src->children.size(); ++i) {
      if (!src->children[i].children.empty()) work.push_back({&src->children[i], &dst->children[i]});
    }
  }
}

}  // namespace

NodeRecord::NodeRecord(const NodeRecord& other) : name(other.name), span(other.span) { copy_children(other, *this); }

NodeRecord& NodeRecord::operator=(const NodeRecord& other) {
  if (this != &other) {
    NodeRecord copy(other);
    *this = std::move(copy);
  }
  return *this;
}

NodeRecord& NodeRecord::operator=(NodeRecord&& other) noexcept {
  if (this != &other) {
    release_children(children);
    name = std::move(other.name);
    span = std::move(other.span);
    children = std::move(other.children);
  }
  return *this;
}

NodeRecord::~NodeRecord() { release_children(children); }

bool NodeRecord::operator==(const NodeRecord& other) const {
  std::vector<std::pair<const NodeRecord*, const NodeRecord*>> work{{this, &other}};
  while (!work.empty()) {
    auto [a, b] = work.back();
    work.pop_back();
    if (a->name != b->name || !(a->span == b->span) || a->children.size() != b->children.size()) return false;
    for (size_t i = 0; i < a->children.size(); ++i) work.push_back({&a->children[i], &b->children[i]});
  }
  return true;
}

namespace {

// One shared name per node kind while a tree is converted.
class KindNames {
 public:
  const SharedText& get(kolva_syntax::Node node) {
    SharedText& name = names_[static_cast<size_t>(node.kind)];
    if (name.empty()) name = SharedText(node.name());
    return name;
  }

 private:
  std::vector<SharedText> names_ = std::vector<SharedText>(kolva_syntax::kNodeKindCount);
};

}  // namespace

// Children first, with an explicit stack: each node's span folds the spans of its children just
// converted, so no span is computed twice and no table of them is needed.
NodeRecord NodeRecord::from(kolva_syntax::Node root) {
  struct Frame {
    kolva_syntax::Node node;
    kolva_syntax::NodeIter children;
    size_t next = 0;
    std::vector<NodeRecord> converted;
    std::vector<kolva_syntax::Span> spans;
  };
  KindNames names;
  FileNames files;
  auto frame = [](kolva_syntax::Node node) {
    Frame f{node, node.children()};
    f.converted.reserve(f.children.size());
    f.spans.reserve(f.children.size());
    return f;
  };
  std::vector<Frame> stack;
  stack.push_back(frame(root));
  for (;;) {
    Frame& top = stack.back();
    if (top.next < top.children.size()) {
      const kolva_syntax::Node child = top.children[top.next++];
      stack.push_back(frame(child));
      continue;
    }
    const kolva_syntax::Span span = kolva_syntax::fold_span_from_children(top.node, top.spans.data());
    NodeRecord record(names.get(top.node), SpanRecord::from(span, files));
    record.children = std::move(top.converted);
    stack.pop_back();
    if (stack.empty()) return record;
    stack.back().converted.push_back(std::move(record));
    stack.back().spans.push_back(span);
  }
}

}  // namespace kolva_python
