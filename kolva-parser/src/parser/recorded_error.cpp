/*
 * Stores the expectations of parse errors as reference-counted trees of Leaf, Lasting and Join
 * nodes, named by index, so that errors can be copied and merged without copying lists. A
 * RecordedError owns one reference to its root, and merge_located keeps one error, takes the other
 * or joins both. Past kMaxExpectations a merge appends only a limited part and whatever is new,
 * which it finds with id sets cached per list. error_of flattens a tree into a VerboseError. The
 * nodes, caches and work stacks all belong to the store, so calls on one store must not overlap.
 */
#include "kolva-parser/src/parser/recorded_error.hpp"

#include <utility>

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/src/golden.hpp"

namespace kolva_parser {

// Kept here, beside the errors of the recording pass, so that the error model needs nothing of
// the parser's input.
VerboseError VerboseError::from_input(const ParserInput& input) {
  VerboseError error;
  input.locate(error);
  return error;
}

// A copy shares the list and takes its own reference to it. An error without a store has no list
// to retain.
RecordedError::RecordedError(const RecordedError& other)
    : store_(other.store_), at_(other.at_), list_(other.list_), size_(other.size_) {
  if (store_ != nullptr) store_->retain(list_);
}

RecordedError& RecordedError::operator=(const RecordedError& other) {
  // Self-assignment returns early. Otherwise the new list is retained before the old one is
  // dropped, so a list that both errors share stays counted throughout.
  if (this == &other) return *this;
  if (other.store_ != nullptr) other.store_->retain(other.list_);
  drop();
  store_ = other.store_;
  at_ = other.at_;
  list_ = other.list_;
  size_ = other.size_;
  return *this;
}

// Node 0 stands for the empty list and is never handed out.
ExpectationStore::ExpectationStore() : nodes_(1), kept_(1), lasting_records_(1) {}

// Returns a node with one reference, which belongs to the caller, who must still set the payload
// and count. Freed slots are reused first. Resetting kept matters for them: a stale slot number
// would present another list's cached set as this one's.
uint32_t ExpectationStore::new_node(Shape shape) {
  uint32_t node = 0;
  if (!free_.empty()) {
    node = free_.back();
    free_.pop_back();
  } else {
    node = static_cast<uint32_t>(nodes_.size());
    nodes_.emplace_back();
  }
  nodes_[node].refs = 1;
  nodes_[node].shape = shape;
  nodes_[node].kept = 0;
  return node;
}

// Rebuilds the expectation from the compact leaf. The leaf holds a pointer and a length, not a
// copy, so the text must outlive the node.
Expectation ExpectationStore::expectation_of(const Leaf& leaf) {
  const std::string_view text(leaf.text, leaf.length);
  switch (leaf.kind) {
    case Expectation::Kind::Token: return Expectation::of_token(Token{leaf.token, text});
    case Expectation::Kind::Label: return Expectation::of_label(text);
    case Expectation::Kind::EOI: break;
  }
  return Expectation::end_of_input();
}

uint32_t ExpectationStore::leaf(const Expectation& expectation) {
  const uint32_t node = new_node(Shape::Leaf);
  const std::string_view text = expectation.kind == Expectation::Kind::Label ? expectation.label : expectation.token.text();
  nodes_[node].leaf = Leaf{text.data(), static_cast<uint32_t>(text.size()), expectation.token.kind, expectation.kind};
  nodes_[node].count = 1;
  return node;
}

// Takes over the references of its callers to both lists.
uint32_t ExpectationStore::join(uint32_t left, uint32_t right) {
  // The count is the plain sum, duplicates included, because positions within the list are
  // computed from it.
  const uint32_t node = new_node(Shape::Join);
  nodes_[node].join = Join{left, right, 0};
  nodes_[node].count = nodes_[left].count + nodes_[right].count;
  return node;
}

void ExpectationStore::release(uint32_t node) {
  // Nodes are freed in a loop over pending_ instead of by recursion, since long chains of joins
  // can be very deep. A join gives up one reference to each child, and a child is freed only when
  // that was its last one; parts shared with other lists survive.
  if (node == 0 || --nodes_[node].refs != 0) return;
  pending_.push_back(node);
  while (!pending_.empty()) {
    const uint32_t dead = pending_.back();
    pending_.pop_back();
    free_.push_back(dead);
    // The cached set goes back for reuse together with its node.
    if (nodes_[dead].kept != 0) free_kept_.push_back(nodes_[dead].kept);
    if (nodes_[dead].shape != Shape::Join) continue;
    for (const uint32_t child : {nodes_[dead].join.left, nodes_[dead].join.right}) {
      if (--nodes_[child].refs == 0) pending_.push_back(child);
    }
  }
}

void ExpectationStore::flatten(uint32_t list, std::vector<Expectation>& out) {
  if (list == 0) return;
  pending_.push_back(list);
  while (!pending_.empty()) {
    const Node& n = nodes_[pending_.back()];
    pending_.pop_back();
    if (n.shape == Shape::Join) {
      // The right part is pushed first so that the left one is popped first, which keeps source
      // order: Join(Join(A, B), C) comes out as A, B, C. Duplicates are kept.
      pending_.push_back(n.join.right);
      pending_.push_back(n.join.left);
      continue;
    }
    if (n.shape == Shape::Lasting) {
      out.insert(out.end(), n.lasting.items, n.lasting.items + n.count);
      continue;
    }
    out.push_back(expectation_of(n.leaf));
  }
}

uint32_t ExpectationStore::list_of(std::span<const Known> expectations) {
  uint32_t list = 0;
  // Builds a chain that leans left, with one new leaf per item. The caller owns the result, and an
  // empty span gives 0, the empty list.
  for (const Known& known : expectations) {
    const uint32_t item = leaf(known.expectation);
    list = list == 0 ? item : join(list, item);
  }
  return list;
}

// Consumes the caller's references to both lists. An empty side adds no node, which keeps 0 from
// ever becoming a child of a join.
uint32_t ExpectationStore::concat(uint32_t left, uint32_t right) {
  if (left == 0) return right;
  if (right == 0) return left;
  return join(left, right);
}

// Returns a new reference to the first `count` expectations and leaves `list` with its owner. The
// count must lie between 1 and the size of the list. For 5 out of Join(A with 3, B with 4), A is
// shared whole and the loop goes on with 2 out of B.
uint32_t ExpectationStore::take(uint32_t list, uint32_t count) {
  uint32_t out = 0;
  for (;;) {
    const Node& n = nodes_[list];
    if (count == n.count) {
      retain(list);
      return concat(out, list);
    }
    if (n.shape == Shape::Lasting) {
      // A shorter view of the same array is enough, so no item is copied. The pointer is read out
      // first because new_node may grow nodes_ while n still refers into it.
      const Expectation* items = n.lasting.items;
      const uint32_t part = new_node(Shape::Lasting);
      nodes_[part].lasting = Lasting{items, 0};
      nodes_[part].count = count;
      return concat(out, part);
    }
    // A leaf holds one expectation, so it is always taken whole.
    const Join parts = n.join;
    const uint32_t left_count = nodes_[parts.left].count;
    if (count > left_count) {
      retain(parts.left);
      out = concat(out, parts.left);
      count -= left_count;
      list = parts.right;
    } else {
      list = parts.left;
    }
  }
}

bool ExpectationStore::IdSet::insert(uint32_t id) {
  // One bit per id: id 70 is bit 6 of word 1. The result is false when the id was already present,
  // which lets callers add and test in one step.
  const size_t word = id / 64;
  const uint64_t bit = uint64_t{1} << (id % 64);
  if (word >= words_.size()) words_.resize(word + 1, 0);
  if ((words_[word] & bit) != 0) return false;
  words_[word] |= bit;
  return true;
}

void ExpectationStore::IdSet::unite(const IdSet& other) {
  if (other.words_.size() > words_.size()) words_.resize(other.words_.size(), 0);
  for (size_t i = 0; i < other.words_.size(); ++i) words_[i] |= other.words_[i];
}

bool ExpectationStore::IdSet::covers(const IdSet& other) const {
  // Words beyond the end of this set count as zero, so sets of different lengths compare correctly
  // and neither is resized.
  for (size_t i = 0; i < other.words_.size(); ++i) {
    const uint64_t mine = i < words_.size() ? words_[i] : 0;
    if ((other.words_[i] & ~mine) != 0) return false;
  }
  return true;
}

size_t ExpectationStore::KeyHash::operator()(const LastingKey& key) const {
  // The address and count identify an array here, not its contents, so two equal arrays at
  // different addresses get separate records.
  return std::hash<const void*>()(key.items) ^ (size_t{key.count} * kolva_syntax::kGoldenMix);
}

size_t ExpectationStore::KeyHash::operator()(const TextKey& key) const {
  return std::hash<std::string_view>()(key.text) ^ (static_cast<size_t>(key.token) << 2) ^
         static_cast<size_t>(key.kind);
}

// A token kind without a text is its own id, and the end of input the one after the kinds.
uint32_t ExpectationStore::id_of(const Expectation& expectation) {
  // Labels and tokens that carry text are numbered on first sight, and the same key later yields
  // the same id because try_emplace leaves an existing entry alone. The kind is part of the key,
  // so a label and a token with the same spelling stay apart.
  TextKey key{expectation.kind, TokenKind::Error, expectation.label};
  switch (expectation.kind) {
    case Expectation::Kind::Token:
      if (!carries_text(expectation.token.kind)) return static_cast<uint32_t>(expectation.token.kind);
      key.token = expectation.token.kind;
      key.text = expectation.token.text();
      break;
    case Expectation::Kind::Label: break;
    case Expectation::Kind::EOI: return static_cast<uint32_t>(kTokenKindCount);
  }
  return text_ids_.try_emplace(key, static_cast<uint32_t>(ids())).first->second;
}

void ExpectationStore::start_walk() {
  // A part counts as visited when its stamp equals walks_, so starting a walk clears nothing. Only
  // when the counter wraps to 0 are the stamps reset, since old ones could then match again.
  // Numbering resumes at 1 because 0 marks a part that has not been walked.
  if (++walks_ != 0) return;
  for (Node& n : nodes_) {
    if (n.shape == Shape::Join) n.join.walked = 0;
  }
  for (LastingRecord& record : lasting_records_) record.walked = 0;
  walks_ = 1;
}

size_t ExpectationStore::read(const Distinct& part, IdSet& seen, std::vector<Known>& out) {
  // When every id is already seen, the items need not be visited at all. Otherwise the new ones
  // are appended in order, and their number is returned.
  if (seen.covers(part.ids)) return 0;
  const size_t had = out.size();
  for (const Known& known : part.items) {
    if (seen.insert(known.id)) out.push_back(known);
  }
  return out.size() - had;
}

// Appends to `out` each expectation not yet in `seen`, in list order, and returns how many of them
// first occur before position `from`. Those come first in `out`, so the result also marks where
// the later ones begin.
size_t ExpectationStore::walk(uint32_t list, uint32_t from, IdSet& seen, std::vector<Known>& out,
                              std::vector<Step>& stack) {
  size_t before = 0;
  const auto add = [&](const Known& known, bool past) {
    if (!seen.insert(known.id)) return;
    out.push_back(known);
    if (!past) ++before;
  };
  if (list != 0) stack.push_back(Step{list, 0});
  while (!stack.empty()) {
    const Step step = stack.back();
    stack.pop_back();
    Node& n = nodes_[step.node];
    const bool past = step.position >= from;
    // A cached set has no positions, so it can be used only when the part lies entirely on one
    // side of `from`. With from 5, a part of 3 at position 4 straddles the border and must be
    // opened.
    const bool whole = past || step.position + n.count <= from;
    if (n.shape == Shape::Join) {
      // A shared part met a second time adds nothing: its first occurrence was finished earlier,
      // because the stack completes a left part before what lies to its right.
      if (std::exchange(n.join.walked, walks_) == walks_) continue;
      if (n.kept != 0 && whole) {
        const size_t added = read(kept_[n.kept], seen, out);
        if (!past) before += added;
        continue;
      }
      // The right part starts after everything in the left one: a join at position 4 with 3 items
      // on its left puts its right part at 7.
      stack.push_back(Step{n.join.right, step.position + nodes_[n.join.left].count});
      stack.push_back(Step{n.join.left, step.position});
    } else if (n.shape == Shape::Lasting) {
      LastingRecord& record = lasting_record(n);
      if (std::exchange(record.walked, walks_) == walks_) continue;
      if (whole) {
        const size_t added = read(record.distinct, seen, out);
        if (!past) before += added;
        continue;
      }
      // Where an expectation first occurs decides the side it is added from.
      for (size_t i = 0; i < record.firsts.size(); ++i) {
        // With from 3 and an array at position 2 whose firsts are 0, 1 and 4, the items sit at 2,
        // 3 and 6, so only the first counts as before the border.
        add(record.distinct.items[i], step.position + record.firsts[i] >= from);
      }
    } else {
      const Expectation e = expectation_of(n.leaf);
      add(Known{id_of(e), e}, past);
    }
  }
  return before;
}

// A reused slot still has its former contents, so the caller must clear or overwrite them. Growing
// kept_ may move its elements, so references into it should be taken after this call.
uint32_t ExpectationStore::new_kept() {
  if (free_kept_.empty()) {
    kept_.emplace_back();
    return static_cast<uint32_t>(kept_.size() - 1);
  }
  const uint32_t slot = free_kept_.back();
  free_kept_.pop_back();
  return slot;
}

// Computes the set of different expectations once per list and caches it on the node until the
// node is freed. Walking from 0 puts everything past the border, so cached parts can be read
// whole.
const ExpectationStore::Distinct& ExpectationStore::distinct(uint32_t list) {
  if (nodes_[list].kept != 0) return kept_[nodes_[list].kept];
  const uint32_t slot = new_kept();
  Distinct& out = kept_[slot];
  out.items.clear();
  out.ids.clear();
  start_walk();
  walk(list, 0, out.ids, out.items, keep_walk_);
  nodes_[list].kept = slot;
  return out;
}

ExpectationStore::LastingRecord& ExpectationStore::lasting_record(Node& node) {
  if (node.lasting.record != 0) return lasting_records_[node.lasting.record];
  // The index stored here is the place the new record will take at the end of lasting_records_, so
  // nothing may add a record between this line and the emplace_back below. The record stays when
  // its nodes are freed and serves later nodes over the same array and count.
  const auto [at, added] = lasting_ids_.try_emplace(LastingKey{node.lasting.items, node.count},
                                                    static_cast<uint32_t>(lasting_records_.size()));
  node.lasting.record = at->second;
  if (!added) return lasting_records_[at->second];
  LastingRecord record;
  record.distinct.ids = IdSet(ids());
  for (uint32_t i = 0; i < node.count; ++i) {
    const Known known{id_of(node.lasting.items[i]), node.lasting.items[i]};
    if (!record.distinct.ids.insert(known.id)) continue;
    record.distinct.items.push_back(known);
    // Remembers the offset of each first occurrence: for the items X, X, Y the firsts are 0 and 2.
    record.firsts.push_back(i);
  }
  return lasting_records_.emplace_back(std::move(record));
}

void ExpectationStore::hold(RecordedError& error, uint32_t list, uint32_t size) {
  // Overwrites the list without releasing it, so the caller must have moved or dropped the old
  // reference. The position at_ is left as it is.
  error.store_ = this;
  error.list_ = list;
  error.size_ = size;
}

void ExpectationStore::append(RecordedError& error, uint32_t node, uint32_t count) {
  const uint32_t list = error.list_;
  const uint32_t size = error.size_;
  // The reference moves from the error into the join, so the error is emptied before hold gives it
  // the new root.
  error.list_ = 0;
  error.size_ = 0;
  hold(error, list == 0 ? node : join(list, node), size + count);
}

void ExpectationStore::append_lasting(RecordedError& error, std::span<const Expectation> expectations) {
  const uint32_t node = new_node(Shape::Lasting);
  // Only the address is kept, so the array must stay alive and unchanged as long as any list
  // refers to it.
  nodes_[node].lasting = Lasting{expectations.data(), 0};
  nodes_[node].count = static_cast<uint32_t>(expectations.size());
  append(error, node, static_cast<uint32_t>(expectations.size()));
}

void ExpectationStore::merge_located(RecordedError& held, RecordedError&& next) {
  const SpannedToken* a = held.at_;
  const SpannedToken* b = next.at_;
  const kolva_syntax::Span held_span = a != nullptr ? a->span.get() : kolva_syntax::Span{};
  const kolva_syntax::Span next_span = b != nullptr ? b->span.get() : kolva_syntax::Span{};
  // Errors at the very same token are joined without comparing spans. In other cases merge_step
  // decides from the spans, and a null pointer stands for an error at the end of input.
  const MergeStep step = a != nullptr && a == b ? MergeStep::Join
                                                : merge_step(a != nullptr ? &held_span : nullptr,
                                                             b != nullptr ? &next_span : nullptr);
  switch (step) {
    case MergeStep::KeepHeld: next.drop(); return;
    case MergeStep::TakeNew: held = std::move(next); return;
    case MergeStep::Join: break;
  }
  if (next.size_ == 0) return;
  if (held.size_ == 0) {
    // The expectations come from `next`, but the held position is kept.
    const SpannedToken* at = held.at_;
    held = std::move(next);
    held.at_ = at;
    return;
  }
  // Within the bound a join is one node; past it the bound's rule needs the lists themselves.
  const size_t room = kMaxExpectations - std::min<size_t>(held.size_, kMaxExpectations);
  if (next.size_ <= room) {
    // Both references are moved out before the drop and handed to the join, so dropping `next`
    // cannot release the list that was just taken over.
    const uint32_t left = std::exchange(held.list_, 0);
    const uint32_t right = std::exchange(next.list_, 0);
    const uint32_t size = held.size_ + next.size_;
    next.drop();
    hold(held, join(left, right), size);
    return;
  }
  merge_past_bound(held, std::move(next), static_cast<uint32_t>(room));
}

// The rule appends the first `room` expectations of `next` as they are, so those share its parts.
void ExpectationStore::merge_past_bound(RecordedError& held, RecordedError&& next, uint32_t room) {
  // Suppose room is 2, the held list contains B, and `next` is A, A, B, C. A and A are taken as
  // they are, B is skipped and C is appended, so the size grows by 3. The result can thus exceed
  // the bound, but beyond the room only by expectations that are new.
  seen_.clear();
  added_.clear();
  seen_.unite(distinct(held.list_).ids);
  start_walk();
  const size_t taken_new = walk(next.list_, room, seen_, added_, merge_walk_);
  const std::span<const Known> appended(added_.begin() + static_cast<std::ptrdiff_t>(taken_new), added_.end());
  // This must come before the drop: take retains the parts it shares, which could otherwise be
  // freed with `next`. A room of 0 is handled here because take needs at least 1.
  const uint32_t taken = room == 0 ? 0 : take(next.list_, room);
  next.drop();
  const uint32_t added = concat(taken, list_of(appended));
  if (added == 0) return;
  const uint32_t size = held.size_ + room + static_cast<uint32_t>(appended.size());
  // The old root becomes the left child of the join and so stays alive, with the set that distinct
  // cached for it above. keep_joined relies on that set.
  const uint32_t left = std::exchange(held.list_, 0);
  held.drop();
  hold(held, join(left, added), size);
  keep_joined(held.list_, left);
}

// The held list is read at every merge past the bound: what it now holds is known already.
void ExpectationStore::keep_joined(uint32_t list, uint32_t left) {
  // The slot is obtained before the references are taken, since new_kept may move the elements of
  // kept_. By now seen_ covers both merged lists and added_ holds what the second one contributed,
  // so the set of the join needs no new walk.
  const uint32_t slot = new_kept();
  Distinct& out = kept_[slot];
  const Distinct& before = kept_[nodes_[left].kept];
  out.items.assign(before.items.begin(), before.items.end());
  out.items.insert(out.items.end(), added_.begin(), added_.end());
  out.ids = seen_;
  nodes_[list].kept = slot;
}

VerboseError ExpectationStore::error_of(const RecordedError& error, const kolva_syntax::Span& end_of_input) {
  VerboseError out;
  // Without a token the error lies at the end of input, which has no span of its own in the
  // record, so the caller supplies one.
  if (error.at_ != nullptr) {
    out.found = error.at_->token();
    out.span = error.at_->span;
  } else {
    out.span = end_of_input;
  }
  out.expected.reserve(error.size_);
  flatten(error.list_, out.expected);
  return out;
}

}  // namespace kolva_parser
