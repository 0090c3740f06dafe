// Lists in one word: the count beside the address up to its limit and before the items past it,
// read back alike through the list's own type and through the untyped view the traversal takes,
// and an address the word cannot hold refused.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <numeric>
#include <vector>

#include "kolva-syntax/src/arena.hpp"

namespace kolva_syntax {
namespace {

static_assert(sizeof(List<uint32_t>) == sizeof(uint64_t));

uint64_t word_of(const List<uint32_t>& list) {
  uint64_t word;
  std::memcpy(&word, &list, sizeof(word));
  return word;
}

class ListOfCount : public testing::TestWithParam<size_t> {};

TEST_P(ListOfCount, ReadsBackItsItemsThroughEitherView) {
  std::vector<uint32_t> items(GetParam());
  std::iota(items.begin(), items.end(), 7u);
  Arena arena;
  const List<uint32_t> list = arena.list(items);
  ASSERT_EQ(list.size(), items.size());
  EXPECT_FALSE(list.empty());
  EXPECT_EQ(std::vector<uint32_t>(list.begin(), list.end()), items);
  EXPECT_EQ(list[items.size() - 1], items.back());
  List<std::byte> untyped;
  std::memcpy(static_cast<void*>(&untyped), &list, sizeof(list));
  EXPECT_EQ(untyped.size(), items.size());
  EXPECT_EQ(static_cast<const void*>(untyped.begin()), static_cast<const void*>(list.begin()));
}

INSTANTIATE_TEST_SUITE_P(List, ListOfCount,
                         testing::Values(size_t{1}, List<uint32_t>::kLongCount - 1, List<uint32_t>::kLongCount,
                                         List<uint32_t>::kLongCount + 1, size_t{100000}));

TEST(List, EmptyIsTheZeroWord) {
  Arena arena;
  const std::vector<uint32_t> none;
  for (const List<uint32_t>& list : {List<uint32_t>{}, arena.list(none), List<uint32_t>{nullptr, 0}}) {
    EXPECT_EQ(word_of(list), 0u);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(list.begin(), list.end());
  }
}

TEST(List, ItemsBeyondFortyEightBitsFailAsOutOfMemory) {
  const auto* beyond = reinterpret_cast<const uint32_t*>(uintptr_t{1} << kPayloadBits);
  EXPECT_THROW((List<uint32_t>{beyond, 1}), std::bad_alloc);
}

}  // namespace
}  // namespace kolva_syntax
