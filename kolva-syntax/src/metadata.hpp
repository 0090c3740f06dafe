// Source locations: the span of every token and node, its ordering and widening, and the
// tree's leaves for tokens: the Metadata of a keyword or punctuation token and the Lexeme of a
// token taken whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kolva_syntax {

struct ByteRange {
  size_t start = 0;
  size_t end = 0;
};

// A small value: the file name and the parents are owned by the call that made the span.
struct Span {
  std::string_view file;
  ByteRange bytes;
  const Span* expanded_from = nullptr;
  const Span* included_from = nullptr;

  bool empty_file() const { return file.empty(); }

  static std::vector<size_t> include_indeces(const Span& span);
  static std::vector<std::vector<size_t>> indeces_to_compare(const Span& span);
};

enum class SpanOrder { Before, After, Same };

SpanOrder compare(const Span& a, const Span& b);
Span merge(const Span& acc, const Span& next);

// What the spans of many tokens share: the file, the parents, and what their offsets count from.
// Kept by whoever keeps the tokens (a call's SpanPlaces store, or a caller's own place for a
// lexer it runs).
struct SpanPlace {
  std::string_view file;
  const Span* expanded_from = nullptr;
  const Span* included_from = nullptr;
  // Added to a token span's start and end offsets: zero but for the spans that 32 bits cannot
  // reach (SpanPlaces::token_span).
  ByteRange base;

  // The place of spans that name no file.
  static const SpanPlace* none() {
    static constexpr SpanPlace kNone{};
    return &kNone;
  }
};

// A token's span, in a third of the bytes of a Span: two offsets and the place its file, parents
// and base are kept. Reads as the Span it stands for.
struct TokenSpan {
  static constexpr size_t kMaxOffset = UINT32_MAX;

  const SpanPlace* place = SpanPlace::none();
  uint32_t start = 0;
  uint32_t end = 0;

  ByteRange bytes() const { return ByteRange{place->base.start + start, place->base.end + end}; }
  std::string_view file() const { return place->file; }
  const Span* expanded_from() const { return place->expanded_from; }
  const Span* included_from() const { return place->included_from; }
  Span get() const { return Span{place->file, bytes(), place->expanded_from, place->included_from}; }
  operator Span() const { return get(); }
};

// A pointer to either kind of span: a token's, in the token list, or a Span (of the tree's arena,
// for the parts of a token the parser splits). Null marks absence.
class SpanRef {
 public:
  SpanRef() = default;
  SpanRef(std::nullptr_t) : bits_(0) {}
  SpanRef(const TokenSpan* span) : bits_(reinterpret_cast<uintptr_t>(span)) {}
  SpanRef(const Span* span) : bits_(span == nullptr ? 0 : reinterpret_cast<uintptr_t>(span) | kFullSpan) {}

  Span operator*() const {
    if (bits_ & kFullSpan) return *reinterpret_cast<const Span*>(bits_ & ~kFullSpan);
    return reinterpret_cast<const TokenSpan*>(bits_)->get();
  }
  bool operator==(const SpanRef&) const = default;
  // The token's span this points at in the token list, or null for a Span of its own.
  const TokenSpan* token_span() const {
    return bits_ & kFullSpan ? nullptr : reinterpret_cast<const TokenSpan*>(bits_);
  }

 private:
  // Both kinds are aligned to 8 bytes, so the lowest bit tells them apart.
  static constexpr uintptr_t kFullSpan = 1;
  static_assert(alignof(Span) > 1 && alignof(TokenSpan) > 1);
  // Left unset by default, as a raw pointer is, so that records holding it stay trivial.
  uintptr_t bits_;
};

// The tree's leaf for one consumed keyword or punctuation token. It points at the token's span,
// which lives in the token list for as long as the tree does.
struct Metadata {
  SpanRef span;

  Span get() const { return *span; }
};

// The tree's leaf for one token taken whole, whose text is the leaf's own: a name, a number, a
// string. It refers to the token in the token list by the span the token holds, the pointer a
// Metadata of that token would hold, so that it reads as that Metadata, and the text reads from
// the token through it (kolva-parser/src/lexer/tokens.hpp). Never a part of a token: a part has
// a Span of its own and is a Metadata.
struct Lexeme {
  const TokenSpan* span;

  Metadata metadata() const { return Metadata{span}; }
  Span get() const { return span->get(); }
};

}  // namespace kolva_syntax
