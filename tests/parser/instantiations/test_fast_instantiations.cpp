// The fast pass refuses a UDP instantiation where a module's named connection or parameter opens
// the instance's brackets or the delay's: over instantiations on either side of that test, in the
// places that hold one, with each of their tokens dropped in turn and at small nesting limits, the
// fast parse must give what the plain one gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kolva-parser/src/preprocessor/mod.hpp"
#include "tests/parser/differential.hpp"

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

struct Preprocessed {
  preprocessor::PreprocessorCache cache;
  std::string text;
  std::vector<SpannedToken> tokens;
};

void preprocess(Preprocessed& file, const std::string& text) {
  preprocessor::PreprocessorState state({}, {});
  file.text = text;
  preprocessor::preprocess_text(file.text, "instance.sv", state, file.cache, file.tokens);
}

size_t token_count(const std::string& text) {
  Preprocessed file;
  preprocess(file, text);
  return file.tokens.size();
}

void check(const std::vector<SpannedToken>& tokens, const std::string& name) {
  testing::expect_same_outcome(tokens, {}, name);
  testing::expect_same_outcome(tokens, ParseOptions{.nesting_limit = 2}, name + " nested at most 2 deep");
  testing::expect_same_outcome(tokens, ParseOptions{.nesting_limit = 4}, name + " nested at most 4 deep");
}

TEST(FastInstantiations, GiveThePlainOutcome) {
  for (const std::string place : kPlaces) {
    const std::string before = place.substr(0, place.find('%'));
    const std::string after = place.substr(place.find('%') + 1);
    const size_t first = token_count(before);
    for (const char* instantiation : kInstantiations) {
      const std::string text = before + instantiation + after;
      Preprocessed file;
      preprocess(file, text);
      check(file.tokens, text);
      const size_t count = token_count(instantiation);
      for (size_t dropped = first; dropped < first + count; ++dropped) {
        std::vector<SpannedToken> without = file.tokens;
        without.erase(without.begin() + static_cast<std::ptrdiff_t>(dropped));
        check(without, text + " without token " + std::to_string(dropped - first));
      }
    }
  }
}

}  // namespace
}  // namespace kolva_parser
