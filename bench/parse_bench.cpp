// The C++ parser alone over one file: the file is lexed once, then `parse` runs over its
// tokens in several passes; prints the best pass in MB/s, the tree's arena and the peak
// resident memory of the process.
#include <cstdio>
#include <vector>

#include "bench/bench.hpp"
#include "kolva-parser/src/lexer/lexer.hpp"
#include "kolva-parser/src/parser/mod.hpp"
#include "kolva-syntax/generated/source_text/system_verilog_source_text.hpp"
#include "kolva-syntax/src/iter.hpp"

int main(int argc, char** argv) {
  kolva_bench::Input input;
  if (const int status = kolva_bench::read_input(argc, argv, "kolva_parse_bench", input)) return status;
  const std::string& source = input.source;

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

  kolva_bench::BestTime time;
  size_t descriptions = 0;
  size_t arena_bytes = 0;
  for (int pass = 0; pass < input.passes; ++pass) {
    kolva_syntax::Arena arena;
    time.start();
    const kolva_parser::ParseOutcome outcome = kolva_parser::parse(tokens, arena);
    time.stop();
    if (outcome.source_text == nullptr) {
      std::fprintf(stderr, "parse failed at byte %zu\n", outcome.error.span.bytes.start);
      return 1;
    }
    descriptions = kolva_syntax::Node(outcome.source_text).children().size();
    arena_bytes = arena.bytes_reserved();
  }
  const double mb = static_cast<double>(source.size()) / 1e6;
  std::printf("bytes %zu tokens %zu descriptions %zu seconds %.4f mb_per_s %.1f arena_mb %.1f peak_rss_mb %.1f\n",
              source.size(), tokens.size(), descriptions, time.seconds(), mb / time.seconds(),
              static_cast<double>(arena_bytes) / 1e6, kolva_bench::peak_rss_mb());
  return 0;
}
