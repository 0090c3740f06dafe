#include "kolva-parser/src/parser/passes.hpp"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "kolva-parser/src/parser/source_text/system_verilog_source_text.hpp"
#include "kolva-parser/src/parser/stretches.hpp"

namespace kolva_parser {

namespace {

// A pass that records over the whole text on the calling thread: its tree, or its error.
ParseOutcome read_recording(std::span<const SpannedToken> tokens, kolva_syntax::Arena& arena, ParseMode mode,
                            size_t nesting_limit, bool remember, WorkerPool& pool) {
  ParserInput in(tokens, arena, mode, nesting_limit, remember, InterruptPoll(pool.interrupt(), true));
  return parse_outcome(in, source_text_parser(in));
}

// The recording pass from `restart`, a description's start where the whole text's reading passes,
// to the end: where it fails as that reading does, its error is that reading's, since the
// descriptions before it were read whole and looked no further. Else nothing.
std::optional<ParseOutcome> read_recording_from(std::span<const SpannedToken> tokens, kolva_syntax::Arena& arena,
                                                size_t restart, size_t nesting_limit, bool remember, WorkerPool& pool) {
  ParserInput in(tokens, arena, ParseMode::Recording, nesting_limit, remember, InterruptPoll(pool.interrupt(), true));
  in.reset(Cursor{tokens.data() + restart, tokens.size() - restart});
  while (in.remaining() != 0) {
    const Parsed<kolva_syntax::Description*> description = source_text_description(in);
    if (!description) return parse_outcome(in, description.failure());
  }
  return std::nullopt;
}

// How many stretches the fast pass reads the text in; the pool is asked only where the text
// would take more than one.
size_t stretch_count(size_t tokens, const ParseOptions& options, WorkerPool& pool) {
  const size_t affordable = tokens / std::max<size_t>(options.least_tokens_per_thread, 1);
  return affordable < 2 ? affordable : std::min(pool.threads(), affordable);
}

// The fast pass: in stretches where the text is long enough, else whole.
StretchReading read_fast(std::span<const SpannedToken> tokens, kolva_syntax::Arena& arena,
                         const ParseOptions& options, size_t nesting_limit, WorkerPool& pool) {
  const std::vector<size_t> cuts = description_starts(tokens, stretch_count(tokens.size(), options, pool));
  if (cuts.empty()) return read_in_stretches(tokens, arena, {}, nesting_limit, options.remember, pool);
  const StretchReading split = read_in_stretches(tokens, arena, cuts, nesting_limit, options.remember, pool);
  // Stretches that did not meet tell nothing of the whole text's pass, but where one failed.
  if (split.source_text != nullptr || split.fails) return split;
  return read_in_stretches(tokens, arena, {}, nesting_limit, options.remember, pool);
}

}  // namespace

ParseOutcome read_passes(std::span<const SpannedToken> tokens, kolva_syntax::Arena& arena, const ParseOptions& options,
                         size_t nesting_limit, WorkerPool& pool) {
  if (options.passes == ParsePasses::Reference) {
    return read_recording(tokens, arena, ParseMode::Reference, nesting_limit, options.remember, pool);
  }
  if (options.passes != ParsePasses::Plain) {
    const StretchReading fast = read_fast(tokens, arena, options, nesting_limit, pool);
    if (fast.source_text != nullptr) return ParseOutcome{fast.source_text, {}};
    // The fast pass takes the same path as the recording one and fails where it does, with no
    // error of its own: only the failure is left to find.
    if (options.passes == ParsePasses::Fast) return ParseOutcome{nullptr, {}};
    if (fast.fails && fast.restart != 0) {
      const kolva_syntax::Arena::Mark start = arena.mark();
      const kolva_syntax::Arena::Mark lasting_start = arena.lasting().mark();
      std::optional<ParseOutcome> failure =
          read_recording_from(tokens, arena, fast.restart, nesting_limit, options.remember, pool);
      if (failure) return std::move(*failure);
      arena.release(start);
      arena.lasting().release(lasting_start);
    }
  }
  return read_recording(tokens, arena, ParseMode::Recording, nesting_limit, options.remember, pool);
}

ParseOutcome parse_outcome(ParserInput& in, Parsed<kolva_syntax::SourceText*> source_text) {
  if (source_text) return ParseOutcome{*source_text, {}};
  if (!source_text.is_cut()) {
    if (std::optional<RecordedError> noted = in.take_noted_error()) in.merge(in.recorded_failure(), std::move(*noted));
  }
  return ParseOutcome{nullptr, in.take_failure(source_text.failure()).error};
}

}  // namespace kolva_parser
