#include "kolva-python/src/node_record.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <numeric>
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

Tree::~Tree() {
  if (mapped_ == 0) {
    std::free(entries_);
  } else {
    ::munmap(entries_, mapped_);
  }
}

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

enum class End : bool { First, Last };

// The token at one end of a value, as the token list holds it: the walk goes down the value's
// first (or last) members until one holds a token. Null where the value holds none, or where
// that token is a span of its own (a part of a token the parser split).
const kolva_syntax::TokenSpan* end_token(const void* value, const Resolved& shape, End end) {
  const ResolvedShapes& shapes = resolved_shapes();
  // The members of one record, tuple, list or choice still to look at.
  struct Members {
    const std::byte* at;
    const ResolvedField* fields;  // a record's or tuple's; null for items or an alternative
    const Resolved* value;        // the items' or the alternative's shape
    size_t stride;                // items: their size; an alternative: 0
    uint64_t payload;             // an alternative's
    size_t count;
    size_t left;
  };
  std::vector<Members> work;
  auto members = [&](const std::byte* at, const ResolvedField* fields, const Resolved* value, size_t stride,
                     uint64_t payload, size_t count) {
    work.push_back(Members{at, fields, value, stride, payload, count, count});
  };
  uint64_t word = 0;
  const void* at = value;
  const Resolved* s = &shape;
  for (;;) {
    while (s == nullptr) {
      if (work.empty()) return nullptr;
      Members& m = work.back();
      if (m.left == 0) {
        work.pop_back();
        continue;
      }
      const size_t i = end == End::First ? m.count - m.left : m.left - 1;
      --m.left;
      if (m.fields != nullptr) {
        at = m.at + m.fields[i].offset;
        s = &m.fields[i].value;
      } else if (m.stride != 0) {
        at = m.at + i * m.stride;
        s = m.value;
      } else {
        word = m.payload;
        at = &word;
        s = m.value;
      }
    }
    const Resolved& v = *s;
    s = nullptr;
    switch (v.tag) {
      case ShapeTag::Node:
        // A kind without a record never occurs in a tree.
        if (v.body != ShapeTag::Node) {
          at = load<const void*>(at);
          s = &shapes.shape(v.inner);
        }
        break;
      case ShapeTag::Metadata:
        return load<kolva_syntax::Metadata>(at).span.token_span();
      case ShapeTag::Lexeme:
        return load<kolva_syntax::Lexeme>(at).span;
      case ShapeTag::Tokens:
        break;
      case ShapeTag::OptionalInline:
        if (load<const void*>(at) != nullptr) s = &shapes.shape(v.inner);
        break;
      case ShapeTag::OptionalBoxed:
      case ShapeTag::Boxed:
        at = load<const void*>(at);
        if (at != nullptr) s = &shapes.shape(v.inner);
        break;
      case ShapeTag::List: {
        const auto list = load<kolva_syntax::List<std::byte>>(at);
        members(list.begin(), nullptr, &shapes.shape(v.inner), v.count, 0, list.size());
        break;
      }
      case ShapeTag::Tuple:
      case ShapeTag::Record:
        members(static_cast<const std::byte*>(at), shapes.fields(v.first), nullptr, 0, 0, v.count);
        break;
      case ShapeTag::Choice: {
        const kolva_syntax::ChoiceReading choice = kolva_syntax::read_choice(load<uint64_t>(at), at, v.kind);
        members(nullptr, nullptr, &shapes.fields(v.first)[choice.alt].value, 0, choice.payload, 1);
        break;
      }
    }
  }
}

// Large trees are converted in ranges of the root's list (the descriptions of a source text), on
// as many threads as there are ranges, so that the arena's pages go back as each range goes on.
// Below this many arena bytes a range, a thread costs more than it saves; at most this many
// ranges.
constexpr size_t kArenaBytesPerRange = size_t{1} << 20;
constexpr size_t kMostRanges = 8;

// The root's list, cut into ranges of about the same number of tokens.
struct Split {
  uint32_t field = 0;  // the list's field of the root's record
  const std::byte* items = nullptr;
  size_t stride = 0;
  const Resolved* item = nullptr;
  size_t count = 0;            // the list's items
  std::vector<size_t> bounds;  // range r is the items from bounds[r] to bounds[r + 1]
  // Where the tree may be given up as it is converted (Tree::from): the arena that holds it.
  kolva_syntax::Arena* spent = nullptr;
};

Split split_root(kolva_syntax::Node root, const kolva_syntax::Arena& arena, kolva_parser::WorkerPool& pool) {
  Split split;
  const size_t affordable = std::min(kMostRanges, arena.bytes_used() / kArenaBytesPerRange);
  // The pool is asked only where the tree would take more than one range.
  const size_t most = affordable < 2 ? affordable : std::min(affordable, pool.threads());
  const Resolved node = ResolvedShapes::node(root.kind);
  if (most == 0 || node.body != ShapeTag::Record) return split;
  const ResolvedShapes& shapes = resolved_shapes();
  const ResolvedField* fields = shapes.fields(node.first);
  const ResolvedField* list = std::find_if(fields, fields + node.count,
                                           [](const ResolvedField& f) { return f.value.tag == ShapeTag::List; });
  if (list == fields + node.count) return split;
  const auto items = load<kolva_syntax::List<std::byte>>(static_cast<const std::byte*>(root.record) + list->offset);
  const size_t n = items.size();
  if (n < 2) return split;
  split.field = static_cast<uint32_t>(list - fields);
  split.count = n;
  split.items = items.begin();
  split.stride = list->value.count;
  split.item = &shapes.shape(list->value.inner);
  if (most == 1) {
    split.bounds = {0, n};
    return split;
  }
  // Where each item's first token lies in the token list, and past the last item's last token.
  std::vector<uintptr_t> at(n + 1);
  bool ordered = true;
  for (size_t i = 0; i <= n; ++i) {
    const End end = i < n ? End::First : End::Last;
    const auto* token = end_token(items.begin() + std::min(i, n - 1) * split.stride, *split.item, end);
    at[i] = reinterpret_cast<uintptr_t>(token) + (end == End::Last);
    ordered = ordered && token != nullptr && (i == 0 || at[i] > at[i - 1]);
  }
  // Without that order (tokens of a split span) the items are counted instead.
  if (!ordered) std::iota(at.begin(), at.end(), uintptr_t{0});
  split.bounds.push_back(0);
  size_t i = 0;
  for (size_t r = 1; r < most; ++r) {
    const uintptr_t target = at[0] + (at[n] - at[0]) * r / most;
    while (at[i] < target) ++i;
    if (i > split.bounds.back() && i < n) split.bounds.push_back(i);
  }
  split.bounds.push_back(n);
  return split;
}

// The bytes `arena` holds from `from` to `to`.
size_t bytes_between(const kolva_syntax::Arena& arena, const kolva_syntax::Arena::Mark& from,
                     const kolva_syntax::Arena::Mark& to) {
  size_t bytes = 0;
  arena.visit_bytes(from, to, [&bytes](std::span<std::byte> span) { bytes += span.size(); });
  return bytes;
}

// What a range of the root's list gives back of the arena as its items are converted. Where the
// arena holds a section for each item (the parser's reader starts one per description), what an
// item refers to lies in its own section or beyond the arena: once a range has converted an
// item, the bytes before its next item's section hold nothing the range still reads. A range
// gives back nothing before its first item's section, which the range before it may still read,
// nor anything of the last item's, where the root's list lies; and only whole pages, so that the
// page two ranges share is given back by neither.
struct Spending {
  // The bytes given back at once, at least: most items are far smaller than a page, and each
  // run of pages moved into the tree's entries is a mapping of its own.
  static constexpr size_t kLeastSpent = size_t{1} << 20;

  kolva_syntax::Arena* arena = nullptr;
  size_t next = 0;  // the first section not given back

  static Spending of(const Split& split, size_t from) {
    kolva_syntax::Arena* arena = split.spent;
    if (arena == nullptr || arena->sections() != split.count) return Spending{};
    return Spending{arena, from};
  }
  // Item `item` is converted: `spend` takes the bytes to be given back, a span at a time.
  template <class Spend>
  void done(size_t item, Spend spend) {
    if (arena == nullptr || item + 1 >= arena->sections()) return;
    const kolva_syntax::Arena::Mark& from = arena->section(next);
    const kolva_syntax::Arena::Mark& to = arena->section(item + 1);
    if (bytes_between(*arena, from, to) < kLeastSpent) return;
    arena->visit_bytes(from, to, spend);
    next = item + 1;
  }
};

size_t page_size() {
  static const size_t size = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

}  // namespace

// Converts a core tree in one walk over the shape tables, with an explicit stack: a node's entry
// is made when the walk reaches it, and its span and size once its body is done. Spans fold as
// the core folds them, each record, tuple and list from the empty span, but as places and ranges.
// Most nodes are a choice of one other node: a chain of them shares one frame, since each has the
// span of the next.
// A builder touches no counted record: it numbers the places it meets by their core file and
// parents, and the tree's places are made from those once the walk is done. Builders of ranges
// of the root's list can so run on threads of their own; the tree's builder then takes in their
// entries, places renumbered, as if its own walk had made them.
class Tree::Builder {
 public:
  // Where the entries lie: an array from the heap, or pages of their own where the tree is
  // converted in ranges, so that the ranges' pages can move into the tree's. The tree's own
  // builder, where the arena's pages go back as it converts, takes them in instead (Reused).
  enum class Memory : uint8_t { Heap, Pages, Reused };

  // The builder polls `interrupt` as the thread that makes it may.
  Builder(size_t most_entries, Memory memory, kolva_parser::Interrupt* interrupt)
      : shapes_(resolved_shapes()),
        memory_(memory),
        most_entries_(static_cast<uint32_t>(std::min<size_t>(most_entries, kMaxEntries))),
        interrupt_(interrupt, !kolva_parser::on_worker_thread()) {
    // Place 0 is the empty span's: no file and no parents.
    keys_.push_back(Key{});
    files_.push_back(0);
    places_.emplace(Key{}, 0);
    // Untouched pages of the reservation cost nothing; finish() gives back the rest. Where the
    // system refuses that much address space at once (a limit on it), the array grows instead.
    if (!reserve(most_entries_) && !reserve(kFirstEntries)) throw std::bad_alloc();
  }
  Builder(const Builder&) = delete;
  Builder& operator=(const Builder&) = delete;
  ~Builder() {
    if (memory_ == Memory::Heap) {
      std::free(entries_);
    } else if (entries_ != nullptr) {
      ::munmap(entries_, mapped_);
    }
  }

  void convert(kolva_syntax::Node root) {
    open_node(ResolvedShapes::node(root.kind), root.record);
    run(0);
  }

  // A source text read as the parse hands over its parts (TreeReading), as the walk of its record
  // would read it: the root's entry and a frame for its fields, the head converted into that
  // frame, then a frame for its list of descriptions, each converted into the list's as it comes,
  // and both closed, the list's span folded into the root's, by read_source_text_end().
  void read_source_text_head(const kolva_syntax::TimeunitsDeclaration* head) {
    add_entry(kolva_syntax::NodeKind::SourceText);
    push_fields(nullptr, nullptr, 0, 0, count_ - 1, 1, kEmpty);
    if (head == nullptr) return;
    open_node(ResolvedShapes::node(kolva_syntax::NodeKind::TimeunitsDeclaration), head);
    run(1);
  }
  void read_description(const kolva_syntax::Description* description) {
    static const Resolved item = ResolvedShapes::node(kolva_syntax::NodeKind::Description);
    if (depth_ == 1) push_items(nullptr, &item, sizeof(description), 0, 0);
    open_node(item, description);
    run(2);
  }
  void read_source_text_end() { run(0); }

  // Gives back, or takes into the entries, the whole pages of what `arena` holds from `from` to
  // `to`, which the tree no longer reads.
  void spend(const kolva_syntax::Arena& arena, const kolva_syntax::Arena::Mark& from,
             const kolva_syntax::Arena::Mark& to) {
    arena.visit_bytes(from, to, [this](std::span<std::byte> bytes) { spend(bytes); });
  }

  // The same tree, the root's list converted in the ranges of `split`: the first here, the others
  // on the threads of `pool`. False where the ranges cannot be joined (more places than an entry
  // can name); this builder is then spent.
  bool convert_in_ranges(kolva_syntax::Node root, const Split& split, kolva_parser::WorkerPool& pool) {
    std::vector<std::unique_ptr<Builder>> parts(split.bounds.size() - 2);
    {
      kolva_parser::WorkerJob job(pool, parts.size(), [&](size_t p) {
        parts[p] = std::make_unique<Builder>(most_entries_, Memory::Pages, pool.interrupt());
        parts[p]->convert_range(split, split.bounds[p + 1], split.bounds[p + 2]);
      });
      open_node(ResolvedShapes::node(root.kind), root.record);
      while (stack_[0].next < split.field) {
        step(stack_[0]);
        run(1);
      }
      ++stack_[0].next;
      push_items(split.items, split.item, split.stride, 0, split.bounds[1]);
      items(nullptr, Spending::of(split, 0));
      job.finish();
    }
    // Each range's places as this builder's, its items' spans folded into the list's, and where
    // its entries and asides go.
    std::vector<std::vector<uint32_t>> places(parts.size());
    std::vector<uint32_t> entry_at(parts.size());
    std::vector<size_t> aside_at(parts.size());
    uint64_t entries = count_;
    size_t asides = aside_.size();
    for (size_t p = 0; p < parts.size(); ++p) {
      const Builder& part = *parts[p];
      for (const Key& key : part.keys_) places[p].push_back(place_of(key));
      if (keys_.size() > kAside) return false;
      for (const Folded& span : part.item_spans_) {
        const uint32_t place = places[p][span.place];
        fold(stack_[1].acc, Folded{place, files_[place], span.start, span.end});
      }
      entry_at[p] = static_cast<uint32_t>(entries);
      aside_at[p] = asides;
      entries += part.count_;
      asides += part.aside_.size();
      if (entries > kMaxEntries) throw std::length_error("tree too large");
    }
    if (entries > capacity_ && !reserve(static_cast<uint32_t>(entries))) throw std::bad_alloc();
    aside_.resize(asides);
    {
      kolva_parser::WorkerJob job(pool, parts.size(), [&](size_t p) {
        parts[p]->renumber(size_t{entry_at[p]} * sizeof(Entry) % page_size(), places[p], aside_, aside_at[p]);
      });
      job.finish();
    }
    for (size_t p = 0; p < parts.size(); ++p) take(*parts[p], size_t{entry_at[p]} * sizeof(Entry));
    count_ = static_cast<uint32_t>(entries);
    parts.clear();
    run(0);
    return true;
  }

  // Hands the entries to `tree`, the reservation's unused tail given back, and makes its places.
  void finish(Tree& tree) {
    const size_t used = size_t{count_} * sizeof(Entry);
    if (memory_ == Memory::Heap) {
      if (void* kept = std::realloc(entries_, used)) entries_ = static_cast<Entry*>(kept);
    } else {
      const size_t kept = round_to_pages(used);
      if (mapped_ > kept) ::munmap(reinterpret_cast<std::byte*>(entries_) + kept, mapped_ - kept);
      tree.mapped_ = kept;
    }
    tree.entries_ = std::exchange(entries_, nullptr);
    tree.count_ = count_;
    tree.aside_ = std::move(aside_);
    // Spans of one file share its name, and spans of one macro use or include their parents.
    SpanConverter spans;
    tree.places_.reserve(keys_.size());
    tree.places_.push_back(Place{});
    for (size_t i = 1; i < keys_.size(); ++i) {
      const Key& key = keys_[i];
      tree.places_.push_back(Place{spans.file(std::string_view(key.file, key.size)), spans.parent(key.expanded_from),
                                   spans.parent(key.included_from)});
    }
  }

 private:
  static constexpr uint32_t kMaxEntries = uint32_t{1} << 31;
  static constexpr uint32_t kFirstEntries = 1 << 12;
  // The arena's pages taken in beyond the entries written: about what is given back at once, as
  // the arena spends a little more per node than the entries take.
  static constexpr size_t kMostTakenAhead = 2 * Spending::kLeastSpent;

  // A span as a place and a range, with its place's file number beside it for the fold.
  struct Folded {
    uint32_t place;
    uint32_t file;
    uint64_t start;
    uint64_t end;
  };
  static constexpr Folded kEmpty{0, 0, 0, 0};

  // One record, tuple, list or choice whose values the walk is going through, in a cache line:
  // a push copies it and each step reads it.
  enum class Form : uint8_t { Fields, Items, One };
  struct Frame {
    union {
      const std::byte* at;  // fields: the record or tuple; items: the first item
      uint64_t payload;     // one: the choice's alternative, a word
    };
    union {
      const ResolvedField* fields;  // fields: the record's or tuple's
      const Resolved* value;        // items and one: the value's shape
    };
    // A list of more than 2^32 items would take more of the arena than a tree's entries can hold.
    uint32_t next;
    uint32_t end;
    uint32_t stride;  // items: their size
    uint32_t entry;   // the first node whose body this is
    uint32_t nodes;   // the nodes from `entry` whose body this is: each holds only the next
    Form form;
    Folded acc;
  };
  static_assert(sizeof(Frame) <= 64);

  // Frames are made in their slot: a frame made aside costs its copy.
  void push_fields(const std::byte* at, const ResolvedField* fields, uint32_t next, uint32_t end, uint32_t entry,
                   uint32_t nodes, const Folded& acc) {
    Frame& f = push(Form::Fields, next, end, entry, nodes);
    f.at = at;
    f.fields = fields;
    f.acc = acc;
  }
  void push_items(const std::byte* items, const Resolved* item, size_t stride, size_t next, size_t end,
                  uint32_t entry = 0, uint32_t nodes = 0) {
    Frame& f = push(Form::Items, static_cast<uint32_t>(next), static_cast<uint32_t>(end), entry, nodes);
    f.at = items;
    f.value = item;
    f.stride = static_cast<uint32_t>(stride);
    f.acc = kEmpty;
  }
  void push_one(uint64_t payload, const Resolved* value, uint32_t entry = 0, uint32_t nodes = 0) {
    Frame& f = push(Form::One, 0, 1, entry, nodes);
    f.payload = payload;
    f.value = value;
    f.acc = kEmpty;
  }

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

  static size_t round_to_pages(size_t bytes) { return (bytes + page_size() - 1) / page_size() * page_size(); }

  // Pages are mapped with one to spare, into which renumber() moves a range's entries.
  bool reserve(uint32_t capacity) {
    const size_t bytes = size_t{capacity} * sizeof(Entry);
    void* memory;
    if (memory_ == Memory::Heap) {
      memory = std::realloc(entries_, bytes);
      if (memory == nullptr) return false;
    } else {
      const size_t mapped = round_to_pages(bytes) + page_size();
      memory = entries_ == nullptr ? MAP_FAILED : ::mremap(entries_, mapped_, mapped, MREMAP_MAYMOVE);
      // A first reservation, or one whose pages take() has brought together from several
      // mappings, which cannot be moved as one.
      if (memory == MAP_FAILED) {
        memory = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (memory == MAP_FAILED) return false;
        if (entries_ != nullptr) {
          std::memcpy(memory, entries_, size_t{count_} * sizeof(Entry));
          ::munmap(entries_, mapped_);
        }
      }
      mapped_ = mapped;
    }
    entries_ = static_cast<Entry*>(memory);
    capacity_ = capacity;
    // Mapped entries keep small pages: their pages move into the tree's, which would split a
    // huge page, and each range would hold the unused tail of its last one until then.
    if (memory_ == Memory::Heap) kolva_syntax::advise_huge_pages(memory, bytes);
    return true;
  }

  // Until the top frame, at `level`, is done with its items: each to its end, its span folded or,
  // with `spans`, kept there.
  void items(std::vector<Folded>* spans, Spending spending) {
    const size_t level = depth_;
    while (stack_[level - 1].next < stack_[level - 1].end) {
      if (spans != nullptr) stack_[level - 1].acc = kEmpty;
      const size_t item = stack_[level - 1].next;
      step(stack_[level - 1]);
      run(level);
      if (spans != nullptr) spans->push_back(stack_[level - 1].acc);
      spending.done(item, [this](std::span<std::byte> bytes) { spend(bytes); });
    }
  }

  // The arena's pages, moved to where the entries go next, are written over there instead of
  // being given back while the entries fault in pages the system must clear. Those that would lie
  // far ahead of the entries, or that the system does not move, are given back.
  void spend(std::span<std::byte> bytes) {
    if (!take_pages(bytes)) kolva_syntax::give_back_whole_pages(bytes.data(), bytes.size());
  }

  bool take_pages(std::span<std::byte> bytes) {
    if (memory_ != Memory::Reused) return false;
    const size_t page = page_size();
    const uintptr_t first = (reinterpret_cast<uintptr_t>(bytes.data()) + page - 1) / page * page;
    const uintptr_t last = (reinterpret_cast<uintptr_t>(bytes.data()) + bytes.size()) / page * page;
    if (last <= first) return false;
    const size_t size = last - first;
    const size_t written = round_to_pages(size_t{count_} * sizeof(Entry));
    const size_t at = std::max(written, taken_end_);
    if (at + size > written + kMostTakenAhead || at + size > mapped_) return false;
    auto* to = reinterpret_cast<std::byte*>(entries_) + at;
    // The arena's range stays mapped, as given back pages do.
    if (::mremap(reinterpret_cast<void*>(first), size, size, MREMAP_MAYMOVE | MREMAP_FIXED | MREMAP_DONTUNMAP, to) ==
        MAP_FAILED)
      return false;
    taken_end_ = at + size;
    return true;
  }

  // The items from `from` to `to` of the list that `split` cuts, each item's span kept for the join.
  void convert_range(const Split& split, size_t from, size_t to) {
    push_items(split.items, split.item, split.stride, from, to);
    items(&item_spans_, Spending::of(split, from));
  }

  // Renumbers this range's places as the tree's, and its asides as the tree's from `aside` on,
  // where it copies them; the entries move `shift` bytes up their pages, so that each page holds
  // what one of the tree's will.
  void renumber(size_t shift, const std::vector<uint32_t>& places, std::vector<Aside>& asides, size_t aside) {
    auto* out = reinterpret_cast<Entry*>(reinterpret_cast<std::byte*>(entries_) + shift);
    for (uint32_t i = count_; i-- > 0;) {
      Entry e = entries_[i];
      const uint32_t place = e.kind_place >> kKindBits;
      if (place == kAside) {
        e.start += static_cast<uint32_t>(aside);
      } else {
        e.kind_place = (e.kind_place & kKindMask) | places[place] << kKindBits;
      }
      out[i] = e;
    }
    for (size_t i = 0; i < aside_.size(); ++i) {
      asides[aside + i] = aside_[i];
      asides[aside + i].place = places[aside_[i].place];
    }
  }

  // Brings a renumbered range's entries to `at` bytes into this builder's: the page it shares
  // with the entries before it is copied, and the rest are moved there whole, so that no page of
  // the tree is touched twice. Where the system refuses the move, they are copied.
  void take(Builder& part, size_t at) {
    const size_t page = page_size();
    auto* to = reinterpret_cast<std::byte*>(entries_) + at / page * page;
    auto* from = reinterpret_cast<std::byte*>(part.entries_);
    const size_t shift = at % page;
    const size_t end = shift + size_t{part.count_} * sizeof(Entry);
    size_t first = 0;  // of the part's pages, the first to move
    if (shift != 0) {
      std::memcpy(to + shift, from + shift, std::min(page, end) - shift);
      first = page;
    }
    const size_t last = round_to_pages(end);
    if (last <= first) return;
    if (::mremap(from + first, last - first, last - first, MREMAP_MAYMOVE | MREMAP_FIXED, to + first) == MAP_FAILED) {
      std::memcpy(to + first, from + first, end - first);
      return;
    }
    // What is left of the part's mapping is unmapped now: the hole may be another's mapping by
    // the time the part would unmap its whole range.
    if (first > 0) ::munmap(from, first);
    if (part.mapped_ > last) ::munmap(from + last, part.mapped_ - last);
    part.entries_ = nullptr;
    part.mapped_ = 0;
  }

  // Until the frames above `floor` are done.
  void run(size_t floor) {
    while (depth_ > floor) {
      Frame& top = stack_[depth_ - 1];
      if (top.next < top.end) {
        step(top);
        continue;
      }
      const Folded span = top.acc;
      const uint32_t entry = top.entry;
      const uint32_t nodes = top.nodes;
      --depth_;
      close_nodes(entry, nodes, span);
    }
  }

  // The `nodes` entries from `entry`, whose span is `span`, which folds into the frame below.
  [[gnu::always_inline]] void close_nodes(uint32_t entry, uint32_t nodes, const Folded& span) {
    for (uint32_t i = 0; i < nodes; ++i) close_node(entry + i, span);
    if (depth_ > 0) fold(stack_[depth_ - 1].acc, span);
  }

  // The next value of the top frame; the frame may move once the value opens one of its own.
  // Fields come first: most frames are records.
  [[gnu::always_inline]] void step(Frame& top) {
    if (top.form == Form::Fields) [[likely]] {
      const ResolvedField& f = top.fields[top.next++];
      value(top, top.at + f.offset, f.value);
    } else if (top.form == Form::Items) {
      const size_t i = top.next++;
      value(top, top.at + i * top.stride, *top.value);
    } else {
      ++top.next;
      const uint64_t word = top.payload;
      visit(&word, *top.value);
    }
  }

  // A value of the top frame: a node opens, and a token, an absent option or an empty list folds in
  // at once.
  // A record's leading leaves are folded as it opens, so nodes come first here.
  [[gnu::always_inline]] void value(Frame& top, const void* at, const Resolved& shape) {
    if (shape.tag == ShapeTag::Node) {
      open_node(shape, load<const void*>(at));
    } else if (is_token_leaf(shape.tag)) {
      fold(top.acc, leaf(load<kolva_syntax::Metadata>(at)));
    } else if ((shape.tag == ShapeTag::OptionalInline || shape.tag == ShapeTag::OptionalBoxed ||
                shape.tag == ShapeTag::List) &&
               load<const void*>(at) == nullptr) {
      fold(top.acc, kEmpty);
    } else {
      visit(at, shape);
    }
  }

  // A value of shape `s` at `at`: a leaf folds into the top frame, a node or a compound value
  // opens a frame. Optional and boxed values, and choices of a one-word value, are followed at
  // once: a choice's span is its value's.
  void visit(const void* at, const Resolved& shape) {
    const Resolved* s = &shape;
    uint64_t word = 0;
    for (;;) {
      switch (s->tag) {
        case ShapeTag::Node:
          open_node(*s, load<const void*>(at));
          return;
        case ShapeTag::Metadata:
        case ShapeTag::Lexeme:
          fold(stack_[depth_ - 1].acc, leaf(load<kolva_syntax::Metadata>(at)));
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
        case ShapeTag::Choice: {
          const kolva_syntax::ChoiceReading choice = kolva_syntax::read_choice(load<uint64_t>(at), at, s->kind);
          const Resolved& value = shapes_.fields(s->first)[choice.alt].value;
          if (in_frame(value.tag)) {
            push_one(choice.payload, &value);
            return;
          }
          word = choice.payload;
          at = &word;
          s = &value;
          continue;
        }
        case ShapeTag::List:
          open(at, s->tag, s->inner, s->first, s->count);
          return;
        case ShapeTag::Tuple:
        case ShapeTag::Record: {
          const auto* bytes = static_cast<const std::byte*>(at);
          const ResolvedField* fields = shapes_.fields(s->first);
          Folded acc = kEmpty;
          const uint32_t i = leaves(bytes, fields, 0, s->count, acc);
          if (last_node(fields, i, s->count, acc)) {
            open_node(fields[i].value, load<const void*>(bytes + fields[i].offset));
            return;
          }
          fields_from(bytes, fields, i, s->count, 0, 0, acc);
          return;
        }
      }
    }
  }

  // A token's Metadata or a Lexeme, which reads as its token's Metadata: one word, the token's span.
  static bool is_token_leaf(ShapeTag tag) {
    static_assert(static_cast<uint8_t>(ShapeTag::Lexeme) == static_cast<uint8_t>(ShapeTag::Metadata) + 1);
    return static_cast<uint8_t>(static_cast<uint8_t>(tag) - static_cast<uint8_t>(ShapeTag::Metadata)) < 2;
  }

  // Compound values, whose members a frame reads where they lie: a choice of one keeps a frame.
  static bool in_frame(ShapeTag tag) {
    return tag == ShapeTag::List || tag == ShapeTag::Tuple || tag == ShapeTag::Record;
  }

  // The span of a Metadata, Lexeme or Tokens value.
  Folded token_leaf(const void* at, ShapeTag tag) {
    return is_token_leaf(tag) ? leaf(load<kolva_syntax::Metadata>(at)) : kEmpty;
  }

  Frame& push(Form form, uint32_t next, uint32_t end, uint32_t entry, uint32_t nodes) {
    if (depth_ == stack_.size()) stack_.resize(2 * depth_ + 16);
    Frame& f = stack_[depth_++];
    f.form = form;
    f.next = next;
    f.end = end;
    f.entry = entry;
    f.nodes = nodes;
    return f;
  }

  // A list (of `count`-byte items of shape `inner`), tuple or record (of the fields from `first`)
  // at `at`.
  [[gnu::always_inline]] void open(const void* at, ShapeTag tag, uint32_t inner, uint32_t first, uint32_t count,
                                   uint32_t entry = 0, uint32_t nodes = 0) {
    const auto* bytes = static_cast<const std::byte*>(at);
    switch (tag) {
      case ShapeTag::List: {
        const auto list = load<kolva_syntax::List<std::byte>>(at);
        push_items(list.begin(), &shapes_.shape(inner), count, 0, list.size(), entry, nodes);
        return;
      }
      default:
        fields(bytes, shapes_.fields(first), count, entry, nodes);
        return;
    }
  }

  // A record or tuple: its fields up to the first that is not a leaf fold at once, so that one of
  // leaves alone closes without a frame.
  [[gnu::always_inline]] void fields(const std::byte* at, const ResolvedField* fields, uint32_t count, uint32_t entry,
                                     uint32_t nodes) {
    Folded acc = kEmpty;
    fields_from(at, fields, leaves(at, fields, 0, count, acc), count, entry, nodes, acc);
  }

  // The fields from `i` on, those before folded into `acc`: none left closes at once.
  [[gnu::always_inline]] void fields_from(const std::byte* at, const ResolvedField* fields, uint32_t i, uint32_t count,
                                          uint32_t entry, uint32_t nodes, const Folded& acc) {
    if (i == count) {
      close_nodes(entry, nodes, acc);
      return;
    }
    push_fields(at, fields, i, count, entry, nodes, acc);
  }

  // Whether the value of field `i`, where the leaves stopped, is a node and the last, after leaves
  // of no file: the fold then gives the record the node's span, so no frame need wait for it.
  static bool last_node(const ResolvedField* fields, uint32_t i, uint32_t count, const Folded& acc) {
    return i + 1 == count && acc.file == 0 && fields[i].value.tag == ShapeTag::Node;
  }

  // From field `i` on, the fields that are tokens, absent options or empty lists (a word of 0 both),
  // folded into `acc`: the first that is none of these.
  [[gnu::always_inline]] uint32_t leaves(const std::byte* at, const ResolvedField* fields, uint32_t i, uint32_t end,
                                         Folded& acc) {
    for (; i < end; ++i) {
      const ResolvedField& f = fields[i];
      const std::byte* value = at + f.offset;
      const ShapeTag tag = f.value.tag;
      // Tests, not a jump: the tags of a record's fields follow no pattern a jump's target could.
      if (is_token_leaf(tag)) {
        fold(acc, leaf(load<kolva_syntax::Metadata>(value)));
      } else if (tag == ShapeTag::Tokens) {
        fold_empty(acc);
      } else if ((tag == ShapeTag::OptionalInline || tag == ShapeTag::OptionalBoxed || tag == ShapeTag::List) &&
                 load<const void*>(value) == nullptr) {
        fold_empty(acc);
      } else {
        return i;
      }
    }
    return i;
  }

  // A node and, while its body is a choice of a node or a record whose last field alone is a node
  // (last_node), that node too: the chain closes at once, and where it ends in a token, at once.
  void open_node(const Resolved& first_node, const void* record) {
    const Resolved* node = &first_node;
    const uint32_t entry = count_;
    uint32_t nodes = 0;
    ChainReader chain;
    for (;;) {
      add_entry(node->kind, record);
      ++nodes;
      if (node->body == ShapeTag::Record) {
        const auto* at = static_cast<const std::byte*>(record);
        const ResolvedField* fields = shapes_.fields(node->first);
        Folded acc = kEmpty;
        const uint32_t i = leaves(at, fields, 0, node->count, acc);
        if (!last_node(fields, i, node->count, acc)) {
          fields_from(at, fields, i, node->count, entry, nodes, acc);
          return;
        }
        node = &fields[i].value;
        record = load<const void*>(at + fields[i].offset);
        continue;
      }
      if (node->body != ShapeTag::Choice) break;
      const kolva_syntax::ChoiceReading choice = chain.read(record, node->kind);
      const ResolvedField& alternative = shapes_.fields(node->first)[choice.alt];
      const ShapeTag tag = alternative.value.tag;
      if (tag == ShapeTag::Metadata || tag == ShapeTag::Lexeme || tag == ShapeTag::Tokens) {
        const uint64_t word = choice.payload;
        close_nodes(entry, nodes, token_leaf(&word, tag));
        return;
      }
      if (tag == ShapeTag::Boxed || tag == ShapeTag::OptionalBoxed) {
        boxed_body(alternative.value, reinterpret_cast<const void*>(choice.payload), entry, nodes);
        return;
      }
      if (tag != ShapeTag::Node) {
        push_one(choice.payload, &alternative.value, entry, nodes);
        return;
      }
      node = &alternative.value;
      record = reinterpret_cast<const void*>(choice.payload);
    }
    const Resolved& body = shapes_.shape(node->inner);
    open(record, body.tag, body.inner, body.first, body.count, entry, nodes);
  }

  // A chain's nodes whose body is the boxed value of `shape` at `boxed`: a compound value is read
  // in the one frame, where a frame for the choice would only hold the value's.
  void boxed_body(const Resolved& shape, const void* boxed, uint32_t entry, uint32_t nodes) {
    if (boxed == nullptr) {
      close_nodes(entry, nodes, kEmpty);
      return;
    }
    const Resolved& inner = shapes_.shape(shape.inner);
    if (in_frame(inner.tag)) {
      open(boxed, inner.tag, inner.inner, inner.first, inner.count, entry, nodes);
      return;
    }
    push_one(reinterpret_cast<uintptr_t>(boxed), &shape, entry, nodes);
  }

  // The choices of a node chain, read in order. The choices of one fused chain share a word: the
  // first looks its step up, and each next one is the step after.
  struct ChainReader {
    const kolva_syntax::ChainLevel* level = nullptr;  // the next one's, while in a fused chain
    const kolva_syntax::ChainLevel* last = nullptr;

    kolva_syntax::ChoiceReading read(const void* at, kolva_syntax::NodeKind kind) {
      const uint64_t word = load<uint64_t>(at);
      if (level == nullptr) {
        const uint64_t tag = word >> kolva_syntax::kPayloadBits;
        if (tag < kolva_syntax::kFusedTag) [[likely]] return {tag, word & kolva_syntax::kPayloadMask};
        const kolva_syntax::ChainSteps steps = kolva_syntax::fused_chain_steps(word, kind);
        level = steps.step;
        last = steps.last;
      }
      assert(level->kind == kind);
      const kolva_syntax::ChainLevel& step = *level;
      if (level < last) {
        ++level;
        return {step.alt, reinterpret_cast<uintptr_t>(at)};
      }
      level = nullptr;
      return {step.alt, word & kolva_syntax::kPayloadMask};
    }
  };

  void add_entry(kolva_syntax::NodeKind kind, const void* record) {
    add_entry(kind);
    // The parser makes a record after the records it holds, so they lie just below it in the
    // arena: asking for those lines now overlaps their misses with this record's.
    __builtin_prefetch(static_cast<const std::byte*>(record) - 64);
    __builtin_prefetch(static_cast<const std::byte*>(record) - 128);
  }
  void add_entry(kolva_syntax::NodeKind kind) {
    if (count_ == capacity_) {
      if (capacity_ == kMaxEntries) throw std::length_error("tree too large");
      if (!reserve(std::min(2 * capacity_, kMaxEntries))) throw std::bad_alloc();
    }
    entries_[count_++] = Entry{static_cast<uint32_t>(kind), 0, 0, 0};
    // Entries are counted anyway: one in every so many polls the call's interrupt.
    if ((count_ & (kolva_parser::InterruptPoll::kSteps - 1)) == 0) [[unlikely]] interrupt_.poll();
  }

  void close_node(uint32_t index, const Folded& span) {
    Entry& e = entries_[index];
    const uint32_t size = count_ - index;
    // One test of every bound: a range whose end lies before its start has a length past any.
    const uint64_t over = (uint64_t{span.place} + 1) >> (32 - kKindBits) | span.start >> 32 |
                          (span.end - span.start) >> 16 | size >> 16;
    if (over == 0) [[likely]] {
      e.kind_place |= span.place << kKindBits;
      e.start = static_cast<uint32_t>(span.start);
      e.length = static_cast<uint16_t>(span.end - span.start);
      e.size = static_cast<uint16_t>(size);
      return;
    }
    set_aside(e, size, span);
  }

  // Out of the way of close_node, which runs for every node and so stays small.
  [[gnu::noinline]] void set_aside(Entry& e, uint32_t size, const Folded& span) {
    e.kind_place |= kAside << kKindBits;
    e.start = static_cast<uint32_t>(aside_.size());
    aside_.push_back(Aside{span.place, size, BytesRecord{span.start, span.end}});
  }

  // The core's merge of a span into the one folded so far: the first span with a file sets the
  // place, later spans of the same file widen the range, and spans of other files are passed over.
  static void fold(Folded& acc, const Folded& next) {
    if (acc.file == 0) {
      acc = next;
    } else if (next.file == acc.file) {
      acc.start = std::min(acc.start, next.start);
      acc.end = std::max(acc.end, next.end);
    }
  }

  // fold(acc, kEmpty), without reading the empty span.
  static void fold_empty(Folded& acc) {
    if (acc.file == 0) acc = kEmpty;
  }

  Folded leaf(const kolva_syntax::Metadata& metadata) {
    if (const kolva_syntax::TokenSpan* token = metadata.span.token_span()) [[likely]] return leaf(*token);
    return split_leaf(metadata);
  }

  // A part of a token, which has a Span of its own.
  [[gnu::noinline]] Folded split_leaf(const kolva_syntax::Metadata& metadata) {
    const kolva_syntax::Span span = metadata.get();
    const uint32_t at = place(Key{span.file.data(), span.file.size(), span.expanded_from, span.included_from});
    return Folded{at, files_[at], span.bytes.start, span.bytes.end};
  }

  // Runs of tokens share a place in the token list: the last one's number is kept.
  Folded leaf(const kolva_syntax::TokenSpan& token) {
    const kolva_syntax::SpanPlace* p = token.place();
    if (p != last_token_place_) [[unlikely]] token_place(p);
    return Folded{last_token_at_, last_token_file_, p->base.start + token.start, p->base.end + token.end};
  }

  [[gnu::noinline]] void token_place(const kolva_syntax::SpanPlace* p) {
    last_token_place_ = p;
    last_token_at_ = place(Key{p->file.data(), p->file.size(), p->expanded_from, p->included_from});
    last_token_file_ = files_[last_token_at_];
  }

  uint32_t place(const Key& key) {
    if (key == last_) return last_place_;
    last_ = key;
    last_place_ = place_of(key);
    return last_place_;
  }

  // Places are numbered in the order of their first use.
  uint32_t place_of(const Key& key) {
    auto [at, made] = places_.try_emplace(key, static_cast<uint32_t>(keys_.size()));
    if (made) {
      keys_.push_back(key);
      files_.push_back(file_number(std::string_view(key.file, key.size)));
    }
    return at->second;
  }

  // Files are told apart by their names' text, as the tree's one shared name per file is; 0 is
  // no file.
  uint32_t file_number(std::string_view name) {
    if (name.empty()) return 0;
    for (size_t i = 0; i < names_.size(); ++i) {
      if (names_[i] == name) return static_cast<uint32_t>(i + 1);
    }
    names_.push_back(name);
    return static_cast<uint32_t>(names_.size());
  }

  const ResolvedShapes& shapes_;
  Memory memory_;
  uint32_t most_entries_;
  Entry* entries_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
  size_t mapped_ = 0;  // pages: the bytes mapped
  size_t taken_end_ = 0;  // reused: where the pages taken from the arena end
  std::vector<Aside> aside_;
  // The open frames are the first depth_; the list only grows, so a push rarely calls out.
  std::vector<Frame> stack_;
  size_t depth_ = 0;
  std::unordered_map<Key, uint32_t, KeyHash> places_;
  std::vector<Key> keys_;         // of each place
  std::vector<uint32_t> files_;   // of each place: its file's number
  std::vector<std::string_view> names_;  // file number i + 1's name
  Key last_{};
  uint32_t last_place_ = 0;
  const kolva_syntax::SpanPlace* last_token_place_ = nullptr;
  uint32_t last_token_at_ = 0;
  uint32_t last_token_file_ = 0;
  std::vector<Folded> item_spans_;  // a range's: each item's span
  kolva_parser::InterruptPoll interrupt_;
};

// Nearly every node takes a word of the arena of its own, and the few that do not (the shared
// records of absent parts, the choices of a chain, which share one word) stand beside records and
// tokens that take more: the arena's words bound the entries in practice, and the array grows
// where they do not.
NodeRef Tree::from(kolva_syntax::Node root, kolva_syntax::Arena& arena, size_t places, kolva_parser::WorkerPool& pool) {
  const size_t most_entries = arena.bytes_used() / sizeof(void*) + 1;
  std::unique_ptr<Tree> tree(new Tree());
  bool done = false;
  if (Split split = split_root(root, arena, pool); !split.bounds.empty()) {
    // The ranges join whenever the places fit an entry, so no conversion reads the arena again.
    if (takes_pages(places)) split.spent = &arena;
    const auto memory = split.spent != nullptr                ? Builder::Memory::Reused
                        : split.bounds.size() > 2 ? Builder::Memory::Pages
                                                  : Builder::Memory::Heap;
    Builder builder(most_entries, memory, pool.interrupt());
    done = builder.convert_in_ranges(root, split, pool);
    if (done) builder.finish(*tree);
  }
  if (!done) {
    Builder builder(most_entries, Builder::Memory::Heap, pool.interrupt());
    builder.convert(root);
    builder.finish(*tree);
  }
  return NodeRef(tree.release(), 0);
}

// ---- reading as the parse goes ------------------------------------------------------------------

namespace {

// Code makes a few nodes a token; the entries' reservation for this many costs address space only,
// and grows where more come.
constexpr size_t kEntriesPerToken = 8;
// The tokens given back at once, at least: each run of pages given back is a call of its own.
constexpr size_t kTokensGivenBackAtOnce = Spending::kLeastSpent / sizeof(kolva_parser::SpannedToken);

}  // namespace

TreeReading::TreeReading(std::span<kolva_parser::SpannedToken> tokens, size_t places, kolva_parser::WorkerPool& pool)
    : tokens_(tokens), places_(places), pool_(pool) {}

TreeReading::~TreeReading() = default;

void TreeReading::head(kolva_syntax::TimeunitsDeclaration* timeunits, kolva_syntax::Arena&) {
  builder_ = std::make_unique<Tree::Builder>(tokens_.size() * kEntriesPerToken + 1, Tree::Builder::Memory::Reused,
                                             pool_.interrupt());
  builder_->read_source_text_head(timeunits);
}

void TreeReading::description(kolva_syntax::Description* description, size_t start, kolva_syntax::Arena& arena) {
  // Descriptions are converted a MiB of their records at a time: the parse and the conversion
  // each run longer with their code and tables at hand, and the records are still in the caches.
  // What the descriptions made lies in their sections, from the first one's start to the cursor:
  // once converted, none of it is read again, and the page the cursor stands in is the next one's
  // too. It goes at once, a mapping of its own where the entries take it.
  if (waiting_.empty()) unspent_ = arena.section(arena.sections() - 1);
  waiting_.push_back(description);
  const kolva_syntax::Arena::Mark end = arena.mark();
  if (bytes_between(arena, unspent_, end) < Spending::kLeastSpent) return;
  convert_waiting();
  builder_->spend(arena, unspent_, end);
  give_back_tokens(start);
}

void TreeReading::convert_waiting() {
  for (const kolva_syntax::Description* description : waiting_) builder_->read_description(description);
  waiting_.clear();
}

void TreeReading::give_back_tokens(size_t end) {
  if (end < tokens_given_back_ + kTokensGivenBackAtOnce) return;
  kolva_syntax::give_back_whole_pages(tokens_.data() + tokens_given_back_,
                                      (end - tokens_given_back_) * sizeof(kolva_parser::SpannedToken));
  tokens_given_back_ = end;
}

NodeRef TreeReading::finish() {
  convert_waiting();
  builder_->read_source_text_end();
  std::unique_ptr<Tree> tree(new Tree());
  builder_->finish(*tree);
  builder_.reset();
  return NodeRef(tree.release(), 0);
}

}  // namespace kolva_python
