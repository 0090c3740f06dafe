// The conversion of a core tree into a Tree's entries: one walk over the arena's records whose
// code per record, tuple and list is generated from the node tables (kolva-python/gen), the
// ranges of a large tree converted on threads and joined, and the arena's pages given back or
// taken into the entries as the walk passes them. Nothing here recurses along the tree.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kolva-parser/src/interrupt.hpp"
#include "kolva-parser/src/parser/mod.hpp"
#include "kolva-parser/src/workers.hpp"
#include "kolva-python/src/node_record.hpp"
#include "kolva-syntax/src/arena.hpp"
#include "kolva-syntax/src/choice.hpp"
#include "kolva-syntax/src/node.hpp"

namespace kolva_syntax {
struct Description;
struct TimeunitsDeclaration;
}  // namespace kolva_syntax

namespace kolva_python {

// A tree converted as the parse reads it: the root's entry first, then the head and each
// description as the parse hands them over (kolva_parser::DescriptionSink), while their records
// are fresh in the caches, each description's pages taken into the tree's entries and the tokens
// before it given back as it goes; the root closes once the parse gives it. So a parse never holds
// its tokens, its records and its tree at once. The parse must read `tokens`, of a call whose
// spans name `places` places.
class TreeReading final : public kolva_parser::DescriptionSink {
 public:
  TreeReading(std::span<kolva_parser::SpannedToken> tokens, size_t places, kolva_parser::WorkerPool& pool);
  ~TreeReading();
  TreeReading(const TreeReading&) = delete;
  TreeReading& operator=(const TreeReading&) = delete;

  // What the parse hands its parts to, or null where the call's places do not let it take pages.
  kolva_parser::DescriptionSink* sink() { return Tree::takes_pages(places_) ? this : nullptr; }
  void head(kolva_syntax::TimeunitsDeclaration* timeunits, kolva_syntax::Arena& arena) override;
  void description(kolva_syntax::Description* description, size_t start, kolva_syntax::Arena& arena) override;
  // Whether the parse handed its parts over, read as one stretch: then finish() makes the tree.
  bool took() const { return builder_ != nullptr; }
  // The tree of `root`, the source text whose head and descriptions were handed over.
  NodeRef finish();

 private:
  void convert_waiting();
  // Gives back the whole pages of the tokens before token `end` not given back yet.
  void give_back_tokens(size_t end);

  std::span<kolva_parser::SpannedToken> tokens_;
  size_t places_;
  kolva_parser::WorkerPool& pool_;
  std::unique_ptr<Tree::Builder> builder_;
  size_t tokens_given_back_ = 0;  // the tokens before this one are given back
  // The descriptions handed over and not converted yet, and where the first one's records begin.
  std::vector<const kolva_syntax::Description*> waiting_;
  kolva_syntax::Arena::Mark unspent_{};
};

// The bytes `arena` holds from `from` to `to`.
size_t bytes_between(const kolva_syntax::Arena& arena, const kolva_syntax::Arena::Mark& from,
                     const kolva_syntax::Arena::Mark& to);

// Converts a core tree in one walk with an explicit stack: a node's entry is made when the walk
// reaches it, and its span and size once its body is done. Spans fold as the core folds them,
// each record, tuple and list from the empty span, but as places and ranges. Most nodes are a
// choice of one other node: a chain of them shares one frame, since each has the span of the next.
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

  // The descriptions of a source text, cut into ranges of about the same size.
  struct Split {
    const kolva_syntax::TimeunitsDeclaration* head = nullptr;
    const kolva_syntax::Description* const* items = nullptr;
    size_t count = 0;
    std::vector<size_t> bounds;  // range r is the items from bounds[r] to bounds[r + 1]
    // Where the tree may be given up as it is converted (Tree::from): the arena that holds it.
    kolva_syntax::Arena* spent = nullptr;
  };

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

  // The builder polls `interrupt` as the thread that makes it may.
  Builder(size_t most_entries, Memory memory, kolva_parser::Interrupt* interrupt);
  Builder(const Builder&) = delete;
  Builder& operator=(const Builder&) = delete;
  ~Builder();

  void convert(kolva_syntax::Node root) {
    open_node(root.kind, root.record);
    run(0);
  }

  // A source text read as the parse hands over its parts (TreeReading), as the walk of its record
  // would read it: the root's entry and a frame for its fields, the head converted into that
  // frame, then a frame for its list of descriptions, each converted into the list's as it comes,
  // and both closed, the list's span folded into the root's, by read_source_text_end().
  void read_source_text_head(const kolva_syntax::TimeunitsDeclaration* head);
  void read_description(const kolva_syntax::Description* description);
  void read_source_text_end() { run(0); }

  // Gives back, or takes into the entries, the whole pages of what `arena` holds from `from` to
  // `to`, which the tree no longer reads.
  void spend(const kolva_syntax::Arena& arena, const kolva_syntax::Arena::Mark& from,
             const kolva_syntax::Arena::Mark& to) {
    arena.visit_bytes(from, to, [this](std::span<std::byte> bytes) { spend(bytes); });
  }

  // The same tree, the descriptions converted in the ranges of `split`: the first here, the
  // others on the threads of `pool`. False where the ranges cannot be joined (more places than an
  // entry can name); this builder is then spent.
  bool convert_in_ranges(const Split& split, kolva_parser::WorkerPool& pool);

  // Hands the entries to `tree`, the reservation's unused tail given back, and makes its places.
  void finish(Tree& tree);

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

  // One record, tuple or list whose values the walk is going through: where in its generated
  // code the walk resumes, and what it has folded so far. A frame with no code of its own (pc 0)
  // only gathers what the builder's reader converts into it, and closes when run.
  struct Frame {
    const std::byte* at;  // a record or tuple: its bytes; a list: its next item
    uint32_t pc;
    uint32_t left;   // a list: the items left
    uint32_t entry;  // the first node whose body this is
    uint32_t nodes;  // the nodes from `entry` whose body this is: each holds only the next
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

  // ---- the walk (open_node and resume are generated) ----

  // A node of `kind` whose record is at `record`, and while its body is a choice of a node, or a
  // record whose first fields are leaves of no file and whose last is a node, that node too: the
  // chain shares one frame, or none where it ends in a token.
  void open_node(kolva_syntax::NodeKind kind, const void* record);
  // Goes on with the top frame where its code left it: until it opens a frame above it or closes.
  void resume(Frame& top);
  // The later steps of the chain of choices that `word` names, read from the step of `kind`: an
  // entry each; its last step.
  const kolva_syntax::ChainLevel& open_chain(uint64_t word, kolva_syntax::NodeKind kind, const std::byte* record,
                                             uint32_t& nodes);

  // Until the frames above `floor` are done.
  void run(size_t floor) {
    while (depth_ > floor) resume(stack_[depth_ - 1]);
  }
  // A child node of the top frame, which resumes at `pc` once it is done: whether the child opened
  // a frame of its own, or folded into the top at once.
  [[gnu::always_inline]] bool child(Frame& top, uint32_t pc, kolva_syntax::NodeKind kind, const void* record) {
    top.pc = pc;
    const size_t depth = depth_;
    open_node(kind, record);
    return depth_ != depth;
  }
  [[gnu::always_inline]] void close_top() {
    const Frame& top = stack_[--depth_];
    close_nodes(top.entry, top.nodes, top.acc);
  }

  template <class T>
  static T load(const void* at) {
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
  }
  static const std::byte* ptr(const void* at) { return load<const std::byte*>(at); }
  static kolva_syntax::Metadata metadata(const void* at) { return load<kolva_syntax::Metadata>(at); }

  // Frames are made in their slot: a frame made aside costs its copy.
  [[gnu::always_inline]] Frame& push(uint32_t pc, const std::byte* at, uint32_t entry, uint32_t nodes) {
    if (depth_ == stack_.size()) stack_.resize(2 * depth_ + 16);
    Frame& f = stack_[depth_++];
    f.at = at;
    f.pc = pc;
    f.entry = entry;
    f.nodes = nodes;
    return f;
  }
  [[gnu::always_inline]] void push_fields(uint32_t pc, const std::byte* at, const Folded& acc = kEmpty, uint32_t entry = 0,
                   uint32_t nodes = 0) {
    push(pc, at, entry, nodes).acc = acc;
  }
  // The list at `at`, whose items the code at `pc` reads.
  [[gnu::always_inline]] void push_list(uint32_t pc, const std::byte* at, uint32_t entry = 0, uint32_t nodes = 0) {
    const auto list = load<kolva_syntax::List<std::byte>>(at);
    Frame& f = push(pc, list.begin(), entry, nodes);
    // A list of more than 2^32 items would take more of the arena than a tree's entries can hold.
    f.left = static_cast<uint32_t>(list.size());
    f.acc = kEmpty;
  }

  // ---- entries ----

  [[gnu::always_inline]] void add_entry(kolva_syntax::NodeKind kind, const void* record) {
    add_entry(kind);
    // The parser makes a record after the records it holds, so they lie just below it in the
    // arena: asking for those lines now overlaps their misses with this record's.
    __builtin_prefetch(static_cast<const std::byte*>(record) - 64);
    __builtin_prefetch(static_cast<const std::byte*>(record) - 128);
  }
  [[gnu::always_inline]] void add_entry(kolva_syntax::NodeKind kind) {
    if (count_ == capacity_) grow();
    entries_[count_++] = Entry{static_cast<uint32_t>(kind), 0, 0, 0};
    // Entries are counted anyway: one in every so many polls the call's interrupt.
    if ((count_ & (kolva_parser::InterruptPoll::kSteps - 1)) == 0) [[unlikely]] interrupt_.poll();
  }
  [[gnu::noinline]] void grow();

  // The `nodes` entries from `entry`, whose span is `span`, which folds into the frame below.
  [[gnu::always_inline]] void close_nodes(uint32_t entry, uint32_t nodes, const Folded& span) {
    for (uint32_t i = 0; i < nodes; ++i) close_node(entry + i, span);
    if (depth_ > 0) fold(stack_[depth_ - 1].acc, span);
  }
  [[gnu::always_inline]] void close_node(uint32_t index, const Folded& span) {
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
  [[gnu::noinline]] void set_aside(Entry& e, uint32_t size, const Folded& span);

  // ---- spans ----

  // The core's merge of a span into the one folded so far: the first span with a file sets the
  // place, later spans of the same file widen the range, and spans of other files are passed over.
  [[gnu::always_inline]] static void fold(Folded& acc, const Folded& next) {
    if (acc.file == 0) {
      acc = next;
    } else if (next.file == acc.file) {
      acc.start = std::min(acc.start, next.start);
      acc.end = std::max(acc.end, next.end);
    }
  }
  // fold(acc, kEmpty), without reading the empty span.
  [[gnu::always_inline]] static void fold_empty(Folded& acc) {
    if (acc.file == 0) acc = kEmpty;
  }

  [[gnu::always_inline]] Folded leaf(const kolva_syntax::Metadata& metadata) {
    if (const kolva_syntax::TokenSpan* token = metadata.span.token_span()) [[likely]] return leaf(*token);
    return split_leaf(metadata);
  }
  // A part of a token, which has a Span of its own.
  [[gnu::noinline]] Folded split_leaf(const kolva_syntax::Metadata& metadata);
  // Runs of tokens share a place in the token list: the last one's number is kept.
  [[gnu::always_inline]] Folded leaf(const kolva_syntax::TokenSpan& token) {
    const kolva_syntax::SpanPlace* p = token.place;
    if (p != last_token_place_) [[unlikely]] token_place(p);
    return Folded{last_token_at_, last_token_file_, p->base.start + token.start, p->base.end + token.end};
  }
  // The place of a run's SpanPlace, looked up by its address first: runs of one place recur.
  [[gnu::noinline]] void token_place(const kolva_syntax::SpanPlace* p);
  uint32_t place(const Key& key) {
    if (key == last_) return last_place_;
    last_ = key;
    last_place_ = place_of(key);
    return last_place_;
  }
  uint32_t place_of(const Key& key);
  uint32_t file_number(std::string_view name);

  // ---- memory ----

  bool reserve(uint32_t capacity);
  void spend(std::span<std::byte> bytes);
  bool take_pages(std::span<std::byte> bytes);
  // The items from `from` to `to` of the list that `split` cuts, each item's span kept for the join.
  void convert_range(const Split& split, size_t from, size_t to);
  void renumber(size_t shift, const std::vector<uint32_t>& places, std::vector<Aside>& asides, size_t aside);
  void take(Builder& part, size_t at);

  Memory memory_;
  uint32_t most_entries_;
  Entry* entries_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
  size_t mapped_ = 0;     // pages: the bytes mapped
  size_t taken_end_ = 0;  // reused: where the pages taken from the arena end
  std::vector<Aside> aside_;
  // The open frames are the first depth_; the list only grows, so a push rarely calls out.
  std::vector<Frame> stack_;
  size_t depth_ = 0;
  std::unordered_map<Key, uint32_t, KeyHash> places_;
  std::vector<Key> keys_;                // of each place
  std::vector<uint32_t> files_;          // of each place: its file's number
  std::unordered_map<std::string_view, uint32_t> files_by_name_;  // the number of each file's name
  Key last_{};
  uint32_t last_place_ = 0;
  const kolva_syntax::SpanPlace* last_token_place_ = nullptr;
  uint32_t last_token_at_ = 0;
  uint32_t last_token_file_ = 0;
  struct TokenPlace {
    const kolva_syntax::SpanPlace* place = nullptr;
    uint32_t at = 0;
    uint32_t file = 0;
  };
  static constexpr unsigned kTokenPlaceBits = 9;
  std::array<TokenPlace, size_t{1} << kTokenPlaceBits> token_places_{};
  std::vector<Folded> item_spans_;  // a range's: each item's span
  kolva_parser::InterruptPoll interrupt_;
};

}  // namespace kolva_python
