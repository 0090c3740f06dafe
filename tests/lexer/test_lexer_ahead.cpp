// Scanning ahead in stretches gives exactly one scanner's tokens, wherever the cuts fall: inside
// block comments, strings and pasted names, at CRLF line ends, and where no stretch lines up
// again until the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kolva-parser/src/lexer/lexer_ahead.hpp"
#include "kolva-parser/src/preprocessor/mod.hpp"

namespace kolva_parser {
namespace {

struct Scanned {
  TokenKind kind;
  std::string text;
  uint32_t start, end;
  bool touches_number;
  bool operator==(const Scanned&) const = default;
};

template <class Scanner>
std::vector<SpannedToken> all_of(Scanner& scanner) {
  std::vector<SpannedToken> out;
  for (SpannedToken t; scanner.next(t);) out.push_back(t);
  return out;
}

std::vector<Scanned> scanned(const std::vector<SpannedToken>& tokens) {
  std::vector<Scanned> out;
  for (const SpannedToken& t : tokens) out.push_back(Scanned{t.kind(), std::string(t.text()), t.span.start, t.span.end, t.touches_number()});
  return out;
}

std::vector<Scanned> one_scanner(std::string_view text) {
  kolva_syntax::SpanPlaces places;
  Lexer lexer(text, places, places.place("t.sv", nullptr, nullptr));
  return scanned(all_of(lexer));
}

std::vector<SpannedToken> all_in_runs(LexerAhead& scanner, size_t run) {
  std::vector<SpannedToken> out;
  for (;;) {
    const size_t given = out.size();
    out.resize(given + run);
    const size_t taken = scanner.next_run(out.data() + given, run);
    out.resize(given + taken);
    if (taken == 0) return out;
  }
}

// Read once the scanner and its threads are gone: the long texts they kept live in the store.
// A pool of one thread starts none: the caller scans every stretch itself. Runs of 0 tokens are
// tokens taken one at a time.
std::vector<Scanned> ahead(std::string_view text, size_t stretch_bytes, size_t pool_threads, size_t run = 0) {
  kolva_syntax::SpanPlaces places;
  std::vector<SpannedToken> tokens;
  {
    WorkerPool pool(nullptr, pool_threads);
    LexerAhead lexer(text, places, places.place("t.sv", nullptr, nullptr), pool, LexAheadOptions{stretch_bytes});
    tokens = run == 0 ? all_of(lexer) : all_in_runs(lexer, run);
  }
  return scanned(tokens);
}

std::string repeated(std::string_view text, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += text;
  return out;
}

struct Case {
  const char* name;
  std::string text;
};

const Case kCases[] = {
    {"code", repeated("module m(input a, output b);\n  assign b = a + 4'hF; // note\nendmodule\n", 40)},
    {"block_comments_over_lines", repeated("a /* one\n two\n three */ b\n", 40)},
    {"comment_to_the_end", "x\n/* never\nclosed\n" + repeated("y z\n", 50)},
    {"strings_over_lines", repeated("s = \"a\\\nb\"; t = \"\"\"one\ntwo\"\"\";\n", 40)},
    {"crlf", repeated("a = b;\r\n// c\r\n", 60)},
    {"pasted_and_macros", repeated("`define M(x) x``_y \\\n  + 1\n`M(a)\n", 40)},
    {"no_line_breaks", repeated("a + b ", 200)},
    {"time_literals", repeated("#1ns a = 1;\n2.5us s <= 0; #1 ps\n1_0fs\n", 40)},
    {"blanks_at_the_end", "a\n" + repeated(" ", 100)},
    {"nul_and_bytes", repeated(std::string("a\0b\n\xff\xfe c\n", 10), 30)},
    {"empty", ""},
    {"byte_order_marks", "\xEF\xBB\xBF" + repeated("a\n\xEF\xBB\xBF b\n", 40)},
    {"byte_order_mark_alone", "\xEF\xBB\xBF"},
    {"long_texts", repeated("// " + std::string(70, 'c') + "\n" + std::string(63, 'n') + " = \"" + std::string(100, 's') +
                                "\"; \\" + std::string(64, 'e') + " \n",
                            30)},
};

class LexAhead : public ::testing::TestWithParam<Case> {};

TEST_P(LexAhead, GivesOneScannersTokens) {
  const Case& c = GetParam();
  const std::vector<Scanned> expected = one_scanner(c.text);
  for (size_t stretch : {1, 5, 17, 64, 1000}) {
    for (size_t threads : {1, 2, 4}) {
      EXPECT_EQ(ahead(c.text, stretch, threads), expected) << "stretches of " << stretch << ", threads " << threads;
    }
  }
}

TEST_P(LexAhead, GivesOneScannersTokensInRuns) {
  const Case& c = GetParam();
  const std::vector<Scanned> expected = one_scanner(c.text);
  for (size_t stretch : {1, 17, 1000}) {
    for (size_t run : {1, 3, 128}) {
      EXPECT_EQ(ahead(c.text, stretch, 4, run), expected) << "stretches of " << stretch << ", runs of " << run;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LexAhead, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A stretch of this length is scanned before the caller reads it, or while; the caller reads it
// whole either way, and leaving early stops the threads.
TEST(LexAhead, StopsWhenLeftEarly) {
  const std::string text = repeated("a = b + c;\n", 5000);
  kolva_syntax::SpanPlaces places;
  WorkerPool pool(nullptr, 5);
  LexerAhead lexer(text, places, places.place("t.sv", nullptr, nullptr), pool, LexAheadOptions{64});
  SpannedToken t;
  ASSERT_TRUE(lexer.next(t));
  EXPECT_EQ(t.kind(), TokenKind::SimpleIdentifier);
}

// A comment over many stretches sends the caller scanning alone past stretches that threads may
// still be scanning; leaving one waits for its scan rather than freeing tokens a thread is writing.
TEST(LexAhead, PassesOverStretchesStillBeingScanned) {
  const std::string text = "a /*" + repeated(" x y z\n", 400) + "*/ b\n" + repeated("c d e\n", 400);
  const std::vector<Scanned> expected = one_scanner(text);
  for (int run = 0; run < 50; ++run) {
    ASSERT_EQ(ahead(text, 16, 5), expected) << "run " << run;
  }
}

// The preprocessor scans a long text ahead; its output is the one a single scanner feeds it.
TEST(LexAhead, PreprocessesALongTextAsOneScannerWould) {
  const std::string text = repeated("`define W 8\n/* a\n comment */ module m; logic [`W-1:0] x; endmodule\n", 6000);
  WorkerPool pool(nullptr, 2);
  ASSERT_TRUE(LexerAhead::pays(text.size(), pool));
  preprocessor::PreprocessorCache ahead_cache;
  preprocessor::PreprocessorState ahead_state({}, {});
  std::vector<SpannedToken> scanned_ahead;
  ASSERT_TRUE(preprocessor::preprocess_text(text, "t.sv", ahead_state, ahead_cache, scanned_ahead, &pool));

  preprocessor::PreprocessorCache cache;
  preprocessor::PreprocessorState state({}, {});
  state.set_main_source("t.sv", text);
  kolva_syntax::SpanPlaces& places = cache.places();
  struct OneScanner final : preprocessor::TokenSource {
    explicit OneScanner(Lexer lexer) : lexer(lexer) {}
    Lexer lexer;
    bool next(SpannedToken& out) override { return lexer.next(out); }
  } source(Lexer(text, places, places.place("t.sv", nullptr, nullptr)));
  std::vector<SpannedToken> scanned;
  ASSERT_TRUE(preprocessor::preprocess(source, state, cache, scanned));

  ASSERT_EQ(scanned_ahead.size(), scanned.size());
  for (size_t i = 0; i < scanned.size(); ++i) {
    ASSERT_TRUE(scanned_ahead[i].token() == scanned[i].token()) << "token " << i;
    ASSERT_EQ(scanned_ahead[i].span.start, scanned[i].span.start) << "token " << i;
    ASSERT_EQ(scanned_ahead[i].span.end, scanned[i].span.end) << "token " << i;
  }
}

}  // namespace
}  // namespace kolva_parser
