// The numbering of file names and addresses that the span conversions share: names of one text
// share a number wherever their characters lie, and a shorter view at a name's address is a name
// of its own.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "kolva-python/src/address_map.hpp"

namespace kolva_python {
namespace {

TEST(FileNames, NumbersNamesByTextInTheOrderMet) {
  const std::string a = "/src/a.sv";
  const std::string a_again = a;  // the same text at another address
  const std::string b = "/src/b.sv";
  const std::string_view a_prefix(a.data(), 4);  // "/src", at a's address
  struct Step {
    std::string_view name;
    uint32_t number;
    bool made;
  };
  const std::vector<Step> steps = {
      {a, 0, true},         {a, 0, false},        {b, 1, true},      {a_again, 0, false}, {a_prefix, 2, true},
      {a, 0, false},        {a_prefix, 2, false}, {b, 1, false},     {"", 3, true},       {std::string_view(), 3, false},
      {"/src", 2, false},
  };
  FileNames names;
  for (size_t i = 0; i < steps.size(); ++i) {
    bool made;
    EXPECT_EQ(names.number(steps[i].name, made), steps[i].number) << "step " << i;
    EXPECT_EQ(made, steps[i].made) << "step " << i;
  }
}

TEST(AddressMap, KeepsEveryNumberAsItGrows) {
  std::vector<int> cells(10000);
  AddressMap map;
  for (uint32_t i = 0; i < cells.size(); ++i) {
    bool made;
    EXPECT_EQ(map.emplace(&cells[i], i, made), i);
    EXPECT_TRUE(made);
  }
  for (uint32_t i = 0; i < cells.size(); ++i) {
    bool made;
    ASSERT_NE(map.find(&cells[i]), nullptr);
    EXPECT_EQ(*map.find(&cells[i]), i);
    EXPECT_EQ(map.emplace(&cells[i], 0, made), i);
    EXPECT_FALSE(made);
  }
  const int outside = 0;
  EXPECT_EQ(map.find(&outside), nullptr);
  EXPECT_EQ(AddressMap().find(&outside), nullptr);
}

}  // namespace
}  // namespace kolva_python
