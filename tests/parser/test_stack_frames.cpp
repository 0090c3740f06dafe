// The stack the grammar takes per nesting level, measured on a painted stack in both passes: it
// must stay within the frame this build allows a level, so that the limit parse() takes from
// the calling thread's stack is never more than the stack can hold. On a small stack deep input
// ends in the same Cut in every pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kolva-parser/src/preprocessor/mod.hpp"
#include "tests/painted_stack.hpp"
#include "tests/parser/differential.hpp"

namespace kolva_parser {
namespace {

// Input that nests `open` ... `close` around `middle`, inside `before` ... `after`.
struct DeepCase {
  const char* name;
  const char* before;
  const char* open;
  const char* middle;
  const char* close;
  const char* after;
};

const DeepCase kDeepCases[] = {
    {"parentheses", "module m; localparam p = ", "(", "1", ")", "; endmodule"},
    {"unary_operators", "module m; localparam p = ", "-(", "1", ")", "; endmodule"},
    {"conditional_operators", "module m; localparam p = ", "1 ? 2 : ", "3", "", "; endmodule"},
    {"implications", "module m; localparam p = ", "1 -> ", "1", "", "; endmodule"},
    {"attribute_values", "module m; localparam p = ", "- (* a = ", "1", " *) 1", "; endmodule"},
    {"modules", "", "module m; ", "", "endmodule ", ""},
    {"interfaces", "", "interface i; ", "", "endinterface ", ""},
    {"checkers", "", "checker c; ", "", "endchecker ", ""},
    {"class_parameters", "bind t n #(", "c#(", "int", ")::t", ") i();"},
    {"expression_parentheses", "bind t n #(", "(", "a", ")", ") i();"},
    {"unclosed_parentheses", "module m; localparam p = ", "(", "1", ")", " endmodule"},
};

std::string text_of(const DeepCase& c, size_t depth) {
  std::string text = c.before;
  for (size_t i = 0; i < depth; ++i) text += c.open;
  text += c.middle;
  for (size_t i = 0; i < depth; ++i) text += c.close;
  return text + c.after + "\n";
}

struct Tokens {
  std::string text;
  preprocessor::PreprocessorCache cache;
  std::vector<SpannedToken> list;

  explicit Tokens(std::string source) : text(std::move(source)) {
    preprocessor::PreprocessorState state({}, {});
    preprocessor::preprocess_text(text, "deep.sv", state, cache, list);
  }
};

bool cut(const ParseOutcome& outcome) {
  if (outcome.source_text != nullptr || outcome.error.expected.empty()) return false;
  const Expectation& last = outcome.error.expected.back();
  return last.kind == Expectation::Kind::Label && last.label == kTooDeeplyNestedLabel;
}

ParseOutcome parsed(const std::vector<SpannedToken>& tokens, size_t limit, ParsePasses passes) {
  kolva_syntax::Arena arena;
  // The tree goes with the arena; whether there was one is all that is asked.
  return parse(tokens, arena, ParseOptions{.nesting_limit = limit, .passes = passes});
}

// The levels a parse of `tokens` reaches: the smallest limit at which it is not cut.
size_t levels_reached(const std::vector<SpannedToken>& tokens) {
  size_t low = 0;
  size_t high = 4096;
  while (low < high) {
    const size_t mid = (low + high) / 2;
    if (cut(parsed(tokens, mid, ParsePasses::Plain))) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return low;
}

class GrammarStackFrames : public ::testing::TestWithParam<DeepCase> {};

TEST_P(GrammarStackFrames, EachLevelTakesAtMostTheFrameAllowed) {
  const DeepCase& c = GetParam();
  kolva_test::PaintedStack stack(size_t{16} << 20);
  const Tokens shallow(text_of(c, 30));
  const Tokens deep(text_of(c, 90));
  const size_t levels[2] = {levels_reached(shallow.list), levels_reached(deep.list)};
  for (ParsePasses passes : {ParsePasses::Fast, ParsePasses::Plain}) {
    kolva_test::Measured m{{levels[0], levels[1]}, {}};
    int run = 0;
    for (const Tokens* tokens : {&shallow, &deep}) {
      const size_t limit = levels[run];
      m.depth[run++] = stack.depth_of([&] { EXPECT_FALSE(cut(parsed(tokens->list, limit, passes))); });
    }
    kolva_test::expect_within_frames(std::string(c.name) + (passes == ParsePasses::Fast ? " fast" : " plain"), m,
                                     kStackFrames.parser_level);
  }
}

TEST_P(GrammarStackFrames, OnASmallStackEveryPassStopsAtTheSameDepth) {
  const Tokens deep(text_of(GetParam(), 20000));
  kolva_test::on_small_stack(256 << 10, [&] {
    EXPECT_TRUE(cut(parsed(deep.list, kMaxNesting, ParsePasses::FastThenPlain)));
    testing::expect_same_outcome(deep.list, {}, GetParam().name);
  });
}

INSTANTIATE_TEST_SUITE_P(Cases, GrammarStackFrames, ::testing::ValuesIn(kDeepCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolva_parser
