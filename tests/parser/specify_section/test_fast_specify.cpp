// The fast pass refuses a path delay list without brackets of its own, and a plain specparam
// assignment, where the first value opens with a bracket of lone values and a comma: over values
// on either side of that test, where they stand, with each of their tokens dropped in turn and at
// nesting limits about the depth of their values, the fast parse must give what the plain one
// gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kolva-parser/src/preprocessor/mod.hpp"
#include "tests/parser/differential.hpp"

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

struct Preprocessed {
  preprocessor::PreprocessorCache cache;
  std::string text;
  std::vector<SpannedToken> tokens;
};

void preprocess(Preprocessed& file, const std::string& text) {
  preprocessor::PreprocessorState state({}, {});
  file.text = text;
  preprocessor::preprocess_text(file.text, "delay.sv", state, file.cache, file.tokens);
}

size_t token_count(const std::string& text) {
  Preprocessed file;
  preprocess(file, text);
  return file.tokens.size();
}

void check(const std::vector<SpannedToken>& tokens, const std::string& name) {
  testing::expect_same_outcome(tokens, {}, name);
  for (const size_t limit : {2, 3, 4, 5, 6, 7, 8, 9, 10}) {
    testing::expect_same_outcome(tokens, ParseOptions{.nesting_limit = limit},
                                 name + " nested at most " + std::to_string(limit) + " deep");
  }
}

// The text checked whole and with each of the `count` tokens from `first` on dropped in turn.
void check_with_tokens_dropped(const std::string& text, size_t first, size_t count) {
  Preprocessed file;
  preprocess(file, text);
  check(file.tokens, text);
  for (size_t dropped = first; dropped < first + count; ++dropped) {
    std::vector<SpannedToken> without = file.tokens;
    without.erase(without.begin() + static_cast<std::ptrdiff_t>(dropped));
    check(without, text + " without token " + std::to_string(dropped - first));
  }
}

TEST(FastSpecify, PathDelaysGiveThePlainOutcome) {
  for (const char* path : kPaths) {
    const std::string before = std::string("module m; specify ") + path;
    const size_t first = token_count(before);
    for (const char* delay : kDelays) {
      check_with_tokens_dropped(before + delay + "; endspecify endmodule", first, token_count(delay));
    }
  }
}

TEST(FastSpecify, SpecparamsGiveThePlainOutcome) {
  for (const std::string place : kSpecparamPlaces) {
    const std::string before = place.substr(0, place.find('%'));
    const std::string after = place.substr(place.find('%') + 1);
    for (const char* specparam : kSpecparams) {
      check_with_tokens_dropped(before + specparam + after, token_count(before), token_count(specparam));
    }
  }
}

}  // namespace
}  // namespace kolva_parser
