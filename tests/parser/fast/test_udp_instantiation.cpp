// The fast pass refuses a UDP instantiation where a module's named connection or parameter opens
// the instance's brackets or the delay's: over instantiations on either side of that test, in the
// places that hold one, with each of their tokens dropped in turn and at small nesting limits, the
// fast parse must give what the plain one gives.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tests/parser/fast/fast_against_plain.hpp"

namespace kolva_parser {
namespace {

constexpr const char* kInstantiations[] = {
    "n u (.a(x), .b(y));", "n u (.*);",          "n #(.W(1)) u (.a(x));", "n #(1) u (a, b);",
    "n (.a(x));",          "n u (a, b);",        "n u (a);",              "n (strong0, weak1) u (a, b);",
    "n #(1, 2) u (a, b);", "n u [1:0] (.a(x));", "n u (.a(x)), v (a, b);", "n #(.W(1)) (a, b);",
    "n u ( . a(x));",      "n u (, .a(x));",     "n #( .W(1) ) u ();",    "n #(W) u (.a(x));",
    "n #(.W(1)) u [2] (.a(x));", "n u (.a(x)) ;", "n . u (.a(x));",       "n u (.a);",
};

constexpr const char* kPlaces[] = {
    "module m; % endmodule",
    "module m; generate % endgenerate endmodule",
    "module m; if (1) begin % end endmodule",
    "module m; (* k *) % endmodule",
};

TEST(FastInstantiations, GiveThePlainOutcome) {
  for (const std::string place : kPlaces) {
    const std::string before = place.substr(0, place.find('%'));
    const std::string after = place.substr(place.find('%') + 1);
    for (const char* instantiation : kInstantiations) {
      testing::expect_same_outcome_with_tokens_dropped(before, instantiation, after, {2, 4});
    }
  }
}

}  // namespace
}  // namespace kolva_parser
