// The store of one call's token-span places: every distinct file and parents kept once (those
// made new for expansion chains are distinct by making), so that a token's span is a range and a
// pointer. It also keeps the views of the tokens' texts too long
// to lie in a token (kolva-parser/src/lexer/tokens.hpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "kolva-syntax/src/arena.hpp"
#include "kolva-syntax/src/metadata.hpp"

namespace kolva_syntax {

class SpanPlaces {
 public:
  SpanPlaces() = default;
  SpanPlaces(const SpanPlaces&) = delete;
  SpanPlaces& operator=(const SpanPlaces&) = delete;
  SpanPlaces(SpanPlaces&&) noexcept = default;

  // The kept place of `file` with these parents, valid until the store is dropped. Places are
  // told apart by the file's characters' address, not by their contents: a span read back from
  // its place names the very view it was made from.
  const SpanPlace* place(std::string_view file, const Span* expanded_from, const Span* included_from,
                         ByteRange base = {});
  const SpanPlace* place(const SpanPlace& place) {
    return this->place(place.file, place.expanded_from, place.included_from, place.base);
  }
  // A place kept without a look-up, for a caller whose parents no kept place has: those of an
  // expansion chain made for it. A span reads the same from it as from a place found.
  const SpanPlace* new_place(std::string_view file, const Span* expanded_from, const Span* included_from,
                             ByteRange base = {}) {
    ++count_;
    return arena_.make<SpanPlace>(file, expanded_from, included_from, base);
  }
  // How many places are kept.
  size_t size() const { return count_; }
  // `bytes` at the file and parents of `at`, as a token's span over a kept place.
  TokenSpan token_span(const SpanPlace& at, ByteRange bytes);
  TokenSpan token_span(const Span& span) {
    return token_span(SpanPlace{span.file, span.expanded_from, span.included_from}, span.bytes);
  }

  // A kept copy of the view `text`, valid until the store is dropped; the characters are not
  // copied.
  const std::string_view* keep_text(std::string_view text) { return arena_.make<std::string_view>(text); }

  // Takes over all that `other` keeps, so that it lives as long as this store, and leaves it
  // empty. For a store filled on another thread: each is only ever used by one at a time.
  void adopt(SpanPlaces&& other);

 private:
  struct Key {
    const char* file;
    size_t size;
    const Span* expanded_from;
    const Span* included_from;
    size_t base_start;
    size_t base_end;
    bool operator==(const Key&) const = default;
  };
  static size_t hash(const Key& k);
  static Key key_of(const SpanPlace& place);
  void grow();

  Arena arena_;
  // Open addressing over the kept places found by their keys, which they hold: a node each cost
  // more than the finding.
  std::vector<const SpanPlace*> slots_;  // a power of two of them, or none; null where empty
  size_t in_slots_ = 0;
  size_t count_ = 0;  // those in the slots and those made new
  // Tokens come in runs of one place: the last one found is tried first.
  Key last_key_{};
  const SpanPlace* last_ = nullptr;
};

}  // namespace kolva_syntax
