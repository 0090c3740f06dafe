// The per-call store of the texts and spans that tokens refer to but neither the caller's source
// nor the caller's tokens own: included files, parents of spans, texts made by expansion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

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

  // Keeps `text` for the call and returns a view of the kept characters.
  std::string_view retain_string(std::string text);
  std::string_view retain_string(std::string_view text);

 private:
  kolva_syntax::Arena arena_;
  kolva_syntax::SpanPlaces places_;
  // Large texts (file contents) keep their own allocation instead of being copied into the arena.
  std::deque<std::string> large_;
};

}  // namespace kolva_parser::preprocessor
