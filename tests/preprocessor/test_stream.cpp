// The preprocessor's token stream over a source that reads ahead in runs: whatever it read ahead,
// a token is charged to the call's budget only once the stream gives it out, as one at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kolva-parser/src/preprocessor/stream.hpp"

namespace kolva_parser::preprocessor {
namespace {

// A text's tokens, each spent from a budget as it is handed on; once the budget refuses one the
// source has ended, as an included file does.
class Budgeted final : public TokenSource {
 public:
  Budgeted(std::string_view text, size_t budget)
      : lexer_(text, places_, places_.place("t.sv", nullptr, nullptr)), budget_(budget) {}
  bool next(SpannedToken& out) override { return !ended_ && lexer_.next(out) && hand_on(1) == 1; }
  size_t next_run(SpannedToken* out, size_t max) override { return ended_ ? 0 : lexer_.next_run(out, max); }
  size_t hand_on(size_t count) override {
    const size_t given = ended_ ? 0 : std::min(count, budget_);
    budget_ -= given;
    ended_ = ended_ || given < count;
    return given;
  }
  size_t budget() const { return budget_; }

 private:
  kolva_syntax::SpanPlaces places_;
  Lexer lexer_;
  size_t budget_;
  bool ended_ = false;
};

enum class Reader { Next, PeekThenNext, RunsThenNext };

// The texts of up to `wanted` tokens taken from the front of `stream` in the reader's way.
std::vector<std::string> take(TokenIterator& stream, Reader reader, size_t wanted) {
  std::vector<std::string> taken;
  SpannedToken t;
  while (taken.size() < wanted) {
    if (reader == Reader::PeekThenNext && stream.peek() == nullptr) break;
    if (reader == Reader::RunsThenNext) {
      const std::span<const SpannedToken> ahead = stream.run_ahead();
      const size_t some = std::min({ahead.size(), size_t{3}, wanted - taken.size()});
      if (some > 0) {
        const size_t got = stream.skip(some);
        for (size_t i = 0; i < got; ++i) taken.emplace_back(ahead[i].text());
        if (got < some) break;
        continue;
      }
    }
    if (!stream.next(t)) break;
    taken.emplace_back(t.text());
  }
  return taken;
}

// The name of token `i` of the text.
std::string name(size_t i) {
  std::string text = "t";
  text += std::to_string(i);
  return text;
}

struct StreamCase {
  const char* name;
  Reader reader;
  size_t budget;
  size_t wanted;
};

class BudgetedStream : public ::testing::TestWithParam<StreamCase> {};

TEST_P(BudgetedStream, ChargesOnlyWhatItGivesOut) {
  std::string text;
  for (size_t i = 0; i < 300; ++i) text += name(i) + " ";
  const StreamCase& c = GetParam();
  Budgeted source(text, c.budget);
  TokenIterator stream(source);
  const std::vector<std::string> taken = take(stream, c.reader, c.wanted);
  const size_t expected = std::min({c.wanted, c.budget, size_t{300}});
  ASSERT_EQ(taken.size(), expected);
  for (size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(taken[i], name(i));
  EXPECT_EQ(source.budget(), c.budget - expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BudgetedStream,
    ::testing::Values(StreamCase{"next_a_few", Reader::Next, 1000, 5},
                      StreamCase{"next_past_a_run", Reader::Next, 1000, 130},
                      StreamCase{"next_to_the_budget", Reader::Next, 40, 1000},
                      StreamCase{"peek_a_few", Reader::PeekThenNext, 1000, 5},
                      StreamCase{"peek_to_the_budget", Reader::PeekThenNext, 129, 1000},
                      StreamCase{"runs_a_few", Reader::RunsThenNext, 1000, 7},
                      StreamCase{"runs_to_the_budget_inside_a_skip", Reader::RunsThenNext, 41, 1000},
                      StreamCase{"runs_to_the_end", Reader::RunsThenNext, 1000, 1000},
                      StreamCase{"no_budget", Reader::RunsThenNext, 0, 10}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolva_parser::preprocessor
