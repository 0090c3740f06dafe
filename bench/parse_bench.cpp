// The C++ front end over one file, as a user calls it: lexing, preprocessing and parsing the text
// with its include directories (the work of the peer's SyntaxTree.fromText), and the parse alone
// over the preprocessed tokens. A pass ends with the tree (or the error) in hand; dropping it is
// not timed, as the peer's is not.
//
//   kolva_parse_bench [-I DIR]... FILE|@MANIFEST [PASSES [clean|error|cold]]
//
// @MANIFEST reads the files a manifest names (one a line, its include directories after it,
// separated by tabs) as one text, in its order, with the union of their include directories.
// clean (the default): the best pass of each, in seconds with the CPU seconds of that pass, in
// MB/s and in CPU ms per MB, the tree's arena and the tokens; every call must give a tree.
// error: the same over the text with a stray `module` after its end, so that every call fails
// there: the fast pass, then the recording pass that builds the error.
// cold: one whole call in this fresh process: its figures as a pass's, and the peak resident
// memory of the process, which no other pass inflates.
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "bench/bench.hpp"
#include "kolva-parser/src/parser/mod.hpp"
#include "kolva-parser/src/preprocessor/mod.hpp"
#include "kolva-syntax/generated/source_text/system_verilog_source_text.hpp"
#include "kolva-syntax/src/iter.hpp"

namespace {

using kolva_parser::SpannedToken;

const char kUsage[] = "kolva_parse_bench [-I DIR]... FILE|@MANIFEST [PASSES [clean|error|cold]]";

// What a parse made: the tree or the error, in its arena.
struct Parse {
  kolva_syntax::Arena arena;
  kolva_parser::ParseOutcome outcome{};

  bool tree() const { return outcome.source_text != nullptr; }
};

// What a whole call made: the preprocessed tokens (none when the preprocessor reported an error)
// and their parse.
struct Call {
  kolva_parser::preprocessor::PreprocessorCache cache;
  std::vector<SpannedToken> tokens;
  bool preprocessed = false;
  Parse parse;
};

void preprocess(const std::string& source, const kolva_bench::Input& input, Call& call) {
  std::vector<std::string_view> includes(input.include_paths.begin(), input.include_paths.end());
  kolva_parser::preprocessor::PreprocessorState state(std::move(includes), {});
  call.preprocessed = kolva_parser::preprocessor::preprocess_text(source, input.file, state, call.cache, call.tokens);
}

void parse(const std::vector<SpannedToken>& tokens, Parse& parse) {
  parse.outcome = kolva_parser::parse(tokens, parse.arena);
}

// Whether a call ended as expected: preprocessed, and with a tree unless the text ends in an error.
bool as_expected(const Call& call, const Parse& parse, bool error) {
  if (!call.preprocessed) {
    std::fprintf(stderr, "the preprocessor reports an error\n");
    return false;
  }
  if (parse.tree() == error) {
    if (parse.tree()) std::fprintf(stderr, "the text with an error at its end gave a tree\n");
    else std::fprintf(stderr, "parse failed at byte %zu\n", parse.outcome.error.span.bytes.start);
    return false;
  }
  return true;
}

int cold(const std::string& source, const kolva_bench::Input& input) {
  kolva_bench::BestTime time;
  time.start();
  auto call = std::make_unique<Call>();
  preprocess(source, input, *call);
  if (call->preprocessed) parse(call->tokens, call->parse);
  time.stop();
  if (!as_expected(*call, call->parse, false)) return 1;
  std::printf("bytes %zu", source.size());
  kolva_bench::print_time("", time, static_cast<double>(source.size()) / 1e6);
  std::printf(" peak_rss_mb %.1f\n", kolva_bench::peak_rss_mb());
  return 0;
}

int warm(const std::string& source, const kolva_bench::Input& input, bool error) {
  kolva_bench::BestTime whole;
  for (int pass = 0; pass < input.passes; ++pass) {
    whole.start();
    auto call = std::make_unique<Call>();
    preprocess(source, input, *call);
    if (call->preprocessed) parse(call->tokens, call->parse);
    whole.stop();
    if (!as_expected(*call, call->parse, error)) return 1;
  }

  Call prepared;
  preprocess(source, input, prepared);
  kolva_bench::BestTime alone;
  size_t descriptions = 0, arena_bytes = 0;
  for (int pass = 0; pass < input.passes; ++pass) {
    alone.start();
    auto tree = std::make_unique<Parse>();
    parse(prepared.tokens, *tree);
    alone.stop();
    if (!as_expected(prepared, *tree, error)) return 1;
    if (tree->tree()) descriptions = kolva_syntax::Node(tree->outcome.source_text).children().size();
    arena_bytes = tree->arena.bytes_reserved();
  }

  const double mb = static_cast<double>(source.size()) / 1e6;
  std::printf("bytes %zu tokens %zu descriptions %zu arena_bytes %zu", source.size(), prepared.tokens.size(),
              descriptions, arena_bytes);
  kolva_bench::print_time("whole_", whole, mb);
  kolva_bench::print_time("parse_", alone, mb);
  std::printf("\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  kolva_bench::Input input;
  if (const int status = kolva_bench::read_input(argc, argv, kUsage, input)) return status;
  const std::string mode = input.mode.empty() ? "clean" : input.mode;
  if (mode == "cold") return cold(input.source, input);
  if (mode == "clean") return warm(input.source, input, false);
  if (mode == "error") return warm(input.source + "\nmodule\n", input, true);
  std::fprintf(stderr, "usage: %s\n", kUsage);
  return 2;
}
