// The per-call store of the texts and spans that tokens refer to but neither the caller's source
// nor the caller's tokens own: included files, parents of spans, texts made by expansion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "kolva-syntax/src/arena.hpp"
#include "kolva-syntax/src/metadata.hpp"
#include "kolva-syntax/src/span_places.hpp"

namespace kolva_parser::preprocessor {

class PreprocessorCache {
 public:
  PreprocessorCache() = default;
  PreprocessorCache(const PreprocessorCache&) = delete;
  PreprocessorCache& operator=(const PreprocessorCache&) = delete;

  // A copy of `span` whose address stays valid until the cache is dropped.
  const kolva_syntax::Span* retain_span(const kolva_syntax::Span& span) { return arena_.make<kolva_syntax::Span>(span); }

  // The places of the call's token spans.
  kolva_syntax::SpanPlaces& places() { return places_; }
  kolva_syntax::TokenSpan token_span(const kolva_syntax::Span& span) { return places_.token_span(span); }

  // The kept expansion chain that leads from the chain `outer` of a macro use down to the body
  // token `base` (never null): null until it is set, and valid to set until the next chain is
  // asked for. Every expansion of the same body at a use of the same chain shares it, so a token's
  // span holds two pointers whatever the depth of its expansion.
  const kolva_syntax::Span*& shared_chain(const kolva_syntax::Span* outer, const kolva_syntax::Span* base);
  bool has_shared_chain(const kolva_syntax::Span* outer, const kolva_syntax::Span* base) const {
    return !chains_.empty() && chains_[chain_slot(outer, base)].base != nullptr;
  }

  // Keeps `text` for the call and returns a view of the kept characters.
  std::string_view retain_string(std::string text);
  std::string_view retain_string(std::string_view text);

 private:
  kolva_syntax::Arena arena_;
  kolva_syntax::SpanPlaces places_;
  // Large texts (file contents) keep their own allocation instead of being copied into the arena.
  std::deque<std::string> large_;
  struct Chain {
    const kolva_syntax::Span* outer;
    const kolva_syntax::Span* base;  // null where the slot is empty
    const kolva_syntax::Span* kept;
  };
  // The slot of the chain, or the empty one where it would go.
  size_t chain_slot(const kolva_syntax::Span* outer, const kolva_syntax::Span* base) const;
  void grow_chains();
  // Open addressing, a power of two of slots or none: a node for each chain cost more than the
  // finding.
  std::vector<Chain> chains_;
  size_t chain_count_ = 0;
};

}  // namespace kolva_parser::preprocessor
