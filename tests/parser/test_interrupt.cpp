// A call's interrupt stops every stage of a long call, on the calling thread and on the call's
// threads alike: the stage throws Interrupted soon after the check first says stop, and the
// call's threads are joined by then.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kolva-parser/src/parser/mod.hpp"
#include "kolva-parser/src/preprocessor/mod.hpp"
#include "tests/parser/parse_fixture.hpp"

namespace kolva_parser {
namespace {

// A check that says stop at its `stop_at`th asking, and counts the askings.
struct Stopping {
  int asked = 0;
  int stop_at;

  static bool check(void* self) {
    auto* s = static_cast<Stopping*>(self);
    return ++s->asked >= s->stop_at;
  }
};

std::string long_text() {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "module m" + std::to_string(i) + "; assign a = (b + c) * d[3]; endmodule\n";
  return text;
}

struct Stage {
  const char* name;
  // Runs the stage over `text` on `pool`.
  void (*run)(const std::string& text, WorkerPool& pool);
};

void parse_tokens(const std::string& text, WorkerPool& pool, ParsePasses passes, size_t least_tokens) {
  const testing::Stream stream(text);
  kolva_syntax::Arena arena;
  parse(stream.tokens(), arena, ParseOptions{.passes = passes, .pool = &pool, .least_tokens_per_thread = least_tokens});
}

const Stage kStages[] = {
    {"preprocessing",
     [](const std::string& text, WorkerPool& pool) {
       preprocessor::PreprocessorCache cache;
       preprocessor::PreprocessorState state({}, {});
       std::vector<SpannedToken> out;
       preprocessor::preprocess_text(text, "t.sv", state, cache, out, &pool);
     }},
    {"the_fast_pass_whole",
     [](const std::string& text, WorkerPool& pool) { parse_tokens(text, pool, ParsePasses::Fast, SIZE_MAX); }},
    {"the_fast_pass_in_stretches",
     [](const std::string& text, WorkerPool& pool) { parse_tokens(text, pool, ParsePasses::Fast, 1); }},
    {"the_recording_pass",
     [](const std::string& text, WorkerPool& pool) { parse_tokens(text, pool, ParsePasses::Plain, SIZE_MAX); }},
};

class InterruptedStage : public ::testing::TestWithParam<Stage> {};

TEST_P(InterruptedStage, StopsSoonAfterTheCheckSaysSo) {
  const std::string text = long_text();
  Stopping stopping{0, 1};
  Interrupt interrupt(Stopping::check, &stopping);
  WorkerPool pool(&interrupt, 4);
  EXPECT_THROW(GetParam().run(text, pool), Interrupted);
  EXPECT_EQ(stopping.asked, stopping.stop_at);
}

// A check that never says stop changes nothing.
TEST_P(InterruptedStage, RunsToItsEndWhenNotStopped) {
  const std::string text = long_text();
  Stopping stopping{0, INT32_MAX};
  Interrupt interrupt(Stopping::check, &stopping);
  WorkerPool pool(&interrupt, 4);
  GetParam().run(text, pool);
  EXPECT_GT(stopping.asked, 0);
}

INSTANTIATE_TEST_SUITE_P(Stages, InterruptedStage, ::testing::ValuesIn(kStages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolva_parser
