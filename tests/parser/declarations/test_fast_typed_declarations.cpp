// The fast pass reads a variable or parameter declaration's data type and then its assignments,
// without the look-ahead that reads the first assignment before the list reads it again: over
// declarations whose type stands, whose first assignment fails or whose type is implicit, in the
// places that declare them, with each of their tokens dropped in turn and at nesting limits 2 to
// 10, the fast parse must give what the plain one gives.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tests/parser/fast_against_plain.hpp"

namespace kolva_parser {
namespace {

constexpr const char* kDeclarations[] = {
    "int x;",
    "int x = 1, y;",
    "logic [7:0] x = 8'h0, y [2];",
    "t x = 1, y = 2;",
    "p::t #(1) x;",
    "int d [] = new [2];",
    "c o = new (1), p = new;",
    "int x = ((1 + (2)));",
    "t x = f(g(1)) ? a : b;",
    "int x = 1, ;",
    "int = 1;",
    "t = 1;",
    "x [1] = y;",
    "var [3:0] x = 1;",
    "const var automatic t x;",
    "static int unsigned x, y;",
    "signed x;",
};

struct Context {
  const char* before;
  const char* after;
};
constexpr Context kContexts[] = {
    {"module m; ", " endmodule"},
    {"module m; initial begin ", " end endmodule"},
    {"module m; function void f(); ", " endfunction endmodule"},
    {"class c; ", " endclass"},
    {"package p; ", " endpackage"},
};

constexpr std::initializer_list<size_t> kLimits = {2, 3, 4, 5, 6, 8, 10};

TEST(FastTypedDeclarations, VariablesGiveThePlainOutcome) {
  for (const Context& context : kContexts) {
    for (const char* declaration : kDeclarations) {
      testing::expect_same_outcome_with_tokens_dropped(context.before, declaration, context.after, kLimits);
    }
  }
}

constexpr const char* kParameters[] = {
    "parameter int W = 8",
    "localparam W = 2, D = W + 1",
    "parameter t P = 1, Q = (2)",
    "parameter p::t #(1) P = '{default: 0}",
    "localparam [3:0] P = 1",
    "parameter signed P = -1",
    "parameter int = 1",
    "localparam int W = ((1 + (2)))",
    "parameter type T = int",
    "localparam t = 1",
};

// Each place as the text before the parameter and after it.
constexpr Context kParameterPlaces[] = {
    {"module m; ", "; endmodule"},
    {"module m #(", ") (); endmodule"},
    {"module m #(int A = 1, ", ") (); endmodule"},
    {"class c; ", "; endclass"},
    {"package p; ", "; endpackage"},
    {"module m; if (1) begin ", "; end endmodule"},
};

TEST(FastTypedDeclarations, ParametersGiveThePlainOutcome) {
  for (const Context& place : kParameterPlaces) {
    for (const char* parameter : kParameters) {
      testing::expect_same_outcome_with_tokens_dropped(place.before, parameter, place.after, kLimits);
    }
  }
}

}  // namespace
}  // namespace kolva_parser
