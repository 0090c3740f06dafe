// The items of units' bodies a fast pass read, kept so that the recording pass after it, which
// looks for the error where the fast pass failed, need not read again the items that lie wholly
// before that error. An item's reading records its failures within the item and the one after
// it, as a description's does within the next description: so an item followed by another that
// ends below the recording pass's error floor records nothing that the parse's error can hold.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kolva_parser {

class UnitItems {
 public:
  // The item `parser` read from token `start` to token `end`, `depth` levels deep in the nesting.
  void read(uintptr_t parser, size_t depth, size_t start, size_t end) { items_.push_back({parser, depth, start, end}); }
  // A body's items end before token `position`.
  void stopped(size_t position) { furthest_stop_ = std::max(furthest_stop_, position); }
  // The furthest token a body's items ended before: where the error likely lies, or further on.
  size_t furthest_stop() const { return furthest_stop_; }
  // A description begins: a recording pass starts at the one before it at the earliest, and reads
  // no item of those before that again.
  void start_description();
  // Adds what another reading of the same text logged.
  void add(UnitItems&& other);

  // Readies the log for a recording pass whose error floor lies at token `floor`.
  void settle(size_t floor);
  // Where a recording pass that is to read the item of `parser` at token `start`, `depth` levels
  // deep, goes on: past it, and past those after it, as long as each is followed by an item that
  // ends below the floor; else at `start`.
  size_t resume(uintptr_t parser, size_t depth, size_t start) const;

 private:
  struct Item {
    uintptr_t parser;
    size_t depth;
    size_t start;
    size_t end;
  };
  // The order of look-ups: by parser, depth and start.
  static bool precedes(const Item& a, const Item& b);
  // The item of `parser` at `start`, `depth` levels deep, or null.
  const Item* find(uintptr_t parser, size_t depth, size_t start) const;

  std::vector<Item> items_;
  size_t last_description_ = 0;  // its first item in `items_`
  size_t furthest_stop_ = 0;
  size_t floor_ = 0;
};

}  // namespace kolva_parser
