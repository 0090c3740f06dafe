// The fast pass reads a statement's item alone where no label or attribute instance stands before
// it, turns the blocking forms away from names joined with their lone index selects where <=
// follows them, reads a for loop's declarations without its assignments where an integer atom
// type without a ' opens them, and ends the else-if branches where no else if stands: over
// statements on either side of those tests, in the places that hold statements, with each of their
// tokens dropped in turn and at nesting limits about the depth of their parts, the fast parse must
// give what the plain one gives.
#include <gtest/gtest.h>

#include "tests/parser/fast/fast_against_plain.hpp"

namespace kolva_parser {
namespace {

// Each statement as written: nonblocking assignments, the forms that begin as they do, and the
// labels and attribute instances before them.
constexpr const char* kAssignments[] = {
    "q <= d;",          "q[1] <= d;",        "q[i] <= #1 d;",     "a.b <= c;",         "a.b[j].c <= @(e) d;",
    "q[i+1] <= d;",     "q[1:0] <= d;",      "q[a + 1] <= d;",   "p::q <= d;",        "q <= ##1 d;",
    "cb.q <= ##2 d;",   "q <= d <= e;",      "q <=;",             "q <= = d;",         "q[] <= d;",
    "{a, b} <= c;",     "q <= (((d)));",     "q = d;",            "q[1] = d;",         "a.b(1) <= c;",
    "q (* k *) <= d;",  "q.r[1] <= f(a);",   "sample <= option;", "this.q <= d;",      "q <= d[(1)];",
    "l: q <= d;",       "(* k *) q <= d;",   "l: (* k *) q <= d;", "l : begin end",    "(* k *) ;",
    "l:: q <= d;",      "(* k q <= d;",      "( * k *) q <= d;",
    "q[$].f <= d;",     "q[$].f = d;",       "q[$-1].f++;",       "t[$].a[$] <= d;",   "{q[$].f, x} <= y;",
    "q[$].o = new;",    "q[$].d = new[2];",  "q[$].f += 1;",      "q[$].f;",
};

// Each loop as written: declarations opened by integer atom types, and the headers about them.
constexpr const char* kLoops[] = {
    "for (int i = 0; i < 4; i++) a = b;",
    "for (int i = 0, j = 1; i < j; i++, j--) ;",
    "for (int i = 0, int j = 1; ; ) ;",
    "for (byte b = 1; b; b <<= 1) ;",
    "for (integer k = 0; k < 2; k += 1) begin end",
    "for (time t = 0; ; ) ;",
    "for (int'{a, b} = c; ; ) ;",
    "for (int unsigned i = 0; i < 4; ++i) ;",
    "for (int signed [1:0] i = 0; ; ) ;",
    "for (int i; ; ) ;",
    "for (int = 0; ; ) ;",
    "for (int i = (((0))); i < 4; i++) ;",
    "for (i = 0; i < 4; i++) ;",
    "for (logic [1:0] i = 0; ; ) ;",
    "for (var int i = 0; ; ) ;",
    "for (; ; ) ;",
};

// Each conditional as written, with and without else-if branches and a final else.
constexpr const char* kConditionals[] = {
    "if (a) b = c; else b = d;",      "if (a) b = c; else if (d) e = f;", "if (a) ; else if (b) ; else ;",
    "if (a) if (b) c = d; else e = f;", "if (a) b = c; else begin end",   "if (a) b = c; else (* k *) d = e;",
    "if (a) b = c; else",             "if (a) b = c; else if",            "if (a) b = c; else if (",
    "unique if (a) ; else if (b) ; else if ((c)) ;", "if (a) ; else else ;", "if (a) ; else ; else ;",
};

// Each place as the text before the statement and after it.
constexpr testing::Place kPlaces[] = {
    {"module m; initial ", " endmodule"},
    {"module m; always_ff @(posedge c) begin ", " end endmodule"},
    {"module m; initial if (a) ", " else ; endmodule"},
    {"module m; initial case (s) 1: ", " endcase endmodule"},
    {"module m; task t; fork ", " join endtask endmodule"},
    {"module m; function void f(); ", " endfunction endmodule"},
};

TEST(FastStatements, NonblockingAssignmentsGiveThePlainOutcome) {
  testing::expect_same_outcome_in_places(kPlaces, kAssignments, testing::kSmallLimits);
}

TEST(FastStatements, ConditionalsGiveThePlainOutcome) {
  testing::expect_same_outcome_in_places(kPlaces, kConditionals, testing::kSmallLimits);
}

TEST(FastStatements, LoopHeadersGiveThePlainOutcome) {
  testing::expect_same_outcome_in_places(kPlaces, kLoops, testing::kSmallLimits);
}

}  // namespace
}  // namespace kolva_parser
