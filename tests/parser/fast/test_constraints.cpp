// The fast pass gives a constraint's expression of one link, no implication after it, as its
// operand read, without remembering the chain: over expressions on either side of that test, in
// the places that hold constraints, with each of their tokens dropped in turn and at nesting limits
// about the depth of their parts, the fast parse must give what the plain one gives.
#include <gtest/gtest.h>

#include "tests/parser/fast/fast_against_plain.hpp"

namespace kolva_parser {
namespace {

// Each constraint item as written: chains of one link and of more, with and without a dist.
constexpr const char* kItems[] = {
    "a < b;",              "a;",                    "a -> b;",                "a <-> b;",
    "a -> b -> c;",        "a -> (* k *) b;",       "a -> { b; }",            "a -> { b -> c; }",
    "a dist { 1 := 2 };",  "a -> b dist { [1:2] :/ 3 };", "a inside {[0:3], 7};", "(a -> b) -> c;",
    "a ->;",               "-> a;",                 "a b;",                   "((((a)))) < b;",
    "soft a == 1;",        "if (a) b; else c -> d;", "foreach (q[i]) q[i] < 4;", "a == (b ? c : d);",
    "a.size() == 1;",      "a -> b ? c : d;",       "a < b -> c < d -> e;",  "a dist {};",
};

// Each place as the text before the item and after it.
constexpr testing::Place kPlaces[] = {
    {"class c; constraint k { ", " } endclass"},
    {"class c; constraint k { x; ", " y; } endclass"},
    {"class c; constraint k { if (p) { ", " } } endclass"},
    {"module m; initial void'(o.randomize() with { ", " }); endmodule"},
    {"class c; constraint k; endclass constraint c::k { ", " }"},
};

TEST(FastConstraints, GiveThePlainOutcome) {
  testing::expect_same_outcome_in_places(kPlaces, kItems, testing::kSmallLimits);
}

}  // namespace
}  // namespace kolva_parser
