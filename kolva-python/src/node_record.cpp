#include "kolva-python/src/node_record.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <unordered_map>

#include "kolva-syntax/src/shape.hpp"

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

Tree::~Tree() { std::free(entries_); }

Tree::Located Tree::located(uint32_t index) const {
  const Entry& e = entries_[index];
  const uint32_t place = e.kind_place >> kKindBits;
  if (place == kAside) return Located{aside_[e.start].place, aside_[e.start].bytes};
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
  if (this == &other && x.place == y.place) return true;
  const Place& p = places_[x.place];
  const Place& q = other.places_[y.place];
  return p.file == q.file && equal_parents(p.expanded_from, q.expanded_from) &&
         equal_parents(p.included_from, q.included_from);
}

namespace {

using kolva_syntax::kShapeFields;
using kolva_syntax::kShapes;
using kolva_syntax::ShapeTag;

template <class T>
T load(const void* at) {
  T value;
  std::memcpy(&value, at, sizeof(T));
  return value;
}

// A shape as the conversion reads it: all that one step needs in one read. A node's carries its
// body's, so that reaching a node looks up nothing more; a field's carries its value's.
struct Resolved {
  ShapeTag tag;
  ShapeTag body;                // a node's body's tag
  kolva_syntax::NodeKind kind;  // a node's
  uint32_t inner;               // options, boxes, lists: the inner shape; a node: its body's shape
  uint32_t first;               // tuples, records, choices, and a node's body: the first field
  uint32_t count;               // the same: the fields; a list: the size of an item
};

struct ResolvedField {
  uint32_t offset;
  Resolved value;
};

// Both tables derive from the shape tables once, on the first conversion: every shape the
// conversion meets is reached from the body of some kind.
class ResolvedShapes {
 public:
  ResolvedShapes() {
    std::vector<uint32_t> work;
    for (const int32_t body : kolva_syntax::kNodeBodies) {
      if (body >= 0) work.push_back(static_cast<uint32_t>(body));
    }
    std::vector<bool> seen;
    size_t fields = 0;
    while (!work.empty()) {
      const uint32_t index = work.back();
      work.pop_back();
      if (index < seen.size() && seen[index]) continue;
      if (index >= seen.size()) seen.resize(index + 1);
      seen[index] = true;
      const kolva_syntax::Shape& s = kShapes[index];
      switch (s.tag) {
        case ShapeTag::OptionalInline:
        case ShapeTag::OptionalBoxed:
        case ShapeTag::Boxed:
        case ShapeTag::List:
          work.push_back(s.inner);
          break;
        case ShapeTag::Tuple:
        case ShapeTag::Record:
        case ShapeTag::Choice:
          fields = std::max<size_t>(fields, s.first + s.count);
          for (uint32_t i = 0; i < s.count; ++i) work.push_back(kShapeFields[s.first + i].shape);
          break;
        default:
          break;
      }
    }
    shapes_.resize(seen.size());
    fields_.resize(fields);
    for (size_t i = 0; i < seen.size(); ++i) {
      if (seen[i]) shapes_[i] = resolve(kShapes[i]);
    }
    for (size_t i = 0; i < seen.size(); ++i) {
      const kolva_syntax::Shape& s = kShapes[i];
      if (!seen[i] || (s.tag != ShapeTag::Tuple && s.tag != ShapeTag::Record && s.tag != ShapeTag::Choice)) continue;
      for (uint32_t k = s.first; k < s.first + s.count; ++k) {
        fields_[k] = ResolvedField{static_cast<uint32_t>(kShapeFields[k].offset), shapes_[kShapeFields[k].shape]};
      }
    }
  }

  const Resolved& shape(uint32_t index) const { return shapes_[index]; }
  const ResolvedField* fields(uint32_t first) const { return fields_.data() + first; }

  static Resolved node(kolva_syntax::NodeKind kind) {
    Resolved r{ShapeTag::Node, ShapeTag::Node, kind, 0, 0, 0};
    // A kind without a record never occurs in a tree.
    const int32_t body = kolva_syntax::kNodeBodies[static_cast<size_t>(kind)];
    if (body < 0) return r;
    const kolva_syntax::Shape& b = kShapes[body];
    r.body = b.tag;
    r.inner = static_cast<uint32_t>(body);
    r.first = b.first;
    r.count = b.count;
    return r;
  }

 private:
  static Resolved resolve(const kolva_syntax::Shape& s) {
    if (s.tag == ShapeTag::Node) return node(s.kind);
    Resolved r{s.tag, ShapeTag::Node, s.kind, s.inner, s.first, s.count};
    if (s.tag == ShapeTag::List) r.count = static_cast<uint32_t>(s.size);
    return r;
  }

  std::vector<Resolved> shapes_;
  std::vector<ResolvedField> fields_;
};

const ResolvedShapes& resolved_shapes() {
  static const ResolvedShapes* shapes = new ResolvedShapes();
  return *shapes;
}

}  // namespace

// Converts a core tree in one walk over the shape tables, with an explicit stack: a node's entry
// is made when the walk reaches it, and its span and size once its body is done. Spans fold as
// the core folds them, each record, tuple and list from the empty span, but as places and ranges.
// Most nodes are a choice of one other node: a chain of them shares one frame, since each has the
// span of the next.
class Tree::Builder {
 public:
  Builder(Tree& tree, size_t most_entries) : tree_(tree), shapes_(resolved_shapes()) {
    // Untouched pages of the reservation cost nothing; finish() gives back the rest. Where the
    // system refuses that much address space at once (a limit on it), the array grows instead.
    if (!reserve(static_cast<uint32_t>(std::min<size_t>(most_entries, kMaxEntries))) && !reserve(kFirstEntries)) {
      throw std::bad_alloc();
    }
    // Place 0 is the empty span's: no file and no parents.
    tree_.places_.push_back(Place{});
    files_.push_back(nullptr);
    places_.emplace(Key{}, 0);
  }

  void convert(kolva_syntax::Node root) {
    open_node(ResolvedShapes::node(root.kind), root.record);
    for (;;) {
      Frame& top = stack_[depth_ - 1];
      if (top.next < top.end) {
        step(top);
        continue;
      }
      const Folded span = top.acc;
      const uint32_t entry = top.entry;
      const uint32_t nodes = top.nodes;
      --depth_;
      for (uint32_t i = 0; i < nodes; ++i) close_node(entry + i, span);
      if (depth_ == 0) return;
      fold(stack_[depth_ - 1].acc, span);
    }
  }

  // Gives back the reservation's unused tail.
  void finish() {
    if (void* kept = std::realloc(tree_.entries_, size_t{tree_.count_} * sizeof(Entry))) {
      tree_.entries_ = static_cast<Entry*>(kept);
    }
  }

 private:
  static constexpr uint32_t kMaxEntries = uint32_t{1} << 31;
  static constexpr uint32_t kFirstEntries = 1 << 12;

  struct Folded {
    uint32_t place;
    uint64_t start;
    uint64_t end;
  };
  static constexpr Folded kEmpty{0, 0, 0};

  // One record, tuple, list or choice whose values the walk is going through.
  enum class Form : uint8_t { Fields, Items, One };
  struct Frame {
    Form form;
    uint32_t entry;  // the first node whose body this is
    uint32_t nodes;  // the nodes from `entry` whose body this is: each holds only the next
    const std::byte* at;  // fields: the record or tuple; items: the first item
    const ResolvedField* fields;  // fields: the record's or tuple's
    const Resolved* value;        // items and one: the value's shape
    size_t next;
    size_t end;
    size_t stride;     // items: their size
    uint64_t payload;  // one: the choice's alternative, a word
    Folded acc;
  };

  // The file and parents of a core span: spans of one file and one context share them.
  struct Key {
    const char* file = nullptr;
    size_t size = 0;
    const kolva_syntax::Span* expanded_from = nullptr;
    const kolva_syntax::Span* included_from = nullptr;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      size_t h = std::hash<const void*>{}(k.file) ^ k.size;
      h = h * 31 + std::hash<const void*>{}(k.expanded_from);
      return h * 31 + std::hash<const void*>{}(k.included_from);
    }
  };

  bool reserve(uint32_t capacity) {
    void* memory = std::realloc(tree_.entries_, size_t{capacity} * sizeof(Entry));
    if (memory == nullptr) return false;
    tree_.entries_ = static_cast<Entry*>(memory);
    capacity_ = capacity;
    kolva_syntax::advise_huge_pages(memory, size_t{capacity} * sizeof(Entry));
    return true;
  }

  // The next value of the top frame; the frame may move once the value opens one of its own.
  void step(Frame& top) {
    const size_t i = top.next++;
    switch (top.form) {
      case Form::Fields: {
        const ResolvedField& f = top.fields[i];
        visit(top.at + f.offset, f.value);
        return;
      }
      case Form::Items:
        visit(top.at + i * top.stride, *top.value);
        return;
      case Form::One: {
        const uint64_t word = top.payload;
        visit(&word, *top.value);
        return;
      }
    }
  }

  // A value of shape `s` at `at`: a leaf folds into the top frame, a node or a compound value
  // opens a frame. Optional and boxed values are followed at once.
  void visit(const void* at, const Resolved& shape) {
    const Resolved* s = &shape;
    for (;;) {
      switch (s->tag) {
        case ShapeTag::Node:
          open_node(*s, load<const void*>(at));
          return;
        case ShapeTag::Metadata:
          fold(stack_[depth_ - 1].acc, leaf(load<kolva_syntax::Metadata>(at).get()));
          return;
        case ShapeTag::Lexeme:
          fold(stack_[depth_ - 1].acc, leaf(load<kolva_syntax::Lexeme>(at).get()));
          return;
        case ShapeTag::Tokens:
          fold(stack_[depth_ - 1].acc, kEmpty);
          return;
        case ShapeTag::OptionalInline:
          if (load<const void*>(at) == nullptr) {
            fold(stack_[depth_ - 1].acc, kEmpty);
            return;
          }
          s = &shapes_.shape(s->inner);
          continue;
        case ShapeTag::OptionalBoxed:
        case ShapeTag::Boxed:
          at = load<const void*>(at);
          if (at == nullptr) {
            fold(stack_[depth_ - 1].acc, kEmpty);
            return;
          }
          s = &shapes_.shape(s->inner);
          continue;
        case ShapeTag::List:
        case ShapeTag::Tuple:
        case ShapeTag::Record:
        case ShapeTag::Choice:
          open(at, s->tag, s->inner, s->first, s->count);
          return;
      }
    }
  }

  void push(const Frame& frame) {
    if (depth_ == stack_.size()) stack_.resize(2 * depth_ + 16);
    stack_[depth_++] = frame;
  }

  // A list (of `count`-byte items of shape `inner`), tuple, record or choice (of the fields from
  // `first`) at `at`.
  void open(const void* at, ShapeTag tag, uint32_t inner, uint32_t first, uint32_t count, uint32_t entry = 0,
            uint32_t nodes = 0) {
    const auto* bytes = static_cast<const std::byte*>(at);
    switch (tag) {
      case ShapeTag::List: {
        const auto list = load<kolva_syntax::List<std::byte>>(at);
        push(Frame{Form::Items, entry, nodes, list.begin(), nullptr, &shapes_.shape(inner), 0, list.size(), count, 0,
                   kEmpty});
        return;
      }
      case ShapeTag::Choice: {
        // The payload is one word: a node, a token's Metadata or Lexeme, or a boxed value.
        const uint64_t word = load<uint64_t>(at);
        const ResolvedField& alternative = shapes_.fields(first)[word >> kolva_syntax::kPayloadBits];
        push(Frame{Form::One, entry, nodes, nullptr, nullptr, &alternative.value, 0, 1, 0,
                   word & kolva_syntax::kPayloadMask, kEmpty});
        return;
      }
      default:
        push(Frame{Form::Fields, entry, nodes, bytes, shapes_.fields(first), nullptr, 0, count, 0, 0, kEmpty});
        return;
    }
  }

  // A node and, while its body is a choice of a node, that node too: the chain closes at once.
  void open_node(const Resolved& first_node, const void* record) {
    const Resolved* node = &first_node;
    const uint32_t entry = tree_.count_;
    uint32_t nodes = 0;
    for (;;) {
      add_entry(node->kind, record);
      ++nodes;
      if (node->body != ShapeTag::Choice) break;
      const uint64_t word = load<uint64_t>(record);
      const ResolvedField& alternative = shapes_.fields(node->first)[word >> kolva_syntax::kPayloadBits];
      if (alternative.value.tag != ShapeTag::Node) {
        push(Frame{Form::One, entry, nodes, nullptr, nullptr, &alternative.value, 0, 1, 0,
                   word & kolva_syntax::kPayloadMask, kEmpty});
        return;
      }
      node = &alternative.value;
      record = reinterpret_cast<const void*>(word & kolva_syntax::kPayloadMask);
    }
    if (node->body == ShapeTag::Record) {
      open(record, node->body, 0, node->first, node->count, entry, nodes);
      return;
    }
    const Resolved& body = shapes_.shape(node->inner);
    open(record, body.tag, body.inner, body.first, body.count, entry, nodes);
  }

  void add_entry(kolva_syntax::NodeKind kind, const void* record) {
    if (tree_.count_ == capacity_) {
      if (capacity_ == kMaxEntries) throw std::length_error("tree too large");
      if (!reserve(std::min(2 * capacity_, kMaxEntries))) throw std::bad_alloc();
    }
    tree_.entries_[tree_.count_++] = Entry{static_cast<uint32_t>(kind), 0, 0, 0};
    // The parser makes a record after the records it holds, so they lie just below it in the
    // arena: asking for those lines now overlaps their misses with this record's.
    __builtin_prefetch(static_cast<const std::byte*>(record) - 64);
    __builtin_prefetch(static_cast<const std::byte*>(record) - 128);
  }

  void close_node(uint32_t index, const Folded& span) {
    Entry& e = tree_.entries_[index];
    const uint32_t size = tree_.count_ - index;
    if (span.place < kAside && span.start <= UINT32_MAX && span.start <= span.end &&
        span.end - span.start <= UINT16_MAX && size <= UINT16_MAX) {
      e.kind_place |= span.place << kKindBits;
      e.start = static_cast<uint32_t>(span.start);
      e.length = static_cast<uint16_t>(span.end - span.start);
      e.size = static_cast<uint16_t>(size);
      return;
    }
    e.kind_place |= kAside << kKindBits;
    e.start = static_cast<uint32_t>(tree_.aside_.size());
    tree_.aside_.push_back(Aside{span.place, size, BytesRecord{span.start, span.end}});
  }

  // The core's merge of a span into the one folded so far: the first span with a file sets the
  // place, later spans of the same file widen the range, and spans of other files are passed over.
  void fold(Folded& acc, const Folded& next) const {
    const char* file = files_[acc.place];
    if (file == nullptr) {
      acc = next;
    } else if (files_[next.place] == file) {
      acc.start = std::min(acc.start, next.start);
      acc.end = std::max(acc.end, next.end);
    }
  }

  Folded leaf(const kolva_syntax::Span& span) { return Folded{place(span), span.bytes.start, span.bytes.end}; }

  uint32_t place(const kolva_syntax::Span& span) {
    const Key key{span.file.data(), span.file.size(), span.expanded_from, span.included_from};
    if (key == last_) return last_place_;
    auto [at, made] = places_.try_emplace(key, static_cast<uint32_t>(tree_.places_.size()));
    if (made) {
      SharedText file = spans_.file(span.file);
      tree_.places_.push_back(Place{file, spans_.parent(span.expanded_from), spans_.parent(span.included_from)});
      // The converter keeps one text per file name, so names compare by their text's address.
      files_.push_back(file.empty() ? nullptr : file.data());
    }
    last_ = key;
    last_place_ = at->second;
    return last_place_;
  }

  Tree& tree_;
  const ResolvedShapes& shapes_;
  uint32_t capacity_ = 0;
  // The open frames are the first depth_; the list only grows, so a push rarely calls out.
  std::vector<Frame> stack_;
  size_t depth_ = 0;
  SpanConverter spans_;
  std::unordered_map<Key, uint32_t, KeyHash> places_;
  std::vector<const char*> files_;  // of each place: its file's text, null for none
  Key last_{};
  uint32_t last_place_ = 0;
};

// Every node but the parser's shared records of absent parts takes a word of the arena of its own,
// and those stand beside tokens that take more: the arena's words bound the entries in practice,
// and the array grows where they do not.
NodeRef Tree::from(kolva_syntax::Node root, const kolva_syntax::Arena& arena) {
  std::unique_ptr<Tree> tree(new Tree());
  Builder builder(*tree, arena.bytes_used() / sizeof(void*) + 1);
  builder.convert(root);
  builder.finish();
  return NodeRef(tree.release(), 0);
}

}  // namespace kolva_python
