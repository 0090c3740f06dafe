// The paths a call takes on several CPUs, for the profile: the samples named, repeated into one
// text long enough to be scanned ahead and read in stretches, preprocessed and parsed on a pool of
// four threads whatever the CPUs of the machine that builds, once as it is and once with an error
// at its end. train.py runs it beside the module's training.
//
//   kolva_train_threads FILE...
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kolva-parser/src/parser/mod.hpp"
#include "kolva-parser/src/preprocessor/mod.hpp"

namespace {

// About four times what a thread of the scan ahead and of the stretches takes at least.
constexpr size_t kTextBytes = size_t{1} << 20;
constexpr size_t kThreads = 4;

std::string repeated(const std::vector<std::string>& files) {
  std::string once;
  for (const std::string& file : files) {
    std::ifstream in(file, std::ios::binary);
    once.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    once += '\n';
  }
  std::string text;
  while (!once.empty() && text.size() < kTextBytes) text += once;
  return text;
}

// Whether the call gave a tree.
bool parsed(const std::string& text) {
  kolva_parser::WorkerPool pool(nullptr, kThreads);
  kolva_parser::preprocessor::PreprocessorState state({}, {});
  kolva_parser::preprocessor::PreprocessorCache cache;
  std::vector<kolva_parser::SpannedToken> tokens;
  if (!kolva_parser::preprocessor::preprocess_text(text, "training.sv", state, cache, tokens, &pool)) return false;
  kolva_syntax::Arena arena;
  return kolva_parser::parse(tokens, arena, {.pool = &pool}).source_text != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string text = repeated(std::vector<std::string>(argv + 1, argv + argc));
  if (text.empty() || !parsed(text) || parsed(text + "\nmodule\n")) {
    std::fprintf(stderr, "kolva_train_threads: the samples named do not parse into one tree\n");
    return 1;
  }
  return 0;
}
