// The C++ front end over one file, as a user calls it: lexing, preprocessing and parsing the
// text (the work of the peer's SyntaxTree.fromText), and the parse alone over the preprocessed
// tokens, and a parse that fails at the end of the file (the fast pass, then the recording pass
// over the whole file). Prints the best pass of each in seconds and MB/s, the tree's arena and
// the tokens.
// With the word `memory` after the pass count it runs one whole call and prints the peak
// resident memory of the process, so that no timing pass inflates it.
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/bench.hpp"
#include "kolva-parser/src/parser/mod.hpp"
#include "kolva-parser/src/preprocessor/mod.hpp"
#include "kolva-syntax/generated/source_text/system_verilog_source_text.hpp"
#include "kolva-syntax/src/iter.hpp"

namespace {

using kolva_parser::SpannedToken;

// Lexes and preprocesses `source` into `tokens`; false when the preprocessor reports an error.
bool preprocessed(const std::string& source, const char* file, kolva_parser::preprocessor::PreprocessorCache& cache,
                  std::vector<SpannedToken>& tokens) {
  kolva_parser::preprocessor::PreprocessorState state({}, {});
  return kolva_parser::preprocessor::preprocess_text(source, file, state, cache, tokens);
}

struct Parsed {
  size_t descriptions = 0;
  size_t arena_bytes = 0;
};

// Parses `tokens`; false, with a message, when the parse fails.
bool parsed(const std::vector<SpannedToken>& tokens, Parsed& out) {
  kolva_syntax::Arena arena;
  const kolva_parser::ParseOutcome outcome = kolva_parser::parse(tokens, arena);
  if (outcome.source_text == nullptr) {
    std::fprintf(stderr, "parse failed at byte %zu\n", outcome.error.span.bytes.start);
    return false;
  }
  out.descriptions = kolva_syntax::Node(outcome.source_text).children().size();
  out.arena_bytes = arena.bytes_reserved();
  return true;
}

// The tokens with a stray `module` after the last one: the fast pass fails at the end of the
// file, so the parse runs the recording pass over all of it to build the error.
std::vector<SpannedToken> with_error_at_end(const std::vector<SpannedToken>& tokens) {
  std::vector<SpannedToken> out = tokens;
  if (!out.empty()) out.push_back(SpannedToken{kolva_parser::TokenKind::Module, out.back().span});
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  kolva_bench::Input input;
  if (const int status = kolva_bench::read_input(argc, argv, "kolva_parse_bench", input)) return status;
  const std::string& source = input.source;
  const char* file = argv[1];

  if (argc > 3 && std::strcmp(argv[3], "memory") == 0) {
    kolva_parser::preprocessor::PreprocessorCache cache;
    std::vector<SpannedToken> tokens;
    Parsed tree;
    if (!preprocessed(source, file, cache, tokens) || !parsed(tokens, tree)) return 1;
    std::printf("peak_rss_mb %.1f\n", kolva_bench::peak_rss_mb());
    return 0;
  }

  kolva_bench::BestTime whole;
  for (int pass = 0; pass < input.passes; ++pass) {
    whole.start();
    kolva_parser::preprocessor::PreprocessorCache cache;
    std::vector<SpannedToken> tokens;
    Parsed tree;
    if (!preprocessed(source, file, cache, tokens) || !parsed(tokens, tree)) return 1;
    whole.stop();
  }

  kolva_parser::preprocessor::PreprocessorCache cache;
  std::vector<SpannedToken> tokens;
  if (!preprocessed(source, file, cache, tokens)) return 1;
  kolva_bench::BestTime parse_alone;
  Parsed tree;
  for (int pass = 0; pass < input.passes; ++pass) {
    parse_alone.start();
    if (!parsed(tokens, tree)) return 1;
    parse_alone.stop();
  }

  const std::vector<SpannedToken> failing = with_error_at_end(tokens);
  kolva_bench::BestTime error_at_end;
  for (int pass = 0; pass < input.passes; ++pass) {
    error_at_end.start();
    kolva_syntax::Arena arena;
    if (kolva_parser::parse(failing, arena).source_text != nullptr) return 1;
    error_at_end.stop();
  }

  const double mb = static_cast<double>(source.size()) / 1e6;
  std::printf(
      "bytes %zu tokens %zu descriptions %zu whole_seconds %.4f whole_mb_per_s %.1f parse_seconds %.4f "
      "parse_mb_per_s %.1f arena_bytes %zu error_at_end_seconds %.4f error_at_end_mb_per_s %.1f\n",
      source.size(), tokens.size(), tree.descriptions, whole.seconds(), mb / whole.seconds(), parse_alone.seconds(),
      mb / parse_alone.seconds(), tree.arena_bytes, error_at_end.seconds(), mb / error_at_end.seconds());
  return 0;
}
