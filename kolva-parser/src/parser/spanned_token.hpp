// The token stream every parser reads, and what a parser returns.
//
// A parser takes the ParserInput and returns Parsed<T>: its value, or the mode of its failure.
// The failure's VerboseError is left in the input's failure slot, where the caller reads it
// before running the next parser (a choice merges it, an optional part notes it, a sequence
// passes it on by returning at once). So results are a value and a byte, cheap to return and
// free to copy, and a failed alternative moves no expectation list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>

#include "kolva-parser/src/error.hpp"
#include "kolva-parser/src/lexer/tokens.hpp"
#include "kolva-syntax/src/arena.hpp"
#include "kolva-syntax/src/metadata.hpp"

namespace kolva_parser {

// Where the remaining tokens begin and how many remain; a checkpoint is a copy of it.
struct Cursor {
  const SpannedToken* next;
  size_t remaining;
};

// The mode of a failed step; its error is the input's failure slot.
struct Failure {
  ParseError::Mode mode;
};

template <class T>
class [[nodiscard]] Parsed {
 public:
  Parsed(T value) : value_(value) {}
  Parsed(Failure failure) : mode_(failure.mode), failed_(true) {}

  explicit operator bool() const { return !failed_; }
  bool is_cut() const { return failed_ && mode_ == ParseError::Mode::Cut; }
  const T& operator*() const { return value_; }
  const T* operator->() const { return &value_; }
  Failure failure() const { return Failure{mode_}; }

 private:
  T value_{};
  ParseError::Mode mode_ = ParseError::Mode::Backtrack;
  bool failed_ = false;
};

template <class T>
using Parser = Parsed<T> (*)(ParserInput&);

// What one run of a remembered parser did: its outcome, where it left the cursor, and the
// failures it left in the slot and noted. Replaying these is indistinguishable from a re-run.
struct MemoEntry {
  uint64_t value;  // the bits of a trivially copyable value of at most eight bytes
  Failure failure;
  bool failed;
  Cursor end;
  std::optional<VerboseError> error;
  std::optional<VerboseError> noted;
};

// The remembered runs of one parse, by parser, position and parameter.
class MemoTable {
 public:
  MemoEntry* find(uint64_t key);
  MemoEntry& insert(uint64_t key, MemoEntry entry);
  // Forgets every run: a later call at any position parses again.
  void clear() { entries_.clear(); }

 private:
  std::unordered_map<uint64_t, MemoEntry> entries_;
};

// Recursive productions nest at most this deep, so that no input can exhaust the C stack: one
// level costs up to about 2 KB of frames in a release build and 8 KB under AddressSanitizer,
// and 500 levels leave half of an 8 MB stack to the caller.
inline constexpr size_t kMaxNesting = 500;

class ParserInput {
 public:
  ParserInput(std::span<const SpannedToken> tokens, kolva_syntax::Arena& arena);
  ParserInput(const ParserInput&) = delete;
  ParserInput& operator=(const ParserInput&) = delete;

  kolva_syntax::Arena& arena;

  // The token at the cursor, or null at end of input.
  const SpannedToken* current() const { return cursor_.remaining != 0 ? cursor_.next : nullptr; }
  void advance() {
    ++cursor_.next;
    --cursor_.remaining;
  }
  size_t remaining() const { return cursor_.remaining; }
  Cursor checkpoint() const { return cursor_; }
  void reset(Cursor checkpoint) { cursor_ = checkpoint; }

  // Fails at the cursor: the failure slot becomes the error there, with nothing expected.
  Failure fail(ParseError::Mode mode = ParseError::Mode::Backtrack);
  VerboseError& failure() { return failure_; }
  const VerboseError& failure() const { return failure_; }
  ParseError take_failure(Failure failure);

  // The furthest failure of an optional or repeated part given up so far. It only ever grows
  // by the merge rule; a memo can swap it out around a call and merge it back afterwards.
  const std::optional<VerboseError>& noted_error() const { return noted_; }
  std::optional<VerboseError> take_noted_error();
  void note(VerboseError&& error);
  // Notes the error in the failure slot.
  void note_failure();

  // Fills `error` with the token at the cursor and its span, or the end-of-input location.
  void locate(VerboseError& error) const;

  // The index of the token at the cursor in the whole list.
  size_t position() const { return static_cast<size_t>(cursor_.next - first_); }
  MemoTable& memo() { return memo_; }

 private:
  friend class NestingGuard;

  const SpannedToken* first_;
  MemoTable memo_;
  Cursor cursor_;
  kolva_syntax::Span end_of_input_;
  VerboseError failure_;
  std::optional<VerboseError> noted_;
  size_t nesting_ = 0;
};

// Held by every recursive production for the length of its call; past kMaxNesting the
// production fails with a Cut, so the parse ends cleanly instead of trying alternatives at
// every level above.
class NestingGuard {
 public:
  explicit NestingGuard(ParserInput& in) : in_(in) { ++in_.nesting_; }
  ~NestingGuard() { --in_.nesting_; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

  bool too_deep() const { return in_.nesting_ > kMaxNesting; }
  Failure fail() const;

 private:
  ParserInput& in_;
};

// A Token used as a parser: the token at the cursor when it equals the pattern (kind, and text
// for the kinds that carry text); otherwise a Backtrack at the cursor with nothing expected.
Parsed<const SpannedToken*> next_token(ParserInput& in, const Token& pattern);

}  // namespace kolva_parser

// One step of a sequence: binds `name` to the step's value, or returns its failure.
#define KOLVA_TRY(name, step)                                       \
  const auto name##_parsed_ = (step);                               \
  if (!name##_parsed_) return name##_parsed_.failure();             \
  [[maybe_unused]] const auto name = *name##_parsed_
