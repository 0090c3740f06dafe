// The fast pass reads a string that nothing goes on over as a lone operand, as it reads a number:
// over strings at the edges of that reading, where operands and constant primaries stand, and with
// each of their tokens dropped in turn, the fast parse must give what the plain one gives.
#include <gtest/gtest.h>

#include <initializer_list>

#include "tests/parser/fast/fast_against_plain.hpp"

namespace kolva_parser {
namespace {

// Strings alone, and those that a token after them leaves to the whole choice.
constexpr const char* kStrings[] = {
    "\"s\"",        "\"\"",           "\"\"\"t\"\"\"",  "\"s\" + a",     "a + \"s\"",    "\"s\", a",
    "\"s\".len()",  "\"s\"'(x)",      "\"s\"'{x}",      "\"s\"[1]",      "\"s\" ++",     "\"s\" (a)",
    "\"s\" s",      "\"s\" ? a : b",  "\"s\" inside {a}", "\"s\"::a",    "\"s\" #(1)",   "\"s\" with (a)",
};

// Each context as the text before the string and after it: operands, arguments, concatenations,
// selects, constant expressions and parameter values.
constexpr testing::Place kPlaces[] = {
    {"module m; initial x = ", "; endmodule"},
    {"module m; initial $display(", ", b); endmodule"},
    {"module m; initial f(a, ", "); endmodule"},
    {"module m; initial x = {", ", b}; endmodule"},
    {"module m; initial x = a[", "]; endmodule"},
    {"module m; localparam p = ", "; endmodule"},
    {"module m; c #(", ") u (); endmodule"},
};

constexpr std::initializer_list<size_t> kLimits = {2, 3, 4, 10};

TEST(FastStrings, GiveThePlainOutcome) {
  testing::expect_same_outcome_in_places(kPlaces, kStrings, kLimits);
}

}  // namespace
}  // namespace kolva_parser
