// The conversion of a core tree into a Tree's entries: one walk over the arena's records whose
// code per record, tuple and list is generated from the node tables (kolva-python/gen), the
// ranges of a large tree converted on threads and joined, and the arena's pages given back or
// taken into the entries as the walk passes them. Nothing here recurses along the tree.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "kolva-parser/src/interrupt.hpp"
#include "kolva-parser/src/parser/mod.hpp"
#include "kolva-parser/src/workers.hpp"
#include "kolva-python/src/address_map.hpp"
#include "kolva-python/src/node_record.hpp"
#include "kolva-syntax/src/arena.hpp"
#include "kolva-syntax/src/choice.hpp"
#include "kolva-syntax/src/node.hpp"
#include "kolva-syntax/src/shape.hpp"

namespace kolva_syntax {
struct Description;
struct TimeunitsDeclaration;
}  // namespace kolva_syntax

namespace kolva_python {

// A tree converted as the parse reads it: the root's entry first, then the head and each
// description as the parse hands them over (kolva_parser::DescriptionSink), while their records
// are fresh in the caches, the pages of those converted before taken into the tree's entries and
// the tokens before it given back as it goes; the root closes once the parse gives it. So a parse
// never holds its tokens, its records and its tree at once. The parse must read `tokens`, of a
// call whose spans name `places` places.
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
  void spend_converted(kolva_syntax::Arena& arena);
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
  // The records of the descriptions converted and not given back yet; whether they go as soon as
  // they are converted.
  struct Converted {
    kolva_syntax::Arena::Mark from{};
    kolva_syntax::Arena::Mark to{};
  };
  Converted converted_;
  bool at_once_;
};

using Resolved = kolva_syntax::WalkShape;
using ResolvedField = kolva_syntax::WalkField;

// The walk's tables, made when the project is built (kolva-syntax/gen/gen_nodes.py).
struct ResolvedShapes {
  static const Resolved& shape(uint32_t index) { return kolva_syntax::kWalkShapes[index]; }
  static const ResolvedField* fields(uint32_t first) { return kolva_syntax::kWalkFields + first; }
  static const Resolved& node(kolva_syntax::NodeKind kind) {
    return kolva_syntax::kWalkNodes[static_cast<size_t>(kind)];
  }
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
  // builder, where the arena's pages go back as it converts, takes them in instead (Reused);
  // converting on one thread, it also takes the pages of the block pool where none were taken
  // ahead (Pooled), so that a large tree is written over what an earlier call left.
  enum class Memory : uint8_t { Heap, Pages, Reused, Pooled };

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

  // The builder polls `interrupt` as the thread that makes it may. A Pooled builder whose tree
  // takes at least `least_entries` worth a huge page writes them on pooled pages from the first
  // on; any other, on the heap up to a huge page of them.
  Builder(size_t most_entries, Memory memory, kolva_parser::Interrupt* interrupt, size_t least_entries = 0);
  Builder(const Builder&) = delete;
  Builder& operator=(const Builder&) = delete;
  ~Builder();

  void convert(kolva_syntax::Node root) {
    open_node(ResolvedShapes::node(root.kind), root.record);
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
  // The pooled pages made ready ahead of the entries at once, and the fresh ones, which the
  // tree's peak holds until it ends.
  static constexpr size_t kReadyAhead = kolva_syntax::kHugePage;
  static constexpr size_t kFaultedAhead = size_t{256} << 10;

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

  // The file and parents of a core span: spans of one file and one context share them.
  struct Key {
    const char* file = nullptr;
    size_t size = 0;
    const kolva_syntax::Span* expanded_from = nullptr;
    const kolva_syntax::Span* included_from = nullptr;
    bool operator==(const Key&) const = default;
  };
  static uint64_t hash(const Key& k) {
    uint64_t h = reinterpret_cast<uintptr_t>(k.file) ^ k.size;
    h = h * kolva_syntax::kGoldenMix ^ reinterpret_cast<uintptr_t>(k.expanded_from);
    h = h * kolva_syntax::kGoldenMix ^ reinterpret_cast<uintptr_t>(k.included_from);
    return h * kolva_syntax::kGoldenMix;
  }

  // ---- the walk ----

  using ShapeTag = kolva_syntax::ShapeTag;

  template <class T>
  static T load(const void* at) {
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
  }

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
          s = &ResolvedShapes::shape(s->inner);
          continue;
        case ShapeTag::OptionalBoxed:
        case ShapeTag::Boxed:
          at = load<const void*>(at);
          if (at == nullptr) {
            fold(stack_[depth_ - 1].acc, kEmpty);
            return;
          }
          s = &ResolvedShapes::shape(s->inner);
          continue;
        case ShapeTag::Choice: {
          const kolva_syntax::ChoiceReading choice = kolva_syntax::read_choice(load<uint64_t>(at), at, s->kind);
          const Resolved& value = ResolvedShapes::fields(s->first)[choice.alt].value;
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
          const ResolvedField* fields = ResolvedShapes::fields(s->first);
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
        push_items(list.begin(), &ResolvedShapes::shape(inner), count, 0, list.size(), entry, nodes);
        return;
      }
      default:
        fields(bytes, ResolvedShapes::fields(first), count, entry, nodes);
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
        const ResolvedField* fields = ResolvedShapes::fields(node->first);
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
      const ResolvedField& alternative = ResolvedShapes::fields(node->first)[choice.alt];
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
    const Resolved& body = ResolvedShapes::shape(node->inner);
    open(record, body.tag, body.inner, body.first, body.count, entry, nodes);
  }

  // A chain's nodes whose body is the boxed value of `shape` at `boxed`: a compound value is read
  // in the one frame, where a frame for the choice would only hold the value's.
  void boxed_body(const Resolved& shape, const void* boxed, uint32_t entry, uint32_t nodes) {
    if (boxed == nullptr) {
      close_nodes(entry, nodes, kEmpty);
      return;
    }
    const Resolved& inner = ResolvedShapes::shape(shape.inner);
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

  // ---- entries ----

  void add_entry(kolva_syntax::NodeKind kind, const void* record) {
    add_entry(kind);
    // The parser makes a record after the records it holds, so they lie just below it in the
    // arena, and those of the values after it in its parent just above: asking for those lines
    // now overlaps their misses with this record's.
    __builtin_prefetch(static_cast<const std::byte*>(record) - 64);
    __builtin_prefetch(static_cast<const std::byte*>(record) - 128);
    __builtin_prefetch(static_cast<const std::byte*>(record) + 64);
    __builtin_prefetch(static_cast<const std::byte*>(record) + 128);
  }
  void add_entry(kolva_syntax::NodeKind kind) {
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
  [[gnu::noinline]] void set_aside(Entry& e, uint32_t size, const Folded& span);

  // ---- spans ----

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
  [[gnu::noinline]] Folded split_leaf(const kolva_syntax::Metadata& metadata);
  // Runs of tokens share a place in the token list: the last one's number is kept.
  Folded leaf(const kolva_syntax::TokenSpan& token) {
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
  void grow_place_slots();
  uint32_t file_number(std::string_view name);

  // ---- memory ----

  bool on_heap(uint32_t capacity) const;
  bool reserve(uint32_t capacity);
  bool reserve_pages(uint32_t capacity);
  // The entries the writer may reach before ready_ahead() is called.
  uint32_t writable() const;
  void ready_ahead();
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
  uint32_t capacity_ = 0;  // the entries written before grow() is called
  uint32_t reserved_ = 0;  // the entries the array or the mapping holds
  size_t mapped_ = 0;      // pages: the bytes mapped
  size_t taken_end_ = 0;   // reused: where the pages taken from the arena end
  // Pooled: the bytes of entries on the heap before they move to pages, where the pages made
  // ready end, and the bytes of those held under the pool's bound.
  size_t heap_bytes_ = 0;
  size_t ready_end_ = 0;
  size_t held_ = 0;
  std::vector<Aside> aside_;
  // The open frames are the first depth_; the list only grows, so a push rarely calls out.
  std::vector<Frame> stack_;
  size_t depth_ = 0;
  // The places by their keys, open addressed: each slot holds a place's number plus one, or 0.
  std::vector<uint32_t> place_slots_;
  unsigned place_slot_bits_ = 0;
  std::vector<Key> keys_;                // of each place
  std::vector<uint32_t> files_;          // of each place: its file's number
  FileNames file_names_;                 // a file's number is one more than its name's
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
