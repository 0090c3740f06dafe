/*
 * Keeps a log of read items in two phases: reading appends to it, then `settle` sorts it so that
 * `find` can search by halves. `resume` must therefore come after `settle`.
 */
#include "kolva-parser/src/parser/unit_items.hpp"

#include <cstddef>
#include <tuple>

namespace kolva_parser {

void UnitItems::start_description() {
  // With five items and `last_description_` at 3, the first three go and the last two stay as the
  // previous description's.
  items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(last_description_));
  last_description_ = items_.size();
}

void UnitItems::add(UnitItems&& other) {
  items_.insert(items_.end(), other.items_.begin(), other.items_.end());
  furthest_stop_ = std::max(furthest_stop_, other.furthest_stop_);
}

bool UnitItems::precedes(const Item& a, const Item& b) {
  return std::tie(a.parser, a.depth, a.start) < std::tie(b.parser, b.depth, b.start);
}

void UnitItems::settle(size_t floor) {
  floor_ = floor;
  std::sort(items_.begin(), items_.end(), precedes);
}

const UnitItems::Item* UnitItems::find(uintptr_t parser, size_t depth, size_t start) const {
  const auto at = std::lower_bound(items_.begin(), items_.end(), Item{parser, depth, start, 0}, precedes);
  if (at == items_.end() || at->parser != parser || at->depth != depth || at->start != start) return nullptr;
  return &*at;
}

size_t UnitItems::resume(uintptr_t parser, size_t depth, size_t start) const {
  size_t next = start;
  for (const Item* item = find(parser, depth, next); item != nullptr;) {
    const Item* after = find(parser, depth, item->end);
    // With items 10 to 20, 20 to 30 and 30 to 40 and a floor of 35, a start of 10 gives 20.
    if (after == nullptr || after->end >= floor_) break;
    next = item->end;
    item = after;
  }
  return next;
}

}  // namespace kolva_parser
