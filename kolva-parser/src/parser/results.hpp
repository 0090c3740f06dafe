// What a parser returns: its value or the mode of its failure, the cursor a failure leaves, and
// the sets of token kinds a parser can begin with.
//
// A parser takes the ParserInput and returns Parsed<T>: its value, or the mode of its failure.
// The failure's error is left in the input's failure slot, where the caller reads it
// before running the next parser (a choice merges it, an optional part notes it, a sequence
// passes it on by returning at once). So results are a value and a byte, cheap to return and
// free to copy, and a failed alternative moves no expectation list.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>

#include "kolva-parser/src/error.hpp"
#include "kolva-parser/src/lexer/tokens.hpp"

namespace kolva_parser {

class ParserInput;

// Where the remaining tokens begin and how many remain; a checkpoint is a copy of it.
struct Cursor {
  const SpannedToken* next;
  size_t remaining;
};

// The mode of a failed step; its error is the input's failure slot.
struct Failure {
  ParseError::Mode mode;
};

// Bytes that fill what would be padding in a Parsed.
template <size_t N>
struct ParsedPadding {
  uint8_t bytes[N] = {};
};
template <>
struct ParsedPadding<0> {};

template <class T>
class [[nodiscard]] Parsed {
 public:
  Parsed(T value) : value_(value) {}
  Parsed(Failure failure) : state_(kFailed | static_cast<uint64_t>(failure.mode) << 8) {}

  explicit operator bool() const { return state_ == 0; }
  bool is_cut() const { return state_ == kCut; }
  const T& operator*() const { return value_; }
  const T* operator->() const { return &value_; }
  Failure failure() const { return Failure{static_cast<ParseError::Mode>(state_ >> 8)}; }

 private:
  // Whether it failed, and how, in one word beside the value: the caller tests the register it
  // comes back in, where flags of a byte each were stored to the stack to be tested there.
  static constexpr uint64_t kFailed = 1;
  static constexpr uint64_t kCut = kFailed | static_cast<uint64_t>(ParseError::Mode::Cut) << 8;
  static constexpr size_t kPadding = (sizeof(T) + alignof(uint64_t) - 1) / alignof(uint64_t) * alignof(uint64_t) - sizeof(T);

  T value_{};
  // Padding of its own, set: with unset padding the compiler copies a result field by field and
  // cannot hand it on as the very call that made it, so each production that only passes on a
  // result would keep its frame below that call, at every level of nesting.
  [[no_unique_address]] ParsedPadding<kPadding> padding_;
  uint64_t state_ = 0;  // 0 for a value; else kFailed and the mode above it
};

template <class T>
using Parser = Parsed<T> (*)(ParserInput&);

// A set of token kinds, with the end of input as a kind of its own after the last token kind.
class FirstSet {
 public:
  static constexpr size_t kEndOfInput = kTokenKindCount;
  static constexpr size_t kWords = (kTokenKindCount + 1 + 63) / 64;

  constexpr FirstSet() = default;
  constexpr FirstSet(std::initializer_list<TokenKind> kinds) {
    for (TokenKind kind : kinds) add(static_cast<size_t>(kind));
  }
  static FirstSet all() {
    FirstSet set;
    for (uint64_t& word : set.words_) word = ~uint64_t{0};
    return set;
  }
  // Every kind this set does not hold.
  FirstSet others() const {
    FirstSet set;
    for (size_t i = 0; i < std::size(words_); ++i) set.words_[i] = ~words_[i];
    return set;
  }
  constexpr void add(size_t kind) { words_[kind / 64] |= uint64_t{1} << (kind % 64); }
  // Adds every kind of `other`.
  void join(const FirstSet& other) {
    for (size_t i = 0; i < std::size(words_); ++i) words_[i] |= other.words_[i];
  }
  constexpr bool has(size_t kind) const { return (words_[kind / 64] >> (kind % 64)) & 1; }
  // The set of the kinds whose bits `words` hold, kind 0 the lowest bit of the first: the form
  // the tables learnt ahead write a set in.
  static constexpr FirstSet of_words(const uint64_t (&words)[kWords]) {
    FirstSet set;
    for (size_t i = 0; i < kWords; ++i) set.words_[i] = words[i];
    return set;
  }
  uint64_t word(size_t i) const { return words_[i]; }
  // Calls `visit` with each kind it holds, in order, at a cost of the kinds held. all() and
  // others() hold bits past the end of input too, which name no kind.
  template <class Visit>
  void for_each(Visit visit) const {
    for (size_t i = 0; i < std::size(words_); ++i) {
      for (uint64_t word = words_[i]; word != 0; word &= word - 1) {
        const size_t kind = i * 64 + static_cast<size_t>(std::countr_zero(word));
        if (kind > kEndOfInput) return;
        visit(kind);
      }
    }
  }
  bool operator==(const FirstSet&) const = default;

 private:
  uint64_t words_[kWords] = {};
};

}  // namespace kolva_parser

// One step of a sequence: binds `name` to the step's value, or returns its failure. The step
// may hold commas, as a choice's alternatives do.
#define KOLVA_TRY(name, ...)                                        \
  const auto name##_parsed_ = (__VA_ARGS__);                        \
  if (!name##_parsed_) return name##_parsed_.failure();             \
  [[maybe_unused]] const auto name = *name##_parsed_
