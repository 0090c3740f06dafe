// The C++ scanner alone over one file: the best of several passes, in MB/s, and the peak
// resident memory of the process.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "kolva-parser/src/lexer/lexer.hpp"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kolva_lex_bench FILE [PASSES]\n");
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

  double best = 1e30;
  size_t tokens = 0;
  size_t checksum = 0;
  for (int pass = 0; pass < passes; ++pass) {
    const auto start = std::chrono::steady_clock::now();
    kolva_parser::Lexer lexer(source, argv[1]);
    kolva_parser::SpannedToken token;
    size_t count = 0;
    while (lexer.next(token)) {
      ++count;
      checksum += static_cast<size_t>(token.token.kind) + token.span.bytes.end;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
    tokens = count;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double mb = static_cast<double>(source.size()) / 1e6;
  std::printf("bytes %zu tokens %zu seconds %.4f mb_per_s %.1f peak_rss_mb %.1f checksum %zu\n", source.size(),
              tokens, best, mb / best, static_cast<double>(usage.ru_maxrss) / 1024.0, checksum);
  return 0;
}
