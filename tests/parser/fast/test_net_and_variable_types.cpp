// The fast pass reads a data type of one keyword or one name without the type's choice, and ends
// the attribute lists, signings and dimension lists in place where the token rules them out:
// over declarations at the edges of those readings, in the contexts that read a type, and with
// each of their tokens dropped in turn, the fast parse must give what the plain one gives.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tests/parser/fast/fast_against_plain.hpp"

namespace kolva_parser {
namespace {

// Each declaration as written, types of one token and those just beyond them, and the
// statements that begin as they do.
constexpr const char* kDeclarations[] = {
    "f(a, b);",         "f();",               "a (* k *) ++;",     "a(* k *)--;",      "a ++;",
    "a (b) = 1;",       "l: a = 1;",          "l : f(a);",         "l: int x;",        "a.b(1);",
    "q <= d;",          "q[1] <= d;",         "q.r <= #1 d;",      "q (* k *) <= d;",  "q = d <= e;",
    "a.b.c(d);",        "p::f(x);",           "a.b (* k *) ++;",   "a.b(1) = 2;",      "a.b.c = d;",
    "a::b = new;",      "a.b = new[2];",      "a.b <= c;",         "a.b.c;",           "a.b.c (* k *) = 1;",
    "a.b::c(1);",       "a.b.new(1);",        "a[1].b(c);",        "a.b[1](c);",       "a.b #(1)::c(d);",
    "a = b;",           "a = b.c;",           "a = b::c;",         "a = b::new;",      "a = b#(1)::new(2);",
    "a.b = c;",         "a.b = #1 c;",        "a.b = @(e) c;",     "a.b = new;",       "a.b = new[2](c);",
    "a::b = c::new;",   "a.b = c #(1)::new;", "a.b = c;",          "a.b.c <= d;",      "a.b <= #1 c;",
    "b[i] = a[i];",     "b[1][j].c = d;",     "b[i] = new;",       "b[i] = new[2];",   "b[i] = #1 c;",
    "b[i] <= c;",       "b[i].f(c);",         "b[i+1] = c;",       "b[i][1:0] = c;",   "b[i] ++;",
    "b[i] (* k *) --;", "b[] = c;",           "b[i = c;",          "b[i].c[2] = e::new;", "b [i] = 'x;",
    "int x;",           "int unsigned x;",    "int signed x = 1;", "integer [3:0] x;", "time t;",
    "logic x;",         "logic signed x;",    "logic [7:0] x;",    "bit signed [1:0][3:0] x;",
    "reg [] x;",        "real r = 1.5;",      "shortreal r;",      "realtime r;",      "string s = \"a\";",
    "chandle c;",       "event e;",           "t x;",              "t x, y = 1;",      "t [1:0] x;",
    "t #(1) x;",        "t #(.W(2))::u x;",   "p::t x;",           "t::u x;",          "t x [4];",
    "t x [];",          "t x [$];",           "t x [string];",     "t;",               "t = 1;",
    "x = t;",           "t.m x;",             "t (x);",            "t x ();",          "sample x;",
    "var t x;",         "var x;",             "const int x = 1;",  "static int x;",    "automatic t x;",
    "(* k *) int x;",   "(* k *) t x;",       "( int x;",          "int (* k *) x;",   "int [",
    "a = p::b;",        "a = p::b::c;",       "a = p::C::new;",    "a = p::C#(1)::new;", "a = C::new(1);",
    "a = p::b(1);",     "a = p::b::c::new;",  "a = p::b #(1)::new;", "a = p ::;",       "a = p::b::c::d;",
    "p::c u (a);",      "p::c u [2] (a);",    "p::c u;",           "c u (a);",         "p::c::d u (a);",
    "p::c (a);",        "l: assert property (a);", "l: assert #0 (a);", "l : c u (a);", "p::c u ();",
    "p::t [1:0] x;",    "p::t #(1) x;",       "p::t::u x;",        "p::t x [2];",      "p:: x;",
    "p::t;",            "p::t = 1;",          "p::t x, y;",        "p::t (x);",        "(* k *) p::t x;",
};

// Each context as the text before the declaration and after it.
constexpr testing::Place kContexts[] = {
    {"module m; ", " endmodule"},
    {"module m; initial begin ", " end endmodule"},
    {"module m; function void f(); ", " endfunction endmodule"},
    {"class c; ", " endclass"},
    {"package p; typedef struct { ", " } s; endpackage"},
};

constexpr std::initializer_list<size_t> kLimits = {2, 4};

TEST(FastDeclarations, GiveThePlainOutcome) {
  testing::expect_same_outcome_in_places(kContexts, kDeclarations, kLimits);
}

// A type named in a port list and as a parameter's type is read where other readings of the same
// tokens fail before it.
TEST(FastDeclarations, GiveThePlainOutcomeInHeaders) {
  for (const char* text : {
           "module m(input int a, output logic [1:0] b, t c, t.m d, ref t e [2]); endmodule",
           "module m(int a, t b, t::u c, p::t d, interface e); endmodule",
           "module m #(parameter int W = 1, t P = 2, type T = int, int unsigned U = 3) (); endmodule",
           "module m; function t f(t a, int b = 1, input logic [1:0] c); endfunction endmodule",
           "module m; initial x = int'(y) + t'(z) + type(int)'(w); endmodule",
           "module m; typedef t u; typedef int v [2]; typedef p::t w; endmodule",
       }) {
    testing::expect_same_outcome_at_limits(testing::Preprocessed(text).tokens, text, kLimits);
  }
}

}  // namespace
}  // namespace kolva_parser
