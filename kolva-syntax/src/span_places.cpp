/*
 * Finds or makes the kept place for a file address, parents and base, so that a token stores two
 * 32-bit offsets and a pointer. token_span chooses the base and calls place, which tries its last
 * result and then probes a table that grow enlarges. The arena owns the places, so growing moves
 * only pointers and every returned place stays where it was.
 */
#include "kolva-syntax/src/span_places.hpp"

#include <algorithm>
#include <utility>

#include "kolva-syntax/src/golden.hpp"

namespace kolva_syntax {

size_t SpanPlaces::hash(const Key& k) {
  auto mix = [](uint64_t h, uint64_t v) {
    h ^= v + kGoldenMix + (h << 6) + (h >> 2);
    return h * 0xBF58476D1CE4E5B9ull;
  };
  auto address = [](const void* p) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)); };
  uint64_t h = mix(k.size, address(k.file));
  h = mix(h, address(k.expanded_from));
  h = mix(h, address(k.included_from));
  // The shift keeps a base with equal start and end, as a window has, from cancelling to zero.
  h = mix(h, k.base_start ^ (k.base_end << 1));
  return static_cast<size_t>(h ^ (h >> 31));
}

const SpanPlace* SpanPlaces::place(std::string_view file, const Span* expanded_from, const Span* included_from,
                                   ByteRange base) {
  // An empty name with a non-null address still gets a kept place, so that its address reads back.
  if (file.empty() && expanded_from == nullptr && included_from == nullptr && file.data() == nullptr &&
      base.start == 0 && base.end == 0) {
    return SpanPlace::none();
  }
  const Key key{file.data(), file.size(), expanded_from, included_from, base.start, base.end};
  if (last_ != nullptr && key == last_key_) return last_;
  // At most half full, so that probes stay short.
  if (2 * (in_slots_ + 1) > slots_.size()) grow();
  const size_t mask = slots_.size() - 1;
  size_t at = hash(key) & mask;
  while (slots_[at] != nullptr && key_of(*slots_[at]) != key) at = (at + 1) & mask;
  if (slots_[at] == nullptr) {
    slots_[at] = arena_.make<SpanPlace>(file, expanded_from, included_from, base);
    ++in_slots_;
    ++count_;
  }
  last_key_ = key;
  last_ = slots_[at];
  return last_;
}

SpanPlaces::Key SpanPlaces::key_of(const SpanPlace& place) {
  return Key{place.file.data(), place.file.size(), place.expanded_from, place.included_from, place.base.start,
             place.base.end};
}

void SpanPlaces::grow() {
  std::vector<const SpanPlace*> slots(std::max<size_t>(64, 2 * slots_.size()), nullptr);
  const size_t mask = slots.size() - 1;
  for (const SpanPlace* place : slots_) {
    if (place == nullptr) continue;
    // Kept keys are distinct, so the first free slot will do without comparing.
    size_t at = hash(key_of(*place)) & mask;
    while (slots[at] != nullptr) at = (at + 1) & mask;
    slots[at] = place;
  }
  slots_ = std::move(slots);
}

TokenSpan SpanPlaces::token_span(const SpanPlace& at, ByteRange bytes) {
  ByteRange base{};
  if (bytes.start > TokenSpan::kMaxOffset || bytes.end > TokenSpan::kMaxOffset) {
    // Past 4 GiB the offsets count from the start of a 2 GiB window, which the tokens of the
    // window share; a range too long for that keeps a place of its own that holds it whole.
    const size_t window = bytes.start & ~size_t{0x7FFFFFFF};
    // For bytes 4294967290 to 4294967300 the window starts at 2147483648, giving offsets
    // 2147483642 and 2147483652; for 0 to 5 GiB the base is the range itself and both offsets are
    // 0.
    base = bytes.end - window <= TokenSpan::kMaxOffset ? ByteRange{window, window} : bytes;
  }
  return TokenSpan{place(at.file, at.expanded_from, at.included_from, base),
                   static_cast<uint32_t>(bytes.start - base.start), static_cast<uint32_t>(bytes.end - base.end)};
}

void SpanPlaces::adopt(SpanPlaces&& other) {
  arena_.adopt(std::move(other.arena_));
  other.slots_.clear();
  other.in_slots_ = 0;
  other.count_ = 0;
  // It points into the arena just given away, so place must not return it from `other` again.
  other.last_ = nullptr;
}

}  // namespace kolva_syntax
