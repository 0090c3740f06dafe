// The stack the preprocessor's nested routines take per level, measured on a painted stack: it
// must stay within the frame this build allows each of them, so that the budget a call takes
// from its thread's stack is never more than the stack can hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "kolva-parser/src/preprocessor/mod.hpp"
#include "tests/painted_stack.hpp"

namespace kolva_parser::preprocessor {
namespace {

namespace fs = std::filesystem;

std::string repeated(std::string_view piece, size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) out += piece;
  return out;
}

constexpr size_t kIncludeChain = 60;

// f0.svh includes f1.svh, and so on to the last, which includes nothing. A directory of each
// process's own: test processes running side by side would otherwise rewrite the files another
// is reading.
fs::path include_chain() {
  const fs::path directory = fs::path(::testing::TempDir()) / ("kolva_include_chain_" + std::to_string(getpid()));
  fs::create_directories(directory);
  for (size_t i = 0; i <= kIncludeChain; ++i) {
    std::ofstream file(directory / (std::string("f") + std::to_string(i) + ".svh"));
    if (i < kIncludeChain) file << "`include \"f" << i + 1 << ".svh\"\n";
    file << "wire w" << i << ";\n";
  }
  return directory;
}

// Text whose `depth` levels each nest one more level of the routine.
struct DeepCase {
  const char* name;
  std::string (*text)(size_t depth);
  size_t StackFrames::*frame;
};

const DeepCase kDeepCases[] = {
    {"includes",
     [](size_t depth) { return "`include \"f" + std::to_string(kIncludeChain - depth) + ".svh\"\n"; },
     &StackFrames::include_level},
    {"macro_arguments", [](size_t depth) { return "`define M(x) x\n" + repeated("`M(", depth) + "1" + repeated(")", depth); },
     &StackFrames::macro_level},
    {"macro_defaults",
     [](size_t depth) {
       std::string text = "`define D0 1\n";
       for (size_t i = 1; i <= depth; ++i) {
         text += "`define D" + std::to_string(i) + "(x=`D" + std::to_string(i - 1) + (i > 1 ? "()" : "") + ") x\n";
       }
       return text + "`D" + std::to_string(depth) + "()\n";
     },
     &StackFrames::macro_level},
    {"condition_parentheses",
     [](size_t depth) { return "`ifdef " + repeated("(", depth) + "A" + repeated(")", depth) + "\n`endif\n"; },
     &StackFrames::expression_level},
    {"condition_negations", [](size_t depth) { return "`ifdef (" + repeated("!", depth) + "A)\n`endif\n"; },
     &StackFrames::expression_level},
    {"condition_implications", [](size_t depth) { return "`ifdef (" + repeated("A -> ", depth) + "A)\n`endif\n"; },
     &StackFrames::expression_level},
};

class PreprocessorStackFrames : public ::testing::TestWithParam<DeepCase> {};

TEST_P(PreprocessorStackFrames, EachLevelTakesAtMostTheFrameAllowed) {
  const DeepCase& c = GetParam();
  const std::string directory = include_chain().string();
  kolva_test::PaintedStack stack(size_t{16} << 20);
  kolva_test::Measured m{{10, 40}, {}};
  for (int run = 0; run < 2; ++run) {
    const std::string text = c.text(m.levels[run]);
    m.depth[run] = stack.depth_of([&] {
      PreprocessorCache cache;
      PreprocessorState state({directory}, {});
      std::vector<SpannedToken> out;
      EXPECT_TRUE(preprocess_text(text, "deep.sv", state, cache, out));
    });
  }
  kolva_test::expect_within_frames(c.name, m, kStackFrames.*c.frame);
  fs::remove_all(directory);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreprocessorStackFrames, ::testing::ValuesIn(kDeepCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolva_parser::preprocessor
