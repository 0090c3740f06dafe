// The fast pass refuses a path delay list without brackets of its own, and a plain specparam
// assignment, where the first value opens with a bracket of lone values and a comma, and reads a
// terminal's name without the interface form where no . follows it: over values and terminals on
// either side of those tests, where they stand, with each of their tokens dropped in turn and at
// nesting limits about the depth of their values, the fast parse must give what the plain one
// gives.
#include <gtest/gtest.h>

#include <string>

#include "tests/parser/fast/fast_against_plain.hpp"

namespace kolva_parser {
namespace {

// Each delay as written after the = of a path.
constexpr const char* kDelays[] = {
    "1",           "(1)",           "(1, 2)",       "(1, 2, 3)",    "(1:2:3, 2:3:4)", "(1) + 2, 3",
    "(1, 2) + 3",  "((1), 2)",      "((1, 2))",     "(f(1, 2))",    "(f(1, 2), 3)",   "({1, 2})",
    "({1, 2}, 3)", "(a[1, 2])",     "(a[1], 2)",    "(1, 2), 3",    "(1,)",           "(, 1)",
    "(1 2)",       "(1, 2",         "(1, (2, 3))",  "(a ? b : c, d)", "(1, 2, 3, 4, 5, 6)", "1, 2",
    "(((((1))))), 2)", "((((1, 2))))", "(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)",
};

// Each path as the text before its delay.
constexpr const char* kPaths[] = {
    "(a => y) = ",
    "(a, b *> y) = ",
    "(posedge clk => (q : d)) = ",
    "if (en) (a => y) = ",
};

// Each specparam assignment, and the places that declare one.
constexpr const char* kSpecparams[] = {
    "PATHPULSE$ = (1, 2)", "PATHPULSE$a$y = (1:2:3, 4)", "PATHPULSE$ = (1)", "PATHPULSE$ = (p, q)",
    "x = (1, 2)",          "x = (1)",                    "x = (1) + 2",       "x = (f(1), 2)",
    "x = (1:2:3)",         "x = ((1), 2)",               "PATHPULSE$ = ((1), 2)", "x = 1, PATHPULSE$ = (1, 2)",
};
constexpr const char* kSpecparamPlaces[] = {
    "module m; specify specparam %; endspecify endmodule",
    "module m; specparam %; endmodule",
    "module m; (* k *) specparam %; endmodule",
};

// Terminals: names of ports and of interfaces' ports, with and without ranges, in the paths and
// in the events of timing checks.
constexpr const char* kPathTerminals[] = {
    "(a => y)",          "(i.a => y)",     "(a => i.y)",      "(i.a, b *> j.y, z)", "(a[1] => y[2:0])",
    "(i.a[1] => y)",     "(a. => y)",      "(.a => y)",       "(i.a.b => y)",       "(a, i. *> y)",
    "(posedge i.a => (j.q : d))",          "(a => (q : i.d))", "(sample => option)", "(a +=> i.y)",
};
constexpr const char* kCheckTerminals[] = {
    "d, posedge clk",     "i.d, posedge j.clk", "d[1], negedge c[0]", "i.d[3:0] &&& en, clk", "i., clk",
    "edge [01] i.c, d",   "d, i.c.e",           "option, sample",
};

TEST(FastSpecify, PathDelaysGiveThePlainOutcome) {
  for (const char* path : kPaths) {
    const std::string before = std::string("module m; specify ") + path;
    for (const char* delay : kDelays) {
      testing::expect_same_outcome_with_tokens_dropped(before, delay, "; endspecify endmodule", testing::kSmallLimits);
    }
  }
}

TEST(FastSpecify, SpecparamsGiveThePlainOutcome) {
  for (const std::string place : kSpecparamPlaces) {
    const std::string before = place.substr(0, place.find('%'));
    const std::string after = place.substr(place.find('%') + 1);
    for (const char* specparam : kSpecparams) {
      testing::expect_same_outcome_with_tokens_dropped(before, specparam, after, testing::kSmallLimits);
    }
  }
}

TEST(FastSpecify, TerminalsGiveThePlainOutcome) {
  for (const char* terminals : kPathTerminals) {
    testing::expect_same_outcome_with_tokens_dropped("module m; specify ", terminals, " = 1; endspecify endmodule",
                                                     testing::kSmallLimits);
  }
  for (const char* terminals : kCheckTerminals) {
    testing::expect_same_outcome_with_tokens_dropped("module m; specify $setup(", terminals,
                                                     ", 1); endspecify endmodule", testing::kSmallLimits);
  }
}

}  // namespace
}  // namespace kolva_parser
