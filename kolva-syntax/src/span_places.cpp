#include "kolva-syntax/src/span_places.hpp"

#include <utility>

namespace kolva_syntax {

size_t SpanPlaces::KeyHash::operator()(const Key& k) const {
  auto mix = [](uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xBF58476D1CE4E5B9ull;
  };
  auto address = [](const void* p) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)); };
  uint64_t h = mix(k.size, address(k.file));
  h = mix(h, address(k.expanded_from));
  h = mix(h, address(k.included_from));
  h = mix(h, k.base_start ^ (k.base_end << 1));
  return static_cast<size_t>(h ^ (h >> 31));
}

const SpanPlace* SpanPlaces::place(std::string_view file, const Span* expanded_from, const Span* included_from,
                                   ByteRange base) {
  if (file.empty() && expanded_from == nullptr && included_from == nullptr && file.data() == nullptr &&
      base.start == 0 && base.end == 0) {
    return SpanPlace::none();
  }
  const Key key{file.data(), file.size(), expanded_from, included_from, base.start, base.end};
  if (last_ != nullptr && key == last_key_) return last_;
  const SpanPlace*& kept = places_[key];
  if (kept == nullptr) kept = arena_.make<SpanPlace>(file, expanded_from, included_from, base);
  last_key_ = key;
  last_ = kept;
  return kept;
}

TokenSpan SpanPlaces::token_span(const SpanPlace& at, ByteRange bytes) {
  ByteRange base{};
  if (bytes.start > TokenSpan::kMaxOffset || bytes.end > TokenSpan::kMaxOffset) {
    // Past 4 GiB the offsets count from the start of a 2 GiB window, which the tokens of the
    // window share; a range too long for that keeps a place of its own that holds it whole.
    const size_t window = bytes.start & ~size_t{0x7FFFFFFF};
    base = bytes.end - window <= TokenSpan::kMaxOffset ? ByteRange{window, window} : bytes;
  }
  return TokenSpan{place(at.file, at.expanded_from, at.included_from, base),
                   static_cast<uint32_t>(bytes.start - base.start), static_cast<uint32_t>(bytes.end - base.end)};
}

void SpanPlaces::adopt(SpanPlaces&& other) {
  arena_.adopt(std::move(other.arena_));
  other.places_.clear();
  other.last_ = nullptr;
}

}  // namespace kolva_syntax
