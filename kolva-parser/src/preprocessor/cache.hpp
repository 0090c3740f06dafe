// The per-call store of the texts and spans that tokens refer to but neither the caller's source
// nor the caller's tokens own: included files, parents of spans, texts made by expansion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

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
  // token `base`: null until it is set. Every expansion of the same body at a use of the same
  // chain shares it, so a token's span holds two pointers whatever the depth of its expansion.
  const kolva_syntax::Span*& shared_chain(const kolva_syntax::Span* outer, const kolva_syntax::Span* base) {
    return chains_[ChainKey{outer, base}];
  }
  bool has_shared_chain(const kolva_syntax::Span* outer, const kolva_syntax::Span* base) const {
    return chains_.contains(ChainKey{outer, base});
  }

  // Keeps `text` for the call and returns a view of the kept characters.
  std::string_view retain_string(std::string text);
  std::string_view retain_string(std::string_view text);

 private:
  kolva_syntax::Arena arena_;
  kolva_syntax::SpanPlaces places_;
  // Large texts (file contents) keep their own allocation instead of being copied into the arena.
  std::deque<std::string> large_;
  struct ChainKey {
    const kolva_syntax::Span* outer;
    const kolva_syntax::Span* base;
    bool operator==(const ChainKey&) const = default;
  };
  struct ChainHash {
    size_t operator()(const ChainKey& k) const {
      const auto a = reinterpret_cast<uintptr_t>(k.outer) * 0x9E3779B97F4A7C15ull;
      return static_cast<size_t>(a ^ (reinterpret_cast<uintptr_t>(k.base) * 0xBF58476D1CE4E5B9ull) ^ (a >> 29));
    }
  };
  std::unordered_map<ChainKey, const kolva_syntax::Span*, ChainHash> chains_;
};

}  // namespace kolva_parser::preprocessor
