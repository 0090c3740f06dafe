// The fast pass reads an event control or a clocking event that @ ( opens, and one that no * follows,
// without the forms that fail after the @: over the controls on either side of those tests, in
// the places that read them, with each of their tokens dropped in turn and at nesting limits about
// the depth of their operands, the fast parse must give what the plain one gives.
#include <gtest/gtest.h>

#include "tests/parser/fast/fast_against_plain.hpp"

namespace kolva_parser {
namespace {

// Each control as written before what it controls.
constexpr const char* kControls[] = {
    "@(posedge clk)", "@(negedge a or posedge b)", "@(a, b)",       "@(a iff b)",     "@(*)",
    "@( * )",         "@*",                        "@ e",           "@ p::e",         "@ a.b",
    "@ a[1].b",       "@(a.b)",                    "@((a + b) == c)", "@((a) or b)",  "@(((a)))",
    "@(edge a)",      "@(f(a))",                   "@(s(1, 2))",    "@()",            "@(",
    "@",              "@(posedge)",                "@ (* k *) e",   "@(a or)",        "@(a,)",
    "@ $root.a.b",    "@ $root.a[1].b",            "@($root.a)",    "@ $root",
};

// Each place as the text before the control and after it.
constexpr testing::Place kPlaces[] = {
    {"module m; initial ", " a = b; endmodule"},
    {"module m; always ", " ; endmodule"},
    {"module m; initial a = ", " b; endmodule"},
    {"module m; initial a <= ", " b; endmodule"},
    {"module m; initial repeat (2) ", " a = b; endmodule"},
    {"module m; initial ->> ", " e; endmodule"},
    {"module m; assert property (", " a); endmodule"},
    {"module m; covergroup g ", "; endgroup endmodule"},
    {"module m; clocking c ", "; endclocking endmodule"},
    {"module m; sequence s; ", " a ##1 b; endsequence endmodule"},
};

TEST(FastTimingControls, GiveThePlainOutcome) {
  testing::expect_same_outcome_in_places(kPlaces, kControls, testing::kSmallLimits);
}

}  // namespace
}  // namespace kolva_parser
