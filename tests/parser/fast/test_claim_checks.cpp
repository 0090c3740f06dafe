// The checking build stops at a claim of the fast pass made false on purpose, naming the claim, the
// production and the token, in the pass over the whole text and in the threaded stretches.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "kolva-parser/src/parser/fast.hpp"
#include "kolva-parser/src/preprocessor/mod.hpp"
#include "tests/parser/differential.hpp"

namespace kolva_parser {
namespace {

#ifdef KOLVA_CHECK_FAST
// A claim made false on purpose, a text where the fast mode then acts on it, and the stop that
// names it there.
struct SpoiledClaim {
  const char* claim;
  const char* text;
  const char* stop;
};

constexpr SpoiledClaim kSpoiledClaims[] = {
    // A time literal's refusal: the fast mode refuses 1ns, which the time literal reads.
    {"unless_unit_follows", "module m;\n  initial #1ns a = b;\nendmodule\n",
     "claim .*unless_unit_follows does not hold for time_literal_parser at .*claim_check.sv:2:12 \\(.*1.*\\): "
     "the production reads there"},
    // A block's declarations ended in place: the fast mode leaves out int x, which they read.
    {"statement_before_declarations", "module m;\n  initial begin\n    int x;\n  end\nendmodule\n",
     "claim .*statement_before_declarations does not hold for .*block_item_declaration_repeat at "
     ".*claim_check.sv:3:5 \\(.*int.*\\): the production reads there"},
};

// The fast pass over `text`, read from a file of its own so that the stop names its line and
// column.
void parse_fast(const char* text, const ParseOptions& options) {
  const std::string path = ::testing::TempDir() + "claim_check.sv";
  std::ofstream(path) << text;
  const std::string source = text;
  preprocessor::PreprocessorState state({}, {});
  preprocessor::PreprocessorCache cache;
  std::vector<SpannedToken> tokens;
  preprocessor::preprocess_text(source, path, state, cache, tokens);
  static_cast<void>(testing::parsed_with(tokens, options, ParsePasses::Fast));
}

TEST(ClaimChecks, StopAtAFalseClaimAndNameIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const SpoiledClaim& spoiled : kSpoiledClaims) {
    SCOPED_TRACE(spoiled.claim);
    parse_fast(spoiled.text, {});
    EXPECT_DEATH(
        {
          spoil_claim_for_testing(spoiled.claim);
          parse_fast(spoiled.text, {});
        },
        spoiled.stop);
    EXPECT_DEATH(
        {
          spoil_claim_for_testing(spoiled.claim);
          parse_fast(spoiled.text, testing::in_stretches({}));
        },
        spoiled.stop);
  }
}
#else
TEST(ClaimChecks, StopAtAFalseClaimAndNameIt) {
  GTEST_SKIP() << "only the checking build (KOLVA_CHECK_FAST) checks claims";
}
#endif

}  // namespace
}  // namespace kolva_parser
