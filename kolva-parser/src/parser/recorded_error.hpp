// Errors as the recording pass keeps them. A failure is made and dropped at almost every token
// the plain algorithm tries, and merged at every choice: so an error is a handle of a few words
// (the token it lies at and a list in the call's expectation store), copying it shares the list,
// and joining two lists is one node, never a copy. The lists become a VerboseError once, when the
// parse ends.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kolva-parser/src/error.hpp"
#include "kolva-parser/src/lexer/tokens.hpp"
#include "kolva-syntax/src/metadata.hpp"

namespace kolva_parser {

class ExpectationStore;

// A failure while recording: the token it lies at (none at end of input) and what was expected
// there. Copies share one list; a list lives as long as some error holds it.
class RecordedError {
 public:
  RecordedError() = default;
  RecordedError(const RecordedError& other);
  RecordedError(RecordedError&& other) noexcept
      : store_(std::exchange(other.store_, nullptr)),
        at_(other.at_),
        list_(std::exchange(other.list_, 0)),
        size_(std::exchange(other.size_, 0)) {}
  RecordedError& operator=(const RecordedError& other);
  RecordedError& operator=(RecordedError&& other) noexcept;
  ~RecordedError() { drop(); }

  // The token it lies at, or null at end of input.
  const SpannedToken* at() const { return at_; }
  size_t expected_count() const { return size_; }

 private:
  friend class ExpectationStore;
  // Inline, with the moves: most errors hold no list, and then these are a few words' copy.
  void drop();

  ExpectationStore* store_ = nullptr;  // set while the error holds a list
  const SpannedToken* at_ = nullptr;
  uint32_t list_ = 0;  // a node of the store; 0 is the empty list
  uint32_t size_ = 0;
};

// The expectation lists of one parse. A list is a tree of nodes: a leaf holds one expectation, a
// join the lists of its two children one after the other. Nodes are counted by the errors and
// joins that hold them and reused once nothing does, so the store holds only the lists still
// reachable and a failure allocates nothing once the store has grown to the parse's need.
class ExpectationStore {
 public:
  ExpectationStore();
  ExpectationStore(const ExpectationStore&) = delete;
  ExpectationStore& operator=(const ExpectationStore&) = delete;

  // Errors at tokens before `floor` (null: none) are known to lose every merge on the way to the
  // parse's error, which lies further on: they keep no expectations and lose their merges at
  // once, so a pass that must read far ahead of its error spends nothing on the lists it drops.
  void set_floor(const SpannedToken* floor) { floor_ = floor; }
  // Whether an error at `at` (null at end of input) lies before the floor.
  bool before_floor(const SpannedToken* at) const { return at != nullptr && at < floor_; }
  // Makes `error` the failure at `at` (null at end of input) with nothing expected.
  void locate(RecordedError& error, const SpannedToken* at) {
    error.drop();
    error.at_ = at;
  }
  // Appends one expectation to the end of the error's list.
  void expect(RecordedError& error, const Expectation& expectation) {
    if (!below_floor(error)) append(error, leaf(expectation), 1);
  }
  // Appends expectations that outlive the parse, as one node.
  void expect_all(RecordedError& error, std::span<const Expectation> expectations) {
    if (!expectations.empty() && !below_floor(error)) append_lasting(error, expectations);
  }
  // The merge rule: makes `held` the merge of `held` and `next`, using up `next`. Below the floor
  // the order of spans is known: whichever error lies there loses, and where both do, what is
  // kept does not matter.
  void merge(RecordedError& held, RecordedError&& next) {
    const bool held_below = below_floor(held);
    const bool next_below = below_floor(next);
    if (held_below && !next_below) {
      held = std::move(next);
    } else if (held_below || next_below) {
      next.drop();
    } else {
      merge_located(held, std::move(next));
    }
  }
  // The error as its own value, located at `end_of_input` when it lies there.
  VerboseError error_of(const RecordedError& error, const kolva_syntax::Span& end_of_input);

 private:
  friend class RecordedError;

  struct Leaf {
    const char* text;
    uint32_t length;
    TokenKind token;
    Expectation::Kind kind;
  };
  struct Join {
    uint32_t left;
    uint32_t right;
    uint32_t walked;  // the last walk that read it
  };
  struct Lasting {
    const Expectation* items;  // `count` expectations that outlive the parse
    uint32_t record;           // its array's record in `lasting_records_`; 0 before a walk reads it
  };
  enum class Shape : uint8_t { Leaf, Lasting, Join };
  struct Node {
    union {
      Leaf leaf;
      Lasting lasting;
      Join join;
    };
    uint32_t count;  // the expectations of the list
    uint32_t refs;
    uint32_t kept;  // its distinct expectations in `kept_`; 0 before they are read
    Shape shape;
  };

  // An expectation with its id: two expectations the bound's rule tells apart have different ids.
  struct Known {
    uint32_t id;
    Expectation expectation;
  };
  struct Step {
    uint32_t node;
    uint32_t position;  // of its first expectation in the walked list
  };
  // Expectations by id, as the bound's rule tells them apart.
  class IdSet {
   public:
    IdSet() = default;
    // Sized for ids below `ids`, so that inserting them allocates nothing.
    explicit IdSet(size_t ids) : words_((ids + 63) / 64, 0) {}
    bool insert(uint32_t id);
    void unite(const IdSet& other);
    bool covers(const IdSet& other) const;
    void clear() { std::fill(words_.begin(), words_.end(), 0); }

   private:
    std::vector<uint64_t> words_;
  };
  // The expectations of a list without repeats, in the order they first occur, and their ids.
  struct Distinct {
    std::vector<Known> items;
    IdSet ids;
  };
  // What the walks know of an array of lasting expectations, which many nodes may hold.
  struct LastingRecord {
    uint32_t walked = 0;
    Distinct distinct;
    std::vector<uint32_t> firsts;  // where each distinct expectation first occurs
  };
  struct LastingKey {
    const Expectation* items;
    uint32_t count;
    bool operator==(const LastingKey&) const = default;
  };
  struct TextKey {
    Expectation::Kind kind;
    TokenKind token;
    std::string_view text;
    bool operator==(const TextKey&) const = default;
  };
  struct KeyHash {
    size_t operator()(const LastingKey& key) const;
    size_t operator()(const TextKey& key) const;
  };

  bool below_floor(const RecordedError& error) const { return before_floor(error.at_); }
  static Expectation expectation_of(const Leaf& leaf);
  uint32_t leaf(const Expectation& expectation);
  uint32_t join(uint32_t left, uint32_t right);
  uint32_t new_node(Shape shape);
  // Appends `node`, a list of `count` expectations, to the error's list.
  void append(RecordedError& error, uint32_t node, uint32_t count);
  void append_lasting(RecordedError& error, std::span<const Expectation> expectations);
  // The merge rule for errors that lie at or above the floor.
  void merge_located(RecordedError& held, RecordedError&& next);
  void retain(uint32_t node) {
    if (node != 0) ++nodes_[node].refs;
  }
  void release(uint32_t node);
  // Appends the expectations of the list to `out`, in order.
  void flatten(uint32_t list, std::vector<Expectation>& out);
  // A list holding `expectations`, in order.
  uint32_t list_of(std::span<const Known> expectations);
  // The two lists one after the other, taking over the references to both.
  uint32_t concat(uint32_t left, uint32_t right);
  // A list of the first `count` expectations of `list`, fewer than it holds, sharing its parts.
  uint32_t take(uint32_t list, uint32_t count);
  uint32_t id_of(const Expectation& expectation);
  size_t ids() const { return kTokenKindCount + 1 + text_ids_.size(); }
  // Starts the walks that fill one set.
  void start_walk();
  // Adds the expectations of `list` to `seen` and appends those it adds to `out`, in order;
  // returns how many of those lie before position `from`. Parts read before in the walks since
  // `start_walk` are passed over, and a part lying wholly on one side of `from` whose distinct
  // expectations are known is read as those: what was seen before cannot be added again.
  size_t walk(uint32_t list, uint32_t from, IdSet& seen, std::vector<Known>& out, std::vector<Step>& stack);
  // Adds the part's expectations to `seen` and appends those it adds to `out`; returns how many.
  static size_t read(const Distinct& part, IdSet& seen, std::vector<Known>& out);
  // The list's expectations without repeats, in the order they first occur: all that the bound's
  // rule reads of a long list. Kept per list, since a position past the bound merges the same
  // lists (replayed results, the growing held list) again and again.
  const Distinct& distinct(uint32_t list);
  uint32_t new_kept();
  // Keeps the distinct expectations of `list`, made of the kept `left` and what the merge just
  // read of the list it joined: `added_`, and `seen_`.
  void keep_joined(uint32_t list, uint32_t left);
  LastingRecord& lasting_record(Node& node);
  // The merge past the bound: `held` gains the first `room` expectations of `next`, then those
  // of the rest that it does not hold yet.
  void merge_past_bound(RecordedError& held, RecordedError&& next, uint32_t room);
  void hold(RecordedError& error, uint32_t list, uint32_t size);

  const SpannedToken* floor_ = nullptr;
  std::vector<Node> nodes_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> pending_;  // the walk of release and flatten
  std::vector<Distinct> kept_;  // the first stands for none
  std::vector<uint32_t> free_kept_;
  std::unordered_map<TextKey, uint32_t, KeyHash> text_ids_;  // of labels and tokens with a text
  std::unordered_map<LastingKey, uint32_t, KeyHash> lasting_ids_;
  std::vector<LastingRecord> lasting_records_;  // the first stands for none
  uint32_t walks_ = 0;
  // Scratch of the merges past the bound, kept so that they allocate nothing once grown.
  std::vector<Step> merge_walk_;
  std::vector<Step> keep_walk_;
  IdSet seen_;
  std::vector<Known> added_;  // what the merge adds to the held list's distinct expectations
};

inline void RecordedError::drop() {
  if (store_ != nullptr) store_->release(list_);
  store_ = nullptr;
  list_ = 0;
  size_ = 0;
}

inline RecordedError& RecordedError::operator=(RecordedError&& other) noexcept {
  if (this == &other) return *this;
  drop();
  store_ = std::exchange(other.store_, nullptr);
  at_ = other.at_;
  list_ = std::exchange(other.list_, 0);
  size_ = std::exchange(other.size_, 0);
  return *this;
}

}  // namespace kolva_parser
