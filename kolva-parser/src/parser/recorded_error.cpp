#include "kolva-parser/src/parser/recorded_error.hpp"

#include <utility>

namespace kolva_parser {

RecordedError::RecordedError(const RecordedError& other)
    : store_(other.store_), at_(other.at_), list_(other.list_), size_(other.size_) {
  if (store_ != nullptr) store_->retain(list_);
}

RecordedError::RecordedError(RecordedError&& other) noexcept
    : store_(std::exchange(other.store_, nullptr)),
      at_(other.at_),
      list_(std::exchange(other.list_, 0)),
      size_(std::exchange(other.size_, 0)) {}

RecordedError& RecordedError::operator=(const RecordedError& other) {
  if (this == &other) return *this;
  if (other.store_ != nullptr) other.store_->retain(other.list_);
  drop();
  store_ = other.store_;
  at_ = other.at_;
  list_ = other.list_;
  size_ = other.size_;
  return *this;
}

RecordedError& RecordedError::operator=(RecordedError&& other) noexcept {
  if (this == &other) return *this;
  drop();
  store_ = std::exchange(other.store_, nullptr);
  at_ = other.at_;
  list_ = std::exchange(other.list_, 0);
  size_ = std::exchange(other.size_, 0);
  return *this;
}

void RecordedError::drop() {
  if (store_ != nullptr) store_->release(list_);
  store_ = nullptr;
  list_ = 0;
  size_ = 0;
}

// Node 0 stands for the empty list and is never handed out.
ExpectationStore::ExpectationStore() : nodes_(1) {}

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
  nodes_[node].kept = false;
  return node;
}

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
  const uint32_t node = new_node(Shape::Join);
  nodes_[node].join = Join{left, right};
  nodes_[node].count = nodes_[left].count + nodes_[right].count;
  return node;
}

void ExpectationStore::release(uint32_t node) {
  if (node == 0 || --nodes_[node].refs != 0) return;
  pending_.push_back(node);
  while (!pending_.empty()) {
    const uint32_t dead = pending_.back();
    pending_.pop_back();
    free_.push_back(dead);
    if (nodes_[dead].kept) distinct_.erase(dead);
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
      pending_.push_back(n.join.right);
      pending_.push_back(n.join.left);
      continue;
    }
    if (n.shape == Shape::Lasting) {
      out.insert(out.end(), n.lasting, n.lasting + n.count);
      continue;
    }
    out.push_back(expectation_of(n.leaf));
  }
}

const std::vector<Expectation>& ExpectationStore::distinct(uint32_t list) {
  if (nodes_[list].kept) return distinct_.find(list)->second;
  ExpectationSet seen;
  std::vector<Expectation> out;
  const auto add = [&](const Expectation& e) {
    if (seen.insert(e)) out.push_back(e);
  };
  std::vector<uint32_t> walk{list};
  while (!walk.empty()) {
    const uint32_t at = walk.back();
    walk.pop_back();
    const Node& n = nodes_[at];
    if (n.kept) {
      for (const Expectation& e : distinct_.find(at)->second) add(e);
    } else if (n.shape == Shape::Join) {
      walk.push_back(n.join.right);
      walk.push_back(n.join.left);
    } else if (n.shape == Shape::Lasting) {
      for (const Expectation* e = n.lasting; e != n.lasting + n.count; ++e) add(*e);
    } else {
      add(expectation_of(n.leaf));
    }
  }
  nodes_[list].kept = true;
  return distinct_.emplace(list, std::move(out)).first->second;
}

uint32_t ExpectationStore::list_of(const std::vector<Expectation>& expectations) {
  uint32_t list = 0;
  for (const Expectation& expectation : expectations) {
    const uint32_t item = leaf(expectation);
    list = list == 0 ? item : join(list, item);
  }
  return list;
}

void ExpectationStore::hold(RecordedError& error, uint32_t list, uint32_t size) {
  error.store_ = this;
  error.list_ = list;
  error.size_ = size;
}

void ExpectationStore::locate(RecordedError& error, const SpannedToken* at) {
  error.drop();
  error.at_ = at;
}

void ExpectationStore::append(RecordedError& error, uint32_t node, uint32_t count) {
  const uint32_t list = error.list_;
  const uint32_t size = error.size_;
  error.list_ = 0;
  error.size_ = 0;
  hold(error, list == 0 ? node : join(list, node), size + count);
}

void ExpectationStore::expect(RecordedError& error, const Expectation& expectation) {
  append(error, leaf(expectation), 1);
}

void ExpectationStore::expect_all(RecordedError& error, std::span<const Expectation> expectations) {
  if (expectations.empty()) return;
  const uint32_t node = new_node(Shape::Lasting);
  nodes_[node].lasting = expectations.data();
  nodes_[node].count = static_cast<uint32_t>(expectations.size());
  append(error, node, static_cast<uint32_t>(expectations.size()));
}

void ExpectationStore::merge(RecordedError& held, RecordedError&& next) {
  const SpannedToken* a = held.at_;
  const SpannedToken* b = next.at_;
  const kolva_syntax::Span held_span = a != nullptr ? a->span.get() : kolva_syntax::Span{};
  const kolva_syntax::Span next_span = b != nullptr ? b->span.get() : kolva_syntax::Span{};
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
    const SpannedToken* at = held.at_;
    held = std::move(next);
    held.at_ = at;
    return;
  }
  // Within the bound a join is one node; past it the bound's rule needs the lists themselves.
  const size_t room = kMaxExpectations - std::min<size_t>(held.size_, kMaxExpectations);
  if (next.size_ <= room) {
    const uint32_t left = std::exchange(held.list_, 0);
    const uint32_t right = std::exchange(next.list_, 0);
    const uint32_t size = held.size_ + next.size_;
    next.drop();
    hold(held, join(left, right), size);
    return;
  }
  if (room == 0) return merge_into_full(held, std::move(next));
  // The rule only ever appends to the held list: what it appends joins the held list's node.
  std::vector<Expectation> expected;
  std::vector<Expectation> more;
  flatten(held.list_, expected);
  flatten(next.list_, more);
  next.drop();
  const size_t kept = expected.size();
  join_expectations(expected, more);
  if (expected.size() == kept) return;
  const std::vector<Expectation> appended(expected.begin() + static_cast<std::ptrdiff_t>(kept), expected.end());
  const uint32_t left = std::exchange(held.list_, 0);
  held.drop();
  hold(held, join(left, list_of(appended)), static_cast<uint32_t>(expected.size()));
}

// What the rule appends to a full list is, in order, each expectation of `next` it does not hold
// yet: the distinct expectations of `next` that `held` lacks.
void ExpectationStore::merge_into_full(RecordedError& held, RecordedError&& next) {
  ExpectationSet seen;
  for (const Expectation& e : distinct(held.list_)) seen.insert(e);
  std::vector<Expectation> appended;
  for (const Expectation& e : distinct(next.list_)) {
    if (seen.insert(e)) appended.push_back(e);
  }
  next.drop();
  if (appended.empty()) return;
  const uint32_t size = held.size_ + static_cast<uint32_t>(appended.size());
  const uint32_t left = std::exchange(held.list_, 0);
  held.drop();
  hold(held, join(left, list_of(appended)), size);
}

VerboseError ExpectationStore::error_of(const RecordedError& error, const kolva_syntax::Span& end_of_input) {
  VerboseError out;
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
