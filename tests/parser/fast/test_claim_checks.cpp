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
// A time literal's refusal made false: the fast mode refuses 1ns, which the time literal reads.
constexpr const char* kText = "module m;\n  initial #1ns a = b;\nendmodule\n";

// The fast pass over kText, read from a file of its own so that the stop names its line and column.
void parse_fast(const ParseOptions& options) {
  const std::string path = ::testing::TempDir() + "claim_check.sv";
  std::ofstream(path) << kText;
  const std::string text = kText;
  preprocessor::PreprocessorState state({}, {});
  preprocessor::PreprocessorCache cache;
  std::vector<SpannedToken> tokens;
  preprocessor::preprocess_text(text, path, state, cache, tokens);
  static_cast<void>(testing::parsed_with(tokens, options, ParsePasses::Fast));
}

TEST(ClaimChecks, StopAtAFalseClaimAndNameIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* stop = "claim .*unless_unit_follows does not hold for time_literal_parser at "
                     ".*claim_check.sv:2:12 \\(.*1.*\\): the production reads there";
  parse_fast({});
  EXPECT_DEATH(
      {
        spoil_claim_for_testing("unless_unit_follows");
        parse_fast({});
      },
      stop);
  EXPECT_DEATH(
      {
        spoil_claim_for_testing("unless_unit_follows");
        parse_fast(testing::in_stretches({}));
      },
      stop);
}
#else
TEST(ClaimChecks, StopAtAFalseClaimAndNameIt) {
  GTEST_SKIP() << "only the checking build (KOLVA_CHECK_FAST) checks claims";
}
#endif

}  // namespace
}  // namespace kolva_parser
