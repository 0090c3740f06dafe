#include "kolva-python/src/node_record.hpp"

#include <functional>
#include <stdexcept>
#include <unordered_map>

#include "kolva-syntax/src/iter.hpp"

namespace kolva_python {

// ---- references ---------------------------------------------------------------------------------

NodeRef::NodeRef(const Tree* tree, uint32_t index) : tree_(tree), index_(index) { ++tree_->refs; }

NodeRef::NodeRef(EditedNode* edited) : edited_(edited) {}

NodeRef::NodeRef(const NodeRef& other) noexcept : tree_(other.tree_), edited_(other.edited_), index_(other.index_) {
  if (tree_ != nullptr) ++tree_->refs;
  if (edited_ != nullptr) ++edited_->refs;
}

// An edited node whose count drops to zero hands its edited children to the work list, so a
// chain of them is freed without recursion; tree entries only drop their tree's count.
void NodeRef::release() {
  if (const Tree* tree = std::exchange(tree_, nullptr); tree != nullptr && --tree->refs == 0) delete tree;
  EditedNode* edited = std::exchange(edited_, nullptr);
  if (edited == nullptr || --edited->refs > 0) return;
  std::vector<EditedNode*> work{edited};
  while (!work.empty()) {
    EditedNode* done = work.back();
    work.pop_back();
    for (NodeRef& child : done->children) {
      EditedNode* c = std::exchange(child.edited_, nullptr);
      if (c != nullptr && --c->refs == 0) work.push_back(c);
    }
    delete done;
  }
}

std::string_view NodeRef::name() const {
  if (edited_ != nullptr && edited_->named) return edited_->name.view();
  const auto kind = edited_ != nullptr ? edited_->kind : static_cast<kolva_syntax::NodeKind>(tree_->entry(index_).kind);
  return kolva_syntax::node_kind_name(kind);
}

SpanRecord NodeRef::span() const { return edited_ != nullptr ? edited_->span : tree_->span(tree_->entry(index_)); }

std::vector<NodeRef> NodeRef::children() const {
  if (edited_ != nullptr) return edited_->children;
  std::vector<NodeRef> out;
  const uint32_t end = index_ + tree_->entry(index_).size;
  for (uint32_t child = index_ + 1; child < end; child += tree_->entry(child).size) out.emplace_back(tree_, child);
  return out;
}

EditedNode& NodeRef::edit() {
  if (edited_ != nullptr && edited_->refs == 1) return *edited_;
  auto* made = new EditedNode{};
  if (edited_ != nullptr) {
    made->kind = edited_->kind;
    made->named = edited_->named;
    made->name = edited_->name;
  } else {
    made->kind = static_cast<kolva_syntax::NodeKind>(tree_->entry(index_).kind);
  }
  made->span = span();
  made->children = children();
  *this = NodeRef(made);
  return *made;
}

namespace {

// Two subtrees of trees compare entry by entry: in pre-order with subtree sizes, equal entries
// make equal shapes.
bool equal_runs(const Tree& a, uint32_t i, const Tree& b, uint32_t j) {
  const uint32_t size = a.entry(i).size;
  if (b.entry(j).size != size) return false;
  for (uint32_t k = 0; k < size; ++k) {
    const Tree::Entry& x = a.entry(i + k);
    const Tree::Entry& y = b.entry(j + k);
    if (x.kind != y.kind || x.size != y.size || !a.same_span(b, x, y)) return false;
  }
  return true;
}

}  // namespace

bool NodeRef::operator==(const NodeRef& other) const {
  std::vector<std::pair<NodeRef, NodeRef>> work;
  auto compare = [&work](const NodeRef& a, const NodeRef& b) {
    if (a.same(b)) return true;
    if (a.tree_ != nullptr && b.tree_ != nullptr) return equal_runs(*a.tree_, a.index_, *b.tree_, b.index_);
    if (a.name() != b.name() || !(a.span() == b.span())) return false;
    std::vector<NodeRef> x = a.children();
    std::vector<NodeRef> y = b.children();
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i) work.emplace_back(std::move(x[i]), std::move(y[i]));
    return true;
  };
  if (!compare(*this, other)) return false;
  while (!work.empty()) {
    auto [a, b] = std::move(work.back());
    work.pop_back();
    if (!compare(a, b)) return false;
  }
  return true;
}

// ---- trees --------------------------------------------------------------------------------------

SpanRecord Tree::span(const Entry& e) const {
  const Place& p = places_[e.place];
  const BytesRecord bytes = e.wide != 0 ? wide_[e.start] : BytesRecord{e.start, e.end};
  return SpanRecord{p.file, bytes, p.expanded_from, p.included_from};
}

bool Tree::same_span(const Tree& other, const Entry& a, const Entry& b) const {
  const BytesRecord x = a.wide != 0 ? wide_[a.start] : BytesRecord{a.start, a.end};
  const BytesRecord y = b.wide != 0 ? other.wide_[b.start] : BytesRecord{b.start, b.end};
  if (!(x == y)) return false;
  if (this == &other && a.place == b.place) return true;
  const Place& p = places_[a.place];
  const Place& q = other.places_[b.place];
  return p.file == q.file && equal_parents(p.expanded_from, q.expanded_from) &&
         equal_parents(p.included_from, q.included_from);
}

Tree::Entry& Tree::append() {
  if (count_ == kMaxEntries) throw std::length_error("tree too large");
  const uint32_t b = block_of(count_);
  // Left uninitialised: every field is set when the node is opened and closed.
  if (b == blocks_.size()) blocks_.push_back(std::unique_ptr<Entry[]>(new Entry[size_t{16} << b]));
  return blocks_[b][offset(count_++)];
}

// Fills a tree in pre-order: a node's entry is made when the walk reaches it, and its span and
// size once its subtree is done.
class Tree::Builder {
 public:
  explicit Builder(Tree& tree) : tree_(tree) {}

  uint32_t open(kolva_syntax::Node node) {
    Entry& e = tree_.append();
    e.kind = static_cast<uint16_t>(node.kind);
    e.wide = 0;
    return tree_.count_ - 1;
  }

  void close(uint32_t index, const kolva_syntax::Span& span) {
    Entry& e = tree_.entry_at(index);
    e.place = place(span);
    if (span.bytes.start <= UINT32_MAX && span.bytes.end <= UINT32_MAX) {
      e.start = static_cast<uint32_t>(span.bytes.start);
      e.end = static_cast<uint32_t>(span.bytes.end);
    } else {
      e.wide = 1;
      e.start = static_cast<uint32_t>(tree_.wide_.size());
      tree_.wide_.push_back(BytesRecord{span.bytes.start, span.bytes.end});
    }
    e.size = tree_.count_ - index;
  }

 private:
  // The file and parents of a core span: spans of one file and one context share them.
  struct Key {
    const char* file;
    size_t size;
    const kolva_syntax::Span* expanded_from;
    const kolva_syntax::Span* included_from;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      size_t h = std::hash<const void*>{}(k.file) ^ k.size;
      h = h * 31 + std::hash<const void*>{}(k.expanded_from);
      return h * 31 + std::hash<const void*>{}(k.included_from);
    }
  };

  uint32_t place(const kolva_syntax::Span& span) {
    const Key key{span.file.data(), span.file.size(), span.expanded_from, span.included_from};
    if (has_last_ && key == last_) return last_place_;
    auto [at, made] = places_.try_emplace(key, static_cast<uint32_t>(tree_.places_.size()));
    if (made) {
      tree_.places_.push_back(
          Place{spans_.file(span.file), spans_.parent(span.expanded_from), spans_.parent(span.included_from)});
    }
    has_last_ = true;
    last_ = key;
    last_place_ = at->second;
    return last_place_;
  }

  Tree& tree_;
  SpanConverter spans_;
  std::unordered_map<Key, uint32_t, KeyHash> places_;
  bool has_last_ = false;
  Key last_{};
  uint32_t last_place_ = 0;
};

// Children first, with an explicit stack: each node's span folds the spans of its children just
// closed. One list holds the children still to visit of every open node, and one the spans of
// the children closed so far, so the walk allocates nothing per node.
NodeRef Tree::from(kolva_syntax::Node root) {
  struct Frame {
    kolva_syntax::Node node;
    uint32_t index;        // the node's entry
    size_t first_child;    // its children in `pending`
    size_t next_child;
    size_t first_span;     // its closed children's spans in `spans`
  };
  auto tree = std::make_unique<Tree>();
  Builder builder(*tree);
  kolva_syntax::NodeIter pending;
  std::vector<kolva_syntax::Span> spans;
  std::vector<Frame> stack;
  auto open = [&](kolva_syntax::Node node) {
    const size_t first = pending.size();
    kolva_syntax::append_children(node, pending);
    stack.push_back(Frame{node, builder.open(node), first, first, spans.size()});
  };
  open(root);
  for (;;) {
    Frame& top = stack.back();
    if (top.next_child < pending.size()) {
      open(pending[top.next_child++]);
      continue;
    }
    const kolva_syntax::Span span = kolva_syntax::fold_span_from_children(top.node, spans.data() + top.first_span);
    builder.close(top.index, span);
    pending.erase(pending.begin() + static_cast<ptrdiff_t>(top.first_child), pending.end());
    spans.resize(top.first_span);
    stack.pop_back();
    if (stack.empty()) break;
    spans.push_back(span);
  }
  return NodeRef(tree.release(), 0);
}

}  // namespace kolva_python
