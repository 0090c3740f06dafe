#include "kolva-syntax/src/span_places.hpp"

namespace kolva_syntax {

size_t SpanPlaces::KeyHash::operator()(const Key& k) const {
  auto mix = [](uint64_t h, const void* p) {
    h ^= reinterpret_cast<uintptr_t>(p) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xBF58476D1CE4E5B9ull;
  };
  uint64_t h = mix(k.size, k.file);
  h = mix(h, k.expanded_from);
  h = mix(h, k.included_from);
  return static_cast<size_t>(h ^ (h >> 31));
}

const SpanPlace* SpanPlaces::place(std::string_view file, const Span* expanded_from, const Span* included_from) {
  if (file.empty() && expanded_from == nullptr && included_from == nullptr && file.data() == nullptr) {
    return SpanPlace::none();
  }
  const Key key{file.data(), file.size(), expanded_from, included_from};
  if (last_ != nullptr && key == last_key_) return last_;
  const SpanPlace*& kept = places_[key];
  if (kept == nullptr) kept = arena_.make<SpanPlace>(file, expanded_from, included_from);
  last_key_ = key;
  last_ = kept;
  return kept;
}

}  // namespace kolva_syntax
