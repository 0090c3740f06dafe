// The fast pass reads the data type of a variable or parameter declaration or of a subroutine's
// port, then what follows it, without the look-ahead that read the first name or assignment before
// it was read again: over declarations whose type stands, whose first name fails or whose type is
// implicit, in the places that declare them, with each of their tokens dropped in turn and at
// nesting limits 2 to 10, the fast parse must give what the plain one gives.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tests/parser/fast/fast_against_plain.hpp"

namespace kolva_parser {
namespace {

constexpr const char* kVariables[] = {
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

using testing::Place;

// Each place as the text before the declaration and after it.
constexpr Place kVariablePlaces[] = {
    {"module m; ", " endmodule"},
    {"module m; initial begin ", " end endmodule"},
    {"module m; function void f(); ", " endfunction endmodule"},
    {"class c; ", " endclass"},
    {"package p; ", " endpackage"},
};

constexpr std::initializer_list<size_t> kLimits = {2, 3, 4, 5, 6, 8, 10};

TEST(FastTypedDeclarations, VariablesGiveThePlainOutcome) {
  testing::expect_same_outcome_in_places(kVariablePlaces, kVariables, kLimits);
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
    "my_t B = 0",
    "p::my_t B = 0, C",
    "my_t [3:0] B = 0",
    "C #(8) B = 0, D = 1",
};

// Each place as the text before the parameter and after it.
constexpr Place kParameterPlaces[] = {
    {"module m; ", "; endmodule"},
    {"module m #(", ") (); endmodule"},
    {"module m #(int A = 1, ", ") (); endmodule"},
    {"class c #(A = 1, ", "); endclass"},
    {"class c; ", "; endclass"},
    {"package p; ", "; endpackage"},
    {"module m; if (1) begin ", "; end endmodule"},
};

TEST(FastTypedDeclarations, ParametersGiveThePlainOutcome) {
  testing::expect_same_outcome_in_places(kParameterPlaces, kParameters, kLimits);
}

constexpr const char* kPortLists[] = {
    "int a, b",
    "input int a, output logic [1:0] b [2]",
    "t c, t",
    "int",
    "ref t e = x, const ref p::t d",
    "input var t v = ((1)), [3:0] w",
    "t #(1) a [2] = '{1, 2}",
    "a, b, input c",
    "signed a, t = 1",
    "t a b",
};

// Each place as the text before the ports and after them.
constexpr Place kPortPlaces[] = {
    {"module m; function void f(", "); endfunction endmodule"},
    {"module m; task t(", "); endtask endmodule"},
    {"module m; function automatic void f(", "); endfunction endmodule"},
    {"module m; task static t(", "); endtask endmodule"},
    {"class c; extern function void f(", "); endclass"},
    {"class c; function new(", "); endfunction endclass"},
    {"import \"DPI-C\" function void f(", ");"},
};

TEST(FastTypedDeclarations, SubroutinePortsGiveThePlainOutcome) {
  testing::expect_same_outcome_in_places(kPortPlaces, kPortLists, kLimits);
}

}  // namespace
}  // namespace kolva_parser
