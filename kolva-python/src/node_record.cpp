/*
 * Implements counted references to nodes, each standing for an entry of a shared immutable tree or
 * for an edited node, and the entry lookups beneath them. Reads go through the index into the tree
 * or to the edited node's own fields. Changing a node copies that one node out and keeps its
 * children as references, so an edit deep in a tree copies one level at a time on the way down.
 * Freeing and comparing keep explicit work lists in place of recursion.
 */
#include "kolva-python/src/node_record.hpp"

#include <sys/mman.h>

#include <cstdlib>
#include <utility>

namespace kolva_python {

// ---- references ---------------------------------------------------------------------------------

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
      // Taking the pointer out of the child leaves its destructor no edited node to release when
      // `done` is deleted, so the count drops once and the delete does not recurse.
      EditedNode* c = std::exchange(child.edited_, nullptr);
      if (c != nullptr && --c->refs == 0) work.push_back(c);
    }
    delete done;
  }
}

std::string_view NodeRef::name() const {
  if (edited_ != nullptr && edited_->named) return edited_->name.view();
  const auto kind = edited_ != nullptr ? edited_->kind : tree_->kind(index_);
  return kolva_syntax::node_kind_name(kind);
}

SpanRecord NodeRef::span() const { return edited_ != nullptr ? edited_->span : tree_->span(index_); }

std::vector<NodeRef> NodeRef::children() const {
  if (edited_ != nullptr) return edited_->children;
  std::vector<NodeRef> out;
  // In pre-order the first child follows its parent, and adding a child's subtree size lands on
  // its next sibling. A node at 4 with size 6 ends at 10: a child at 5 of size 3 leads to one at
  // 8, whose size 2 ends the loop.
  const uint32_t end = index_ + tree_->subtree_size(index_);
  for (uint32_t child = index_ + 1; child < end; child += tree_->subtree_size(child)) out.emplace_back(tree_, child);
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
    made->kind = tree_->kind(index_);
  }
  // The span and children are read through this reference, so both come before the assignment
  // below drops the old node. The copied children share their nodes, so editing one later copies
  // it in turn.
  made->span = span();
  made->children = children();
  *this = NodeRef(made);
  return *made;
}

namespace {

// Two subtrees of trees compare entry by entry: in pre-order with subtree sizes, equal entries
// make equal shapes.
bool equal_runs(const Tree& a, uint32_t i, const Tree& b, uint32_t j) {
  const uint32_t size = a.subtree_size(i);
  // Equal sizes also keep i + k and j + k inside both runs in the loop.
  if (b.subtree_size(j) != size) return false;
  for (uint32_t k = 0; k < size; ++k) {
    if (a.kind(i + k) != b.kind(j + k) || a.subtree_size(i + k) != b.subtree_size(j + k) ||
        !a.same_span(b, i + k, j + k))
      return false;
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
    // Only one level is compared here. The pairs hold counts of their own, so they outlive the
    // child lists they came from.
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

// ---- trees -------------------------------------------------------------------------------------

Tree::~Tree() {
  if (mapped_ == 0) {
    std::free(entries_);
  } else if (pooled(mapped_)) {
    kolva_syntax::give_block(kolva_syntax::PooledBlock{reinterpret_cast<std::byte*>(entries_), mapped_});
  } else {
    ::munmap(entries_, mapped_);
  }
}

Tree::Located Tree::located(uint32_t index) const {
  const Entry& e = entries_[index];
  const uint32_t place = e.kind_place >> kKindBits;
  if (place == kAside) return Located{aside_[e.start].place, aside_[e.start].bytes};
  // The start is widened before the addition, so a range ending past 32 bits does not wrap:
  // 4294967290 plus 10 gives 4294967300.
  return Located{place, BytesRecord{e.start, uint64_t{e.start} + e.length}};
}

SpanRecord Tree::span(uint32_t index) const {
  const Located at = located(index);
  const Place& p = places_[at.place];
  return SpanRecord{p.file, at.bytes, p.expanded_from, p.included_from};
}

bool Tree::same_span(const Tree& other, uint32_t a, uint32_t b) const {
  const Located x = located(a);
  const Located y = other.located(b);
  if (!(x.bytes == y.bytes)) return false;
  // Place indexes mean something only within one tree. Differing indexes prove nothing, since two
  // places may hold equal contents, so those are compared below.
  if (this == &other && x.place == y.place) return true;
  const Place& p = places_[x.place];
  const Place& q = other.places_[y.place];
  return p.file == q.file && equal_parents(p.expanded_from, q.expanded_from) &&
         equal_parents(p.included_from, q.included_from);
}

}  // namespace kolva_python
