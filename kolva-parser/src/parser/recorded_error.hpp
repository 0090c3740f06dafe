// Errors as the recording pass keeps them. A failure is made and dropped at almost every token
// the plain algorithm tries, and merged at every choice: so an error is a handle of a few words
// (the token it lies at and a list in the call's expectation store), copying it shares the list,
// and joining two lists is one node, never a copy. The lists become a VerboseError once, when the
// parse ends.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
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
  RecordedError(RecordedError&& other) noexcept;
  RecordedError& operator=(const RecordedError& other);
  RecordedError& operator=(RecordedError&& other) noexcept;
  ~RecordedError() { drop(); }

  // The token it lies at, or null at end of input.
  const SpannedToken* at() const { return at_; }
  size_t expected_count() const { return size_; }

 private:
  friend class ExpectationStore;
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

  // Makes `error` the failure at `at` (null at end of input) with nothing expected.
  void locate(RecordedError& error, const SpannedToken* at);
  // Appends one expectation to the end of the error's list.
  void expect(RecordedError& error, const Expectation& expectation);
  // Appends expectations that outlive the parse, as one node.
  void expect_all(RecordedError& error, std::span<const Expectation> expectations);
  // The merge rule: makes `held` the merge of `held` and `next`, using up `next`.
  void merge(RecordedError& held, RecordedError&& next);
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
  };
  enum class Shape : uint8_t { Leaf, Lasting, Join };
  struct Node {
    union {
      Leaf leaf;
      const Expectation* lasting;  // `count` expectations that outlive the parse
      Join join;
    };
    uint32_t count;  // the expectations of the list
    uint32_t refs;
    Shape shape;
    bool kept;  // its distinct expectations are in `distinct_`
  };

  static Expectation expectation_of(const Leaf& leaf);
  uint32_t leaf(const Expectation& expectation);
  uint32_t join(uint32_t left, uint32_t right);
  uint32_t new_node(Shape shape);
  // Appends `node`, a list of `count` expectations, to the error's list.
  void append(RecordedError& error, uint32_t node, uint32_t count);
  void retain(uint32_t node) {
    if (node != 0) ++nodes_[node].refs;
  }
  void release(uint32_t node);
  // Appends the expectations of the list to `out`, in order.
  void flatten(uint32_t list, std::vector<Expectation>& out);
  // A list holding `expectations`, in order.
  uint32_t list_of(const std::vector<Expectation>& expectations);
  // The list's expectations without repeats, in the order they first occur: all that the bound's
  // rule reads of a long list. Kept per list, since a position past the bound merges the same
  // lists (replayed results, the growing held list) again and again.
  const std::vector<Expectation>& distinct(uint32_t list);
  // The merge past the bound, where `held` is full: it gains what `next` holds that it does not.
  void merge_into_full(RecordedError& held, RecordedError&& next);
  void hold(RecordedError& error, uint32_t list, uint32_t size);

  std::vector<Node> nodes_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> pending_;  // the walk of release and flatten
  std::unordered_map<uint32_t, std::vector<Expectation>> distinct_;
};

}  // namespace kolva_parser
