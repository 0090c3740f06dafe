// The owned form of a span for Python: the file name, the range and its parent chains, shared
// and immutable. Chains can be as long as the input makes them, so comparing and freeing them
// use explicit work lists rather than recursion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kolva-python/src/address_map.hpp"
#include "kolva-syntax/src/metadata.hpp"

namespace kolva_parser::preprocessor {
class PreprocessorCache;
}

namespace kolva_python {

// An immutable text that copies share: every token of a file names the same file, so a list of
// tokens holds its file name once. The count needs no atomics: only a thread that holds the
// interpreter lock, or one building records no other thread reaches (unlocked.hpp), counts.
// Assigning gives the holder a text of its own; nothing ever changes a shared block.
class SharedText {
 public:
  SharedText() = default;
  SharedText(std::string_view text);
  SharedText(const std::string& text) : SharedText(std::string_view(text)) {}
  SharedText(const char* text) : SharedText(std::string_view(text)) {}
  SharedText(const SharedText& other) noexcept : block_(other.block_) { retain(); }
  SharedText(SharedText&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
  SharedText& operator=(const SharedText& other) noexcept {
    SharedText copy(other);
    std::swap(block_, copy.block_);
    return *this;
  }
  SharedText& operator=(SharedText&& other) noexcept {
    std::swap(block_, other.block_);
    return *this;
  }
  ~SharedText() { release(); }

  void assign(std::string_view text) { *this = SharedText(text); }
  const char* data() const { return block_ != nullptr ? block_->text() : ""; }
  // The block keeps a NUL after the text.
  const char* c_str() const { return data(); }
  size_t size() const { return block_ != nullptr ? block_->size : 0; }
  bool empty() const { return size() == 0; }
  std::string_view view() const { return {data(), size()}; }
  operator std::string_view() const { return view(); }
  size_t find(char c) const { return view().find(c); }

  friend bool operator==(const SharedText& a, const SharedText& b) {
    return a.block_ == b.block_ || a.view() == b.view();
  }

 private:
  struct Block {
    size_t refs;
    size_t size;
    char* text() { return reinterpret_cast<char*>(this + 1); }
  };
  void retain() {
    if (block_ != nullptr) ++block_->refs;
  }
  // Inline: a result of millions of tokens releases one or two texts for each.
  void release() {
    if (block_ != nullptr && --block_->refs == 0) ::operator delete(block_);
    block_ = nullptr;
  }
  Block* block_ = nullptr;
};

struct BytesRecord {
  uint64_t start = 0;
  uint64_t end = 0;

  bool operator==(const BytesRecord&) const = default;
};

struct SpanRecord;

// A parent of a span: an immutable span record that every span of the same macro use or
// include shares, so a copy of a span copies two pointers and never its chains. Counted without
// atomics, as SharedText is.
class SharedSpan {
 public:
  SharedSpan() = default;
  explicit SharedSpan(SpanRecord span);
  SharedSpan(const SharedSpan& other) noexcept;
  SharedSpan(SharedSpan&& other) noexcept : box_(std::exchange(other.box_, nullptr)) {}
  SharedSpan& operator=(SharedSpan other) noexcept {
    std::swap(box_, other.box_);
    return *this;
  }
  // Most spans have no parents: only the chains' freeing is out of line.
  ~SharedSpan() {
    if (box_ != nullptr) release();
  }

  const SpanRecord* get() const;
  const SpanRecord& operator*() const { return *get(); }
  const SpanRecord* operator->() const { return get(); }
  explicit operator bool() const { return box_ != nullptr; }
  bool same(const SharedSpan& other) const { return box_ == other.box_; }

 private:
  struct Box;
  void release();
  Box* box_ = nullptr;
};

struct SpanRecord {
  SharedText file;
  BytesRecord bytes;
  SharedSpan expanded_from;
  SharedSpan included_from;

  bool operator==(const SpanRecord& other) const;

  // Span::from: the owned copy of a core span with both chains.
  static SpanRecord from(const kolva_syntax::Span& span);

  // Span::to_span_ref: a core copy of this span kept in the cache, after its parents (the whole
  // expansion chain, then the include chain). The copies borrow this record's file names, so the
  // record must outlive the cache's use.
  const kolva_syntax::Span* to_span_ref(kolva_parser::preprocessor::PreprocessorCache& cache) const;
  // The by-value form: only the parents are kept in the cache.
  kolva_syntax::Span to_span(kolva_parser::preprocessor::PreprocessorCache& cache) const;
};

// The parent records a conversion has kept in the cache already.
using KeptParents = std::unordered_map<const SpanRecord*, const kolva_syntax::Span*>;

// Converts the token spans of one call, each parent record once: tokens that share parent
// records share the converted parents, and so their place.
class CoreSpans {
 public:
  explicit CoreSpans(kolva_parser::preprocessor::PreprocessorCache& cache) : cache_(cache) {}
  // The record as a token's span; its file names and parents borrow from the record, which must
  // outlive the cache's use.
  kolva_syntax::TokenSpan token_span(const SpanRecord& record);

 private:
  kolva_parser::preprocessor::PreprocessorCache& cache_;
  KeptParents kept_;
};

// Equality of two parents: the same record, or records of equal content.
bool equal_parents(const SharedSpan& a, const SharedSpan& b);

struct SharedSpan::Box {
  union {
    size_t refs;
    Box* next_freed;  // once no count is left: the next box of the chain that release() frees
  };
  SpanRecord span;
};

inline SharedSpan::SharedSpan(const SharedSpan& other) noexcept : box_(other.box_) {
  if (box_ != nullptr) ++box_->refs;
}

inline const SpanRecord* SharedSpan::get() const { return box_ != nullptr ? &box_->span : nullptr; }

// Converts the spans of one result: spans of one file share its name, and spans of one macro use
// or include share their converted parents. The core spans it is given must outlive it.
class SpanConverter {
 public:
  SpanRecord convert(const kolva_syntax::Span& span);
  // The shared name of `name`'s text. The reference holds until the next call.
  const SharedText& file(std::string_view name);
  SharedSpan parent(const kolva_syntax::Span* span);

 private:
  const SharedSpan* converted(const kolva_syntax::Span* span);

  FileNames file_numbers_;
  std::vector<SharedText> files_;  // by number
  AddressMap parent_numbers_;
  std::vector<SharedSpan> parents_;              // by number; converted() hands out addresses
  std::vector<const kolva_syntax::Span*> work_;  // parent(): the spans still to convert
  // The parent asked for last, and its number: spans of one include follow each other.
  const kolva_syntax::Span* last_parent_ = nullptr;
  uint32_t last_number_ = 0;
};

// Span::text: the text the range covers in the named file, or the OSError text.
struct FileText {
  bool ok;
  std::string text;  // the text, or the error's message
};
FileText read_span_text(const SpanRecord& span);
// The whole text of the file named, which must be UTF-8, or the OSError text.
FileText read_whole_file(const std::string& name);

}  // namespace kolva_python
