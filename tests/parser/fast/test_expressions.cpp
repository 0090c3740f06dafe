// The fast pass marks the position of a lone operand read alike at any depth in place of
// remembering its run: a later call there that is nested too deeply to read it again reads it all
// the same, as the plain pass replays the run. Over operands read again deeper than they were read
// first, at small nesting limits and with each of their tokens dropped in turn, the fast parse must
// give what the plain one gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "kolva-parser/src/parser/fast.hpp"
#include "kolva-syntax/src/arena.hpp"
#include "tests/parser/fast/fast_against_plain.hpp"
#include "tests/parser/token_list.hpp"

namespace kolva_parser {
namespace {

// Lone operands marked or remembered, and operands that are neither.
constexpr const char* kOperands[] = {
    "y", "y.z", "8'h1", "1.5", "'0", "\"s\"", "y[1]", "y[i:0]", "y + 1", "-y", "y ? 1 : 2", "(y)",
};

// Each context as the text before the operand and after it. A randsequence's code block is read
// first as a production, where its statements nest less deeply than where the block is read again;
// the operand stands where it is read as an expression, as an index, at an operator's power, and
// as a part-select's constant bound.
constexpr testing::Place kPlaces[] = {
    {"module m; initial randsequence () m : { x = ", "; } ; endsequence endmodule"},
    {"module m; initial randsequence () m : { x = a[", "]; } ; endsequence endmodule"},
    {"module m; initial randsequence () m : { x = w * ", "; } ; endsequence endmodule"},
    {"module m; initial randsequence () m : { x = w ? ", " : 1; } ; endsequence endmodule"},
    {"module m; initial randsequence () m : { x = a[", ":0]; } ; endsequence endmodule"},
    {"module m; initial randsequence () m : { f(", ", 1); } ; endsequence endmodule"},
    {"module m; localparam p = ", "; endmodule"},
};

constexpr std::initializer_list<size_t> kLimits = {2, 3, 4, 5, 6, 8, 10};

TEST(LoneOperandMarks, GiveThePlainOutcome) {
  testing::expect_same_outcome_in_places(kPlaces, kOperands, kLimits);
}

// A lane holds one parameter's mark at a position, the other lane and the other positions their
// own; the last parameter is never marked; a section wipes the marks from its start on.
TEST(LoneOperandMarks, HoldOneParameterPerLaneAndPosition) {
  using testing::id;
  const std::vector<SpannedToken> tokens = testing::token_list({id("a"), id("b"), id("c"), id("d")});
  kolva_syntax::Arena arena;
  ParserInput in(tokens, arena, ParseMode::Fast);
  EXPECT_TRUE(mark_shortcut(in, 1, 0, 3));
  EXPECT_TRUE(mark_shortcut(in, 1, 0, 3));
  EXPECT_FALSE(mark_shortcut(in, 1, 0, 4));
  EXPECT_TRUE(mark_shortcut(in, 1, 1, 4));
  EXPECT_TRUE(mark_shortcut(in, 3, 0, 0));
  EXPECT_FALSE(mark_shortcut(in, 2, 0, UINT8_MAX));
  EXPECT_TRUE(shortcut_marked(in, 1, 0, 3));
  EXPECT_FALSE(shortcut_marked(in, 1, 0, 4));
  EXPECT_TRUE(shortcut_marked(in, 1, 1, 4));
  EXPECT_FALSE(shortcut_marked(in, 2, 0, UINT8_MAX));
  in.reset_to(&tokens[2]);
  in.start_section();
  EXPECT_TRUE(shortcut_marked(in, 1, 0, 3));
  EXPECT_FALSE(shortcut_marked(in, 3, 0, 0));
  EXPECT_TRUE(mark_shortcut(in, 3, 0, 5));
}

}  // namespace
}  // namespace kolva_parser
