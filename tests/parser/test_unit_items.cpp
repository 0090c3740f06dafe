// Which of a unit's items the recording pass takes as the fast pass read them: each one that is
// followed by an item ending below the error floor, for the same parser at the same depth.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "kolva-parser/src/parser/unit_items.hpp"

namespace kolva_parser {
namespace {

// Items of one parser at depth 1 from token 10 on: 10..20, 20..30, 30..40, 40..50; another
// parser's item at 50..60, and the same parser's, one level deeper, at 60..70.
UnitItems logged() {
  UnitItems items;
  for (size_t start : {40, 10, 30, 20}) items.read(1, 1, start, start + 10);
  items.read(2, 1, 50, 60);
  items.read(1, 2, 60, 70);
  items.stopped(50);
  items.stopped(45);
  return items;
}

struct Case {
  const char* name;
  uintptr_t parser;
  size_t depth;
  size_t start;
  size_t floor;
  size_t resumes_at;
};

TEST(UnitItems, TakesTheItemsFollowedByOneBelowTheFloor) {
  const Case cases[] = {
      {"all but the last, the floor past them", 1, 1, 10, 100, 40},
      {"the floor within the last item", 1, 1, 10, 45, 30},
      {"an item that ends at the floor", 1, 1, 10, 40, 20},
      {"the floor within the second", 1, 1, 10, 25, 10},
      {"from a later item", 1, 1, 20, 100, 40},
      {"from no item's start", 1, 1, 15, 100, 15},
      {"the same tokens read by another parser", 2, 1, 10, 100, 10},
      {"the same parser deeper", 1, 2, 10, 100, 10},
  };
  for (const Case& c : cases) {
    UnitItems items = logged();
    items.settle(c.floor);
    EXPECT_EQ(items.resume(c.parser, c.depth, c.start), c.resumes_at) << c.name;
  }
}

// Only the items of the last two descriptions stay: a recording pass starts at the one before the
// description that fails.
TEST(UnitItems, KeepsTheLastTwoDescriptions) {
  UnitItems items;
  for (size_t description = 0; description < 3; ++description) {
    items.start_description();
    for (size_t start : {0, 10}) items.read(1, 1, description * 100 + start, description * 100 + start + 10);
  }
  items.settle(1000);
  EXPECT_EQ(items.resume(1, 1, 0), 0u);
  EXPECT_EQ(items.resume(1, 1, 100), 110u);
  EXPECT_EQ(items.resume(1, 1, 200), 210u);
}

TEST(UnitItems, AddsTheLogsOfStretches) {
  UnitItems first = logged();
  UnitItems second;
  second.read(1, 1, 50, 80);
  second.stopped(80);
  first.add(std::move(second));
  first.settle(100);
  EXPECT_EQ(first.furthest_stop(), 80u);
  EXPECT_EQ(first.resume(1, 1, 10), 50u);
}

}  // namespace
}  // namespace kolva_parser
