#include "kolva-parser/src/parser/passes.hpp"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "kolva-parser/src/parser/source_text/system_verilog_source_text.hpp"
#include "kolva-parser/src/parser/stretches.hpp"

namespace kolva_parser {

namespace {

// A pass that records over the whole text on the calling thread: its tree, or its error. Errors
// before the token at `error_floor` keep no expectations (ParserInput::set_error_floor).
ParseOutcome read_recording(std::span<const SpannedToken> tokens, kolva_syntax::Arena& arena, ParseMode mode,
                            size_t nesting_limit, bool remember, WorkerPool& pool, size_t error_floor) {
  ParserInput in(tokens, arena, mode, nesting_limit, remember, InterruptPoll(pool.interrupt(), true));
  in.set_error_floor(error_floor);
  return parse_outcome(in, source_text_parser(in));
}

// The recording pass from `restart`, a description's start where the whole text's reading passes,
// to the end: where it fails as that reading does, its error is that reading's, since the
// descriptions before it were read whole and looked no further. Else nothing.
std::optional<ParseOutcome> read_recording_from(std::span<const SpannedToken> tokens, kolva_syntax::Arena& arena,
                                                size_t restart, size_t nesting_limit, bool remember, WorkerPool& pool,
                                                size_t error_floor) {
  ParserInput in(tokens, arena, ParseMode::Recording, nesting_limit, remember, InterruptPoll(pool.interrupt(), true));
  in.set_error_floor(error_floor);
  in.reset(Cursor{tokens.data() + restart, tokens.size() - restart});
  while (in.remaining() != 0) {
    const Parsed<kolva_syntax::Description*> description = source_text_description(in);
    if (!description) return parse_outcome(in, description.failure());
  }
  return std::nullopt;
}

// The least span of the tokens from `failing` on, where the parse's error lies; none where it lies
// at end of input. Spans mostly come in the order of their tokens, but a macro's tokens lie where
// it was defined, so every span is looked at.
std::optional<kolva_syntax::Span> least_span_from(std::span<const SpannedToken> tokens, size_t failing) {
  if (failing >= tokens.size()) return std::nullopt;
  kolva_syntax::Span least = tokens[failing].span.get();
  for (size_t i = failing + 1; i < tokens.size(); ++i) {
    const kolva_syntax::Span span = tokens[i].span.get();
    if (kolva_syntax::compare(span, least) == kolva_syntax::SpanOrder::Before) least = span;
  }
  return least;
}

// The error floor of a recording pass from `restart` whose error lies at the token `failing` or
// further on: the first token from `restart` on whose span does not come before `least`, the
// least span from `failing` on. An error before it loses every merge that could bring it into
// the parse's error.
size_t error_floor(std::span<const SpannedToken> tokens, size_t restart, size_t failing,
                   const std::optional<kolva_syntax::Span>& least) {
  if (!least) return failing;
  size_t floor = restart;
  while (floor < failing && kolva_syntax::compare(tokens[floor].span.get(), *least) == kolva_syntax::SpanOrder::Before) {
    ++floor;
  }
  return floor;
}

// How many stretches the fast pass reads the text in; the pool is asked only where the text
// would take more than one.
size_t stretch_count(size_t tokens, const ParseOptions& options, WorkerPool& pool) {
  const ThreadsThatPay pays{std::max<size_t>(options.least_tokens_per_thread, 1), kStretchesPay.most_threads};
  const size_t affordable = pays.threads_for(tokens);
  return affordable < 2 ? 1 : std::min(pool.threads(), affordable);
}

// The fast pass: in stretches where the text is long enough, else whole, the sink taking what a
// reading of the whole text reads.
StretchReading read_fast(std::span<const SpannedToken> tokens, kolva_syntax::Arena& arena,
                         const ParseOptions& options, size_t nesting_limit, WorkerPool& pool) {
  const std::vector<size_t> cuts = description_starts(tokens, stretch_count(tokens.size(), options, pool));
  if (cuts.empty()) return read_in_stretches(tokens, arena, {}, nesting_limit, options.remember, pool, options.sink);
  const StretchReading split = read_in_stretches(tokens, arena, cuts, nesting_limit, options.remember, pool);
  // Stretches that did not meet tell nothing of the whole text's pass, but where one failed.
  if (split.source_text != nullptr || split.fails) return split;
  return read_in_stretches(tokens, arena, {}, nesting_limit, options.remember, pool, options.sink);
}

}  // namespace

ParseOutcome read_passes(std::span<const SpannedToken> tokens, kolva_syntax::Arena& arena, const ParseOptions& options,
                         size_t nesting_limit, WorkerPool& pool) {
  if (options.passes == ParsePasses::Reference) {
    return read_recording(tokens, arena, ParseMode::Reference, nesting_limit, options.remember, pool, 0);
  }
  size_t floor = 0;
  if (options.passes != ParsePasses::Plain) {
    const StretchReading fast = read_fast(tokens, arena, options, nesting_limit, pool);
    if (fast.source_text != nullptr) return ParseOutcome{fast.source_text, {}};
    // The fast pass takes the same path as the recording one and fails where it does, with no
    // error of its own: only the failure is left to find.
    if (options.passes == ParsePasses::Fast) return ParseOutcome{nullptr, {}};
    if (fast.fails) {
      const std::optional<kolva_syntax::Span> least = least_span_from(tokens, fast.failing);
      if (fast.restart != 0) {
        const kolva_syntax::Arena::Mark start = arena.mark();
        const kolva_syntax::Arena::Mark lasting_start = arena.lasting().mark();
        std::optional<ParseOutcome> failure =
            read_recording_from(tokens, arena, fast.restart, nesting_limit, options.remember, pool,
                                error_floor(tokens, fast.restart, fast.failing, least));
        if (failure) return std::move(*failure);
        // The passes disagree, and the recording pass over the whole text could not settle it: the
        // tokens it would read first are gone.
        if (fast.released != 0) throw std::logic_error("the recording pass found no error where the fast pass failed");
        arena.release(start);
        arena.lasting().release(lasting_start);
      }
      floor = error_floor(tokens, 0, fast.failing, least);
    }
  }
  return read_recording(tokens, arena, ParseMode::Recording, nesting_limit, options.remember, pool, floor);
}

ParseOutcome parse_outcome(ParserInput& in, Parsed<kolva_syntax::SourceText*> source_text) {
  if (source_text) return ParseOutcome{*source_text, {}};
  if (!source_text.is_cut()) {
    if (std::optional<RecordedError> noted = in.take_noted_error()) in.merge(in.recorded_failure(), std::move(*noted));
  }
  return ParseOutcome{nullptr, in.take_failure(source_text.failure()).error};
}

}  // namespace kolva_parser
