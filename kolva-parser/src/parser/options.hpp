// What a call of the parse takes and gives: the passes it makes, its options, the sink that
// takes the parts of the tree as they are read, and its outcome.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kolva-parser/src/error.hpp"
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
  size_t least_tokens_per_thread = kStretchesPay.least_work;
  // Takes the parts of a fast pass over the whole text on one thread, where one is read; null
  // takes none.
  DescriptionSink* sink = nullptr;
};

}  // namespace kolva_parser
