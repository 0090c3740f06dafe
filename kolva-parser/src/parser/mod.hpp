// The entry into the grammar: a preprocessed token list becomes its SourceText tree, or the
// one error that lies furthest in the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "kolva-parser/src/error.hpp"
#include "kolva-parser/src/lexer/tokens.hpp"
#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-parser/src/workers.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

struct ParseOutcome {
  kolva_syntax::SourceText* source_text;  // the tree; null when the parse failed
  VerboseError error;                     // the failure, when there is no tree
};

// Which passes a parse makes (kolva-parser/src/parser/passes.hpp chooses them). By default it
// first parses fast, recording nothing and skipping the alternatives that cannot begin where
// they stand, and parses again the plain way only when that fails, to build the exact error.
enum class ParsePasses : uint8_t {
  FastThenPlain,
  // Only the recording pass: every failure recorded, the alternatives that cannot begin at the
  // token not run but their failures recorded all the same.
  Plain,
  // The reference, for tests: every failure recorded and every alternative of every choice run.
  Reference,
  // Only the fast pass, for tests: a failure then carries no error.
  Fast,
};

// Fewer tokens than this a thread does not pay for: its arena starts small and its memory is
// fresh.
inline constexpr size_t kLeastTokensPerThread = 25000;

// Takes the parts of the tree as a fast pass reads them over the whole text on one thread: the head,
// then each description once it is read, each description's records in a section of `arena` of its
// own that nothing read later refers to. So a caller can convert what is read while it is still
// at hand, and give back memory the parse no longer needs: once a description that begins at
// token `start` is handed over, the call reads no token before `start` again. The parts of a pass
// that then fails are handed over all the same; the parse's outcome says whether they make a tree.
class DescriptionSink {
 public:
  // The source text's time units declaration, or null where none opens the text.
  virtual void head(kolva_syntax::TimeunitsDeclaration* timeunits, kolva_syntax::Arena& arena) = 0;
  virtual void description(kolva_syntax::Description* description, size_t start, kolva_syntax::Arena& arena) = 0;

 protected:
  ~DescriptionSink() = default;
};

struct ParseOptions {
  // How deeply recursive productions may nest in this call, at most: the stack the calling thread
  // has left may allow fewer levels.
  size_t nesting_limit = kMaxNesting;
  ParsePasses passes = ParsePasses::FastThenPlain;
  // For tests: false runs every remembered production afresh at every call, as the plain
  // algorithm does, at a cost exponential in how deeply the input nests.
  bool remember = true;
  // The pool of the call, which the fast pass reads stretches of the text on; null has the parse
  // make one of `threads` threads.
  WorkerPool* pool = nullptr;
  // How many threads the parse's own pool runs, the calling thread's among them: 0 is as many as
  // the CPUs the process may use, 1 only the calling thread; never more than kMostThreads.
  size_t threads = 0;
  // Each thread reads at least this many tokens: a shorter text takes fewer threads.
  size_t least_tokens_per_thread = kLeastTokensPerThread;
  // Takes the parts of a fast pass over the whole text on one thread, where one is read; null
  // takes none.
  DescriptionSink* sink = nullptr;
};

// The tree lives in `arena` and borrows spans and texts from `tokens`: both must outlive it.
// The nesting limit is the same for every pass and thread of the call.
ParseOutcome parse(std::span<const SpannedToken> tokens, kolva_syntax::Arena& arena, const ParseOptions& options = {});

// The texts of the files that tokens name, for the lines the tokens stand on.
class SourceTexts {
 public:
  // The text of the file named, or nothing when it is not known.
  virtual std::optional<std::string_view> text_of(std::string_view file) = 0;

 protected:
  ~SourceTexts() = default;
};

// Leaves out of the preprocessed `tokens` what the grammar reads as a comment: each "`pragma" and
// the tokens after it whose outermost use site lies on its line, macro expansions included, so a
// pragma that a macro produces runs to the end of the line of that macro's use. The preprocessor
// passes these on, but no production takes them. A pragma in a file whose text is not known
// stays, and the parse fails at it. Where no pragma is present this is one scan of the kinds.
void drop_pragma_lines(std::vector<SpannedToken>& tokens, SourceTexts& texts);

}  // namespace kolva_parser
