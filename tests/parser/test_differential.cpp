// The fast parse against the plain one, and the plain one against the reference where it fails:
// over the shared corpus, the bundled files, the golden files of the parser tests and mutations
// of them, all must give the same tree or the same error, noted errors included, and they must
// stop alike where the nesting limit is passed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>
#include <string_view>
#include <string>
#include <vector>

#include <unistd.h>

#include "kolva-parser/src/preprocessor/mod.hpp"
#include "tests/parser/differential.hpp"

namespace kolva_parser {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The corpus stands beside the checkout, or beside the directory of worktrees.
fs::path corpus_directory() {
  const fs::path source(KOLVA_SOURCE_DIR);
  for (const fs::path& candidate : {source.parent_path() / "shared" / "corpus",
                                    source.parent_path().parent_path() / "shared" / "corpus"}) {
    if (fs::is_directory(candidate)) return candidate;
  }
  return {};
}

struct SourceSet {
  fs::path directory;
  std::vector<std::string> include_paths;
};

// The preprocessed tokens of one file: what the preprocessor gives, errors or not, since the
// parser takes whatever it is handed.
struct Preprocessed {
  preprocessor::PreprocessorCache cache;
  std::string text;
  std::vector<SpannedToken> tokens;
};

// The texts a preprocessing read, for the lines of its pragmas.
struct StateTexts final : SourceTexts {
  explicit StateTexts(const preprocessor::PreprocessorState& state) : state(state) {}
  std::optional<std::string_view> text_of(std::string_view file) override { return state.file_text(file); }
  const preprocessor::PreprocessorState& state;
};

// The tokens as parse() is handed them: pragma lines left out, as the binding leaves them.
void preprocess_file(const fs::path& path, const std::vector<std::string>& include_paths, Preprocessed& out) {
  out.text = read_file(path);
  std::vector<std::string_view> includes(include_paths.begin(), include_paths.end());
  preprocessor::PreprocessorState state(includes, {});
  const std::string file = path.string();
  preprocessor::preprocess_text(out.text, out.cache.retain_string(std::string_view(file)), state, out.cache,
                                out.tokens);
  StateTexts texts(state);
  drop_pragma_lines(out.tokens, texts);
}

std::vector<fs::path> files_in(const fs::path& directory) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    if (entry.is_regular_file() && entry.path().extension() == ".sv") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Variations of a token list that reach the places a well-formed file never does: a token
// dropped, doubled, or swapped with its neighbour, at positions spread over the list.
std::vector<std::vector<SpannedToken>> mutations(const std::vector<SpannedToken>& tokens, uint64_t seed) {
  std::vector<std::vector<SpannedToken>> out;
  if (tokens.size() < 2) return out;
  uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
  const auto next = [&state](size_t bound) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<size_t>(state % bound);
  };
  for (int i = 0; i < 12; ++i) {
    std::vector<SpannedToken> changed = tokens;
    const size_t at = next(tokens.size() - 1);
    switch (i % 3) {
      case 0: changed.erase(changed.begin() + static_cast<ptrdiff_t>(at)); break;
      case 1: changed.insert(changed.begin() + static_cast<ptrdiff_t>(at), changed[at]); break;
      case 2: std::swap(changed[at], changed[at + 1]); break;
    }
    out.push_back(std::move(changed));
  }
  return out;
}

// Parses the file, its mutations, and both again with a nesting limit low enough that real code
// passes it.
// Sources beyond this size are the suite's generated long inputs (chains and lists of 100,000
// items): their shape is one construct repeated, so mutating them finds nothing that their small
// cousins do not, at a cost that would dominate the suite.
constexpr size_t kMutatedSourceLimit = 64 * 1024;

// `unremembered`: the failures are also parsed without remembering (files that nest little).
void check_file(const fs::path& path, const std::vector<std::string>& include_paths, uint64_t seed,
                bool unremembered = false) {
  Preprocessed file;
  preprocess_file(path, include_paths, file);
  const std::string name = path.filename().string();
  testing::expect_same_outcome(file.tokens, {}, name);
  if (file.text.size() > kMutatedSourceLimit) return;
  testing::expect_same_outcome(file.tokens, ParseOptions{.nesting_limit = 3}, name + " nested at most 3 deep");
  for (const std::vector<SpannedToken>& changed : mutations(file.tokens, seed)) {
    testing::expect_same_outcome(changed, {}, name + " mutated");
    if (unremembered) testing::expect_remembering_changes_nothing(changed, name + " mutated");
  }
}

void check_set(const SourceSet& set, bool unremembered = false) {
  size_t files = 0;
  for (const fs::path& path : files_in(set.directory)) check_file(path, set.include_paths, ++files, unremembered);
  EXPECT_GT(files, 0u);
}

TEST(Differential, CommonCells) {
  const fs::path corpus = corpus_directory();
  if (corpus.empty()) GTEST_SKIP() << "the shared corpus is not present";
  check_set({corpus / "common_cells", {(corpus / "common_cells/include").string()}});
}

TEST(Differential, Axi) {
  const fs::path corpus = corpus_directory();
  if (corpus.empty()) GTEST_SKIP() << "the shared corpus is not present";
  check_set({corpus / "axi", {(corpus / "axi/include").string(), (corpus / "common_cells/include").string()}});
}

TEST(Differential, BundledFiles) {
  const fs::path source(KOLVA_SOURCE_DIR);
  check_set({source / "examples", {}}, true);
  check_set({source / "bench", {}}, true);
  check_set({source / "tests" / "parser", {}}, true);
}

// UVM's package with an error put into a copy of its library, where the recording pass takes
// most of the package's items as the fast pass read them: the error, its expectations and the
// report of the parse must be those of the recording pass that reads the whole text again.
TEST(Differential, UvmWithAnError) {
  const fs::path corpus = corpus_directory();
  if (corpus.empty()) GTEST_SKIP() << "the shared corpus is not present";
  struct Case {
    const char* file;    // of the library, where the error goes
    const char* anchor;  // the error goes after its first occurrence; empty: at the file's end
    const char* error;
  };
  const Case cases[] = {
      {"comps/uvm_comps.svh", "", "\nclass kolva_broken; function void f(); x = ; endfunction endclass\n"},
      {"uvm_pkg.sv", "", "\nmodule\n"},
      {"base/uvm_object.svh", "virtual class uvm_object extends uvm_void;", "\n  int = 1;\n"},
      {"base/uvm_object.svh", "", "\nclass kolva_late extends uvm_object; endclass int\n"},
  };
  for (const Case& c : cases) {
    const fs::path library = fs::path(::testing::TempDir()) / ("kolva_uvm_" + std::to_string(getpid()));
    fs::remove_all(library);
    fs::copy(corpus / "uvm-core/src", library, fs::copy_options::recursive);
    std::string text = read_file(library / c.file);
    const size_t at = *c.anchor == '\0' ? text.size() : text.find(c.anchor) + std::string_view(c.anchor).size();
    ASSERT_LE(at, text.size()) << c.anchor;
    text.insert(at, c.error);
    std::ofstream(library / c.file, std::ios::binary) << text;
    Preprocessed file;
    preprocess_file(library / "uvm_pkg.sv", {library.string()}, file);
    fs::remove_all(library);
    const std::string plain = testing::parsed_with(file.tokens, {}, ParsePasses::Plain);
    EXPECT_TRUE(plain.starts_with("error ")) << c.file << ": " << plain.substr(0, 200);
    for (const ParseOptions& each : {ParseOptions{.threads = 1}, testing::in_stretches({})}) {
      EXPECT_EQ(testing::parsed_with(file.tokens, each, ParsePasses::FastThenPlain), plain) << c.file << " " << c.anchor;
    }
  }
}

// The kind whose name is `name`.
std::optional<TokenKind> kind_named(std::string_view name) {
  for (size_t k = 0; k < kTokenKindCount; ++k) {
    if (token_kind_name(static_cast<TokenKind>(k)) == name) return static_cast<TokenKind>(k);
  }
  return std::nullopt;
}

// Tokens as the Python suite records them: a line "Kind start end file-length text-length", then
// the file name and the text, then a line break.
std::vector<SpannedToken> read_tokens(const std::string& data, preprocessor::PreprocessorCache& cache) {
  std::vector<SpannedToken> tokens;
  size_t at = 0;
  while (at < data.size()) {
    const size_t line_end = data.find('\n', at);
    std::istringstream head(data.substr(at, line_end - at));
    std::string name;
    size_t start = 0, end = 0, file_size = 0, text_size = 0;
    head >> name >> start >> end >> file_size >> text_size;
    const std::optional<TokenKind> kind = kind_named(name);
    EXPECT_TRUE(kind.has_value()) << name;
    const std::string_view file = cache.retain_string(std::string_view(data).substr(line_end + 1, file_size));
    const std::string_view text = cache.retain_string(std::string_view(data).substr(line_end + 1 + file_size, text_size));
    tokens.push_back({Token{kind.value_or(TokenKind::Error), text}, cache.token_span(kolva_syntax::Span{file, {start, end}}), cache.places()});
    at = line_end + 1 + file_size + text_size + 1;
  }
  return tokens;
}

// The share of the recorded inputs one run checks: KOLVA_RECORDED_SHARD "k/n" takes every n-th
// input in name order from the k-th, so that n runs side by side check them all; each input is
// mutated as in a run of them all.
struct Shard {
  size_t index = 0;
  size_t count = 1;
  bool takes(size_t position) const { return position % count == index; }
};

Shard recorded_shard() {
  Shard shard;
  const char* text = std::getenv("KOLVA_RECORDED_SHARD");
  if (text == nullptr) return shard;
  char slash = 0;
  std::istringstream in(text);
  in >> shard.index >> slash >> shard.count;
  if (!in || slash != '/' || shard.index >= shard.count) {
    ADD_FAILURE() << "KOLVA_RECORDED_SHARD is not k/n with k < n: " << text;
    return Shard{};
  }
  return shard;
}

std::vector<fs::path> token_list_files(const fs::path& directory) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (entry.path().extension() == ".tokens") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// What the Python tests parsed, as their session recorded it: sources beside the include
// directories of their call (one a line), and token lists handed over from Python. The Python
// suite runs this check last.
TEST(Differential, RecordedInputs) {
  const char* directory = std::getenv("KOLVA_RECORDED_INPUTS");
  if (directory == nullptr) GTEST_SKIP() << "KOLVA_RECORDED_INPUTS names no directory of recorded inputs";
  const Shard shard = recorded_shard();
  const std::vector<fs::path> sources = files_in(directory);
  size_t checked_sources = 0;
  for (size_t i = 0; i < sources.size(); ++i) {
    if (!shard.takes(i)) continue;
    ++checked_sources;
    std::vector<std::string> include_paths;
    std::istringstream lines(read_file(fs::path(sources[i]).replace_extension(".paths")));
    for (std::string line; std::getline(lines, line);) include_paths.push_back(line);
    check_file(sources[i], include_paths, i + 1);
  }
  const std::vector<fs::path> token_lists = token_list_files(directory);
  size_t checked_lists = 0;
  for (size_t i = 0; i < token_lists.size(); ++i) {
    if (!shard.takes(i)) continue;
    ++checked_lists;
    preprocessor::PreprocessorCache cache;
    const std::vector<SpannedToken> tokens = read_tokens(read_file(token_lists[i]), cache);
    const std::string name = token_lists[i].filename().string();
    testing::expect_same_outcome(tokens, {}, name);
    for (const std::vector<SpannedToken>& changed : mutations(tokens, i + 1)) {
      testing::expect_same_outcome(changed, {}, name + " mutated");
    }
  }
  std::printf("%zu recorded sources, %zu recorded token lists\n", checked_sources, checked_lists);
}

// Beyond the nesting limit every mode stops at the same place, whatever alternatives it skips.
TEST(Differential, NestingBeyondTheLimit) {
  for (const char* open : {"module m; ", "checker c; ", "localparam p = (", "localparam q = - (* a = "}) {
    std::string source;
    for (int i = 0; i < 40; ++i) source += open;
    source += "1";
    Preprocessed file;
    preprocessor::PreprocessorState state({}, {});
    file.text = source;
    preprocessor::preprocess_text(file.text, "deep.sv", state, file.cache, file.tokens);
    for (size_t limit : {size_t{0}, size_t{1}, size_t{7}, size_t{39}, kMaxNesting}) {
      testing::expect_same_outcome(file.tokens, ParseOptions{.nesting_limit = limit}, source.substr(0, 20));
    }
  }
}

// A unit of many items forgets, as it goes, what its items remembered: the tree, or the error
// and its expectations, stay those of every mode, a long chain handed on inside one of its items
// included.
TEST(Differential, LargeUnits) {
  std::string assignments;
  std::string fields;
  std::string chain = "if (c) begin end";
  for (int i = 0; i < 3000; ++i) {
    assignments += "assign w" + std::to_string(i) + " = ((a + (b)));\n";
    fields += "int f" + std::to_string(i) + " = ((1));\n";
    chain += " else if (c) begin end";
  }
  for (const std::string& source :
       {"module m;\n" + assignments + chain + "\nendmodule\n", "module m;\n" + assignments + "wire ;\nendmodule\n",
        "module m;\n" + chain + "\n" + assignments + "assign = 1;\nendmodule\n",
        "class c;\n" + fields + "endclass\n", "package p;\n" + fields + "int = 1;\nendpackage\n"}) {
    Preprocessed file;
    preprocessor::PreprocessorState state({}, {});
    file.text = source;
    preprocessor::preprocess_text(file.text, "large.sv", state, file.cache, file.tokens);
    testing::expect_same_outcome(file.tokens, {}, source.substr(0, 20) + "... " + source.substr(source.size() - 30));
  }
}

}  // namespace
}  // namespace kolva_parser
