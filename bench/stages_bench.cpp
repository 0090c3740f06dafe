// The C++ front end over a set of files (a code base, or generated files), as a tool reads a code
// base: every file in turn is lexed, preprocessed with its include directories, or lexed,
// preprocessed and parsed (the work of the peer's SyntaxTree.fromText), and the parse alone runs
// over the preprocessed tokens. Each stage keeps what it made of every file until it has read
// them all.
//
// The manifest names one file a line, its include directories after it, separated by tabs.
// Prints the best pass of each stage in seconds and MB/s, with the CPU seconds of that pass and
// its CPU ms per MB. With `cold STAGE` after the pass count it runs that stage once in this fresh
// process and prints the same figures of it, and the resident memory before it and its peak.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench.hpp"
#include "kolva-parser/src/lexer/lexer.hpp"
#include "kolva-parser/src/parser/mod.hpp"
#include "kolva-parser/src/preprocessor/mod.hpp"

namespace {

using kolva_parser::SpannedToken;

using kolva_bench::File;

// What one stage made of one file.
struct Made {
  std::vector<SpannedToken> tokens;
  kolva_parser::preprocessor::PreprocessorCache cache;
  kolva_syntax::Arena arena;
};

enum class Stage { Lex, Preprocess, Whole, ParseAlone };

bool stage_of(const char* name, Stage& stage) {
  const std::pair<const char*, Stage> names[] = {
      {"lex", Stage::Lex}, {"preprocess", Stage::Preprocess}, {"whole", Stage::Whole}, {"parse", Stage::ParseAlone}};
  for (const auto& [text, value] : names) {
    if (std::strcmp(name, text) == 0) {
      stage = value;
      return true;
    }
  }
  return false;
}

void lex(const File& file, Made& made) {
  kolva_parser::Lexer lexer(file.source, made.cache.places(), made.cache.places().place(file.path, nullptr, nullptr));
  for (SpannedToken token; lexer.next(token);) made.tokens.push_back(token);
}

// False when the preprocessor reports an error.
bool preprocess(const File& file, Made& made) {
  std::vector<std::string_view> includes(file.include_paths.begin(), file.include_paths.end());
  kolva_parser::preprocessor::PreprocessorState state(std::move(includes), {});
  return kolva_parser::preprocessor::preprocess_text(file.source, file.path, state, made.cache, made.tokens);
}

// Whether the file gave a tree.
bool parse(Made& made) { return kolva_parser::parse(made.tokens, made.arena).source_text != nullptr; }

// Runs `stage` over every file; `prepared` holds the preprocessed tokens for the parse alone.
// Returns the number of files whose stage failed.
size_t run(Stage stage, const std::vector<File>& files, std::vector<std::unique_ptr<Made>>& prepared,
           std::vector<std::unique_ptr<Made>>& made) {
  size_t failed = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    if (stage == Stage::ParseAlone) {
      failed += !parse(*prepared[i]);
      continue;
    }
    made.push_back(std::make_unique<Made>());
    switch (stage) {
      case Stage::Lex: lex(files[i], *made.back()); break;
      case Stage::Preprocess: failed += !preprocess(files[i], *made.back()); break;
      case Stage::Whole: failed += !(preprocess(files[i], *made.back()) && parse(*made.back())); break;
      case Stage::ParseAlone: break;
    }
  }
  return failed;
}

std::vector<std::unique_ptr<Made>> preprocessed(const std::vector<File>& files) {
  std::vector<std::unique_ptr<Made>> none, made;
  run(Stage::Preprocess, files, none, made);
  return made;
}

// The trees of the parse alone go into each file's arena: a fresh set of files for every pass.
void clear_trees(std::vector<std::unique_ptr<Made>>& prepared) {
  for (auto& made : prepared) made->arena = kolva_syntax::Arena();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<File> files;
  if (argc < 2 || !kolva_bench::read_manifest(argv[1], files)) {
    std::fprintf(stderr, "usage: kolva_stages_bench MANIFEST [PASSES [cold lex|preprocess|whole|parse]]\n");
    return 2;
  }
  const int passes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  size_t bytes = 0;
  for (const File& file : files) bytes += file.source.size();
  const double mb = static_cast<double>(bytes) / 1e6;

  if (argc > 4 && std::strcmp(argv[3], "cold") == 0) {
    Stage stage;
    if (!stage_of(argv[4], stage)) return 2;
    std::vector<std::unique_ptr<Made>> prepared, made;
    if (stage == Stage::ParseAlone) prepared = preprocessed(files);
    const double before = kolva_bench::current_rss_mb();
    kolva_bench::BestTime time;
    time.start();
    run(stage, files, prepared, made);
    time.stop();
    kolva_bench::print_time("", time, mb);
    std::printf(" before_mb %.1f peak_rss_mb %.1f\n", before, kolva_bench::peak_rss_mb());
    return 0;
  }

  std::printf("files %zu bytes %zu", files.size(), bytes);
  std::vector<std::unique_ptr<Made>> prepared = preprocessed(files);
  const std::pair<const char*, Stage> stages[] = {
      {"lex", Stage::Lex}, {"preprocess", Stage::Preprocess}, {"whole", Stage::Whole}, {"parse", Stage::ParseAlone}};
  for (const auto& [name, stage] : stages) {
    kolva_bench::BestTime time;
    size_t failed = 0;
    for (int pass = 0; pass < passes; ++pass) {
      std::vector<std::unique_ptr<Made>> made;
      clear_trees(prepared);
      time.start();
      failed = run(stage, files, prepared, made);
      time.stop();
    }
    kolva_bench::print_time(std::string(name) + "_", time, mb);
    std::printf(" %s_failed %zu", name, failed);
  }
  std::printf("\n");
  return 0;
}
