// The fast pass ends the declarations of a sequential or parallel block in place where a name
// followed by <=, or by the ( of a call, stands first, and leaves out its labels where no colon
// stands: over the items that may open a block on either side of that test, in the blocks that
// hold them, with each of their tokens dropped in turn and at nesting limits about the depth of
// the block, the fast parse must give what the plain one gives.
#include <gtest/gtest.h>

#include "tests/parser/fast/fast_against_plain.hpp"

namespace kolva_parser {
namespace {

// Each first item as written: statements that no declaration begins as, declarations that begin
// with a name, and the statements that begin as they do.
constexpr const char* kFirstItems[] = {
    "q <= d;",         "f(a);",           "f();",            "q <= (((d)));",   "f((((a))));",
    "q <= ##1 d;",     "f (a) ;",         "f(* k *);",       "q (* k *) <= d;", "f (* k *) (a);",
    "t x;",            "t x = 1;",        "t #(1) x;",       "t [1:0] x;",      "p::t x;",
    "t (x);",          "f;",              "a.b(c);",         "q[1] <= d;",      "l: q <= d;",
    "q <=",            "f(",              "q <= d; int x;",  "f(a); t x;",      "sample(1);",
};

// Each block as the text before the item and after it.
constexpr testing::Place kBlocks[] = {
    {"module m; initial begin ", " end endmodule"},
    {"module m; initial begin : b ", " end : b endmodule"},
    {"module m; initial begin : ", " end endmodule"},
    {"module m; initial fork : f ", " join : endmodule"},
    {"module m; initial fork ", " join_none endmodule"},
    {"module m; initial begin begin ", " end end endmodule"},
    {"module m; always @(e) if (a) begin ", " end else begin end endmodule"},
    {"module m; function void f(); begin ", " end endfunction endmodule"},
};

TEST(FastBlocks, GiveThePlainOutcome) {
  testing::expect_same_outcome_in_places(kBlocks, kFirstItems, testing::kSmallLimits);
}

}  // namespace
}  // namespace kolva_parser
