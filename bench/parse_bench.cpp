// The C++ parser alone over one file: the file is lexed once, then `parse` runs over its
// tokens in several passes; prints the best pass in MB/s, the tree's arena and the peak
// resident memory of the process.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kolva-parser/src/lexer/lexer.hpp"
#include "kolva-parser/src/parser/mod.hpp"
#include "kolva-syntax/generated/source_text/system_verilog_source_text.hpp"
#include "kolva-syntax/src/iter.hpp"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kolva_parse_bench FILE [PASSES]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  const std::string source = buffer.str();
  const int passes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

  // What the preprocessor would hand on: no comments and no newlines.
  std::vector<kolva_parser::SpannedToken> tokens;
  kolva_parser::Lexer lexer(source, argv[1]);
  for (kolva_parser::SpannedToken token; lexer.next(token);) {
    const kolva_parser::TokenKind kind = token.token.kind;
    if (kind == kolva_parser::TokenKind::OnelineComment || kind == kolva_parser::TokenKind::BlockComment ||
        kind == kolva_parser::TokenKind::Newline) {
      continue;
    }
    tokens.push_back(token);
  }

  double best = 1e30;
  size_t descriptions = 0;
  size_t arena_bytes = 0;
  for (int pass = 0; pass < passes; ++pass) {
    kolva_syntax::Arena arena;
    const auto start = std::chrono::steady_clock::now();
    const kolva_parser::ParseOutcome outcome = kolva_parser::parse(tokens, arena);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (outcome.source_text == nullptr) {
      std::fprintf(stderr, "parse failed at byte %zu\n", outcome.error.span.bytes.start);
      return 1;
    }
    best = std::min(best, took.count());
    descriptions = kolva_syntax::Node(outcome.source_text).children().size();
    arena_bytes = arena.bytes_reserved();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double mb = static_cast<double>(source.size()) / 1e6;
  std::printf("bytes %zu tokens %zu descriptions %zu seconds %.4f mb_per_s %.1f arena_mb %.1f peak_rss_mb %.1f\n",
              source.size(), tokens.size(), descriptions, best, mb / best, static_cast<double>(arena_bytes) / 1e6,
              static_cast<double>(usage.ru_maxrss) / 1024.0);
  return 0;
}
