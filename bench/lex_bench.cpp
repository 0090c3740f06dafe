// The C++ scanner alone over one file: the best of several passes, in MB/s with its CPU time, and
// the peak resident memory of the process.
#include <cstdio>

#include "bench/bench.hpp"
#include "kolva-parser/src/lexer/lexer.hpp"

int main(int argc, char** argv) {
  kolva_bench::Input input;
  if (const int status = kolva_bench::read_input(argc, argv, "kolva_lex_bench FILE [PASSES]", input)) return status;
  const std::string& source = input.source;

  kolva_bench::BestTime time;
  size_t tokens = 0;
  size_t checksum = 0;
  for (int pass = 0; pass < input.passes; ++pass) {
    time.start();
    kolva_syntax::SpanPlaces places;
    kolva_parser::Lexer lexer(source, places, places.place(input.file, nullptr, nullptr));
    kolva_parser::SpannedToken token;
    size_t count = 0;
    while (lexer.next(token)) {
      ++count;
      checksum += static_cast<size_t>(token.kind()) + token.span.end;
    }
    time.stop();
    tokens = count;
  }
  const double mb = static_cast<double>(source.size()) / 1e6;
  std::printf("bytes %zu tokens %zu", source.size(), tokens);
  kolva_bench::print_time("", time, mb);
  std::printf(" peak_rss_mb %.1f checksum %zu\n", kolva_bench::peak_rss_mb(), checksum);
  return 0;
}
