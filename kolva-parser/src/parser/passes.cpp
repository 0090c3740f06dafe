#include "kolva-parser/src/parser/passes.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "kolva-parser/src/parser/source_text/system_verilog_source_text.hpp"
#include "kolva-parser/src/parser/stretches.hpp"
#include "kolva-syntax/src/golden.hpp"

namespace kolva_parser {

namespace {

// What the arena and its lasting part hold, so that a reading whose outcome is dropped gives back
// what it made.
struct ArenaMarks {
  explicit ArenaMarks(kolva_syntax::Arena& arena) : arena(arena), made(arena.mark()), lasting(arena.lasting().mark()) {}
  void give_back() const {
    arena.release(made);
    arena.lasting().release(lasting);
  }

  kolva_syntax::Arena& arena;
  kolva_syntax::Arena::Mark made;
  kolva_syntax::Arena::Mark lasting;
};

// Merges into the failure slot of a reading that backtracked the error noted furthest on.
void merge_noted_error(ParserInput& in) {
  if (std::optional<RecordedError> noted = in.take_noted_error()) in.merge(in.recorded_failure(), std::move(*noted));
}

// A pass that records over the whole text on the calling thread: its tree, or its error. Errors
// before the token at `error_floor` keep no expectations (ParserInput::set_error_floor).
ParseOutcome read_recording(std::span<const SpannedToken> tokens, kolva_syntax::Arena& arena, ParseMode mode,
                            size_t nesting_limit, bool remember, WorkerPool& pool, size_t error_floor) {
  ParserInput in(tokens, arena, mode, nesting_limit, remember, InterruptPoll(pool.interrupt(), true));
  in.set_error_floor(error_floor);
  return parse_outcome(in, source_text_parser(in));
}

// The recording reading from `restart`, a description's start where the whole text's reading
// passes: the whole source text from its start, else the descriptions from there on up to the
// first that fails; a success without a tree where none does.
Parsed<kolva_syntax::SourceText*> read_text_from(ParserInput& in, std::span<const SpannedToken> tokens,
                                                 size_t restart) {
  if (restart == 0) return source_text_parser(in);
  in.reset(Cursor{tokens.data() + restart, tokens.size() - restart});
  while (in.remaining() != 0) {
    const Parsed<kolva_syntax::Description*> description = source_text_description(in);
    if (!description) return description.failure();
  }
  return static_cast<kolva_syntax::SourceText*>(nullptr);
}

// The recording pass from `restart` to the end: where it fails as the whole text's reading
// does, its error is that reading's, since the descriptions before it were read whole and looked
// no further. Else nothing, and what it made is given back.
std::optional<ParseOutcome> read_recording_from(std::span<const SpannedToken> tokens, kolva_syntax::Arena& arena,
                                                size_t restart, size_t nesting_limit, bool remember, WorkerPool& pool,
                                                size_t error_floor) {
  const ArenaMarks marks(arena);
  {
    ParserInput in(tokens, arena, ParseMode::Recording, nesting_limit, remember, InterruptPoll(pool.interrupt(), true));
    in.set_error_floor(error_floor);
    const Parsed<kolva_syntax::SourceText*> read = read_text_from(in, tokens, restart);
    if (!read) return parse_outcome(in, read);
  }
  marks.give_back();
  return std::nullopt;
}

// Spans of tokens of one place differ in their ranges alone: among them the order is that of their
// starts, and against a span of another place the earlier a token starts, the sooner it comes
// before it.

// The run of tokens from `from` below `end` that share its place: its end.
size_t run_end(std::span<const SpannedToken> tokens, size_t from, size_t end) {
  const kolva_syntax::SpanPlace* place = tokens[from].span.place;
  while (++from < end && tokens[from].span.place == place) {
  }
  return from;
}

// The token of the greatest start from `from` below `end`.
size_t greatest_start(std::span<const SpannedToken> tokens, size_t from, size_t end) {
  size_t at = from;
  for (size_t i = from + 1; i < end; ++i) {
    if (tokens[i].span.start > tokens[at].span.start) at = i;
  }
  return at;
}

// The least start of the tokens of each place that the search for the least span has compared, for
// as many places as it keeps. The least span only moves earlier, so a token that starts no earlier
// than one of its place compared before cannot come before it.
class ComparedStarts {
 public:
  bool covers(const kolva_syntax::TokenSpan& token) const {
    const Seen& seen = seen_[slot(token.place)];
    return seen.place == token.place && seen.start <= token.start;
  }
  void note(const kolva_syntax::TokenSpan& token) {
    Seen& seen = seen_[slot(token.place)];
    if (seen.place != token.place || token.start < seen.start) seen = Seen{token.place, token.start};
  }

 private:
  struct Seen {
    const kolva_syntax::SpanPlace* place = nullptr;
    uint32_t start = 0;
  };
  static constexpr unsigned kBits = 8;
  static size_t slot(const kolva_syntax::SpanPlace* place) {
    return kolva_syntax::golden_slot(reinterpret_cast<uintptr_t>(place), 64 - kBits);
  }
  std::array<Seen, size_t{1} << kBits> seen_{};
};

// The least span of the tokens from `failing` on, where the parse's error lies; none where it lies
// at end of input. Spans mostly come in the order of their tokens, but a macro's tokens lie where
// it was defined, so every token is looked at.
std::optional<kolva_syntax::Span> least_span_from(std::span<const SpannedToken> tokens, size_t failing) {
  if (failing >= tokens.size()) return std::nullopt;
  kolva_syntax::Span least = tokens[failing].span.get();
  ComparedStarts compared;
  compared.note(tokens[failing].span);
  for (size_t i = failing + 1; i < tokens.size(); ++i) {
    const kolva_syntax::TokenSpan& token = tokens[i].span;
    if (compared.covers(token)) continue;
    compared.note(token);
    const kolva_syntax::Span span = token.get();
    if (kolva_syntax::compare(span, least) == kolva_syntax::SpanOrder::Before) least = span;
  }
  return least;
}

// The error floor of a recording pass from `restart` whose error lies at the token `failing` or
// further on: the first token from `restart` on whose span does not come before `least`, the
// least span from `failing` on. An error before it loses every merge that could bring it into
// the parse's error. A run of tokens of one place comes before `least` where its token of
// greatest start does.
size_t error_floor(std::span<const SpannedToken> tokens, size_t restart, size_t failing,
                   const std::optional<kolva_syntax::Span>& least) {
  if (!least) return failing;
  auto before_least = [&least](const SpannedToken& t) {
    return kolva_syntax::compare(t.span.get(), *least) == kolva_syntax::SpanOrder::Before;
  };
  size_t floor = restart;
  for (size_t end; floor < failing; floor = end) {
    end = run_end(tokens, floor, failing);
    if (before_least(tokens[greatest_start(tokens, floor, end)])) continue;
    while (before_least(tokens[floor])) ++floor;
    return floor;
  }
  return floor;
}

// The recording pass from where the fast one restarts, taking as read the units' items that the
// fast pass read below the error floor of its guess: that the error lies where a unit's items
// stopped furthest, or further on. Where the error it finds does lie there, it is the whole
// text's: every failure it left out lies at a token below the floor, whose span comes before
// every span from the guess on. Else nothing, and what it made is given back.
std::optional<ParseOutcome> read_recording_past_items(std::span<const SpannedToken> tokens,
                                                      kolva_syntax::Arena& arena, StretchReading& fast,
                                                      size_t nesting_limit, bool remember, WorkerPool& pool) {
  const size_t guess = std::max(fast.failing, fast.unit_items.furthest_stop());
  const size_t floor = error_floor(tokens, fast.restart, guess, least_span_from(tokens, guess));
  fast.unit_items.settle(floor);
  const ArenaMarks marks(arena);
  {
    ParserInput in(tokens, arena, ParseMode::Recording, nesting_limit, remember, InterruptPoll(pool.interrupt(), true));
    in.set_error_floor(floor);
    in.set_unit_items(&fast.unit_items);
    const Parsed<kolva_syntax::SourceText*> read = read_text_from(in, tokens, fast.restart);
    // A Cut's error stands alone, wherever it lies: the floor may have dropped what it merged.
    if (!read && !read.is_cut()) {
      merge_noted_error(in);
      const SpannedToken* at = in.recorded_failure().at();
      if (at == nullptr || static_cast<size_t>(at - tokens.data()) >= guess) {
        return ParseOutcome{nullptr, in.take_failure(read.failure()).error};
      }
    }
  }
  marks.give_back();
  return std::nullopt;
}

// How many stretches the fast pass reads the text in; the pool is asked only where the text
// would take more than one.
size_t stretch_count(size_t tokens, const ParseOptions& options, WorkerPool& pool) {
  const ThreadsThatPay pays{std::max<size_t>(options.least_tokens_per_thread, 1), kStretchesPay.most_threads};
  const size_t affordable = pays.threads_for(tokens);
  return affordable < 2 ? 1 : std::min(pool.threads(), affordable);
}

// The recording pass that finds the error where the fast pass failed, reading again as little
// of the text as it can show to give the whole text's error.
ParseOutcome read_error(std::span<const SpannedToken> tokens, kolva_syntax::Arena& arena, StretchReading& fast,
                        size_t nesting_limit, bool remember, WorkerPool& pool) {
  size_t floor = 0;
  if (fast.fails) {
    if (std::optional<ParseOutcome> found = read_recording_past_items(tokens, arena, fast, nesting_limit, remember, pool)) {
      return std::move(*found);
    }
    const std::optional<kolva_syntax::Span> least = least_span_from(tokens, fast.failing);
    if (fast.restart != 0) {
      std::optional<ParseOutcome> failure = read_recording_from(tokens, arena, fast.restart, nesting_limit, remember,
                                                                pool, error_floor(tokens, fast.restart, fast.failing, least));
      if (failure) return std::move(*failure);
      // The passes disagree, and the recording pass over the whole text could not settle it: the
      // tokens it would read first are gone.
      if (fast.released != 0) throw std::logic_error("the recording pass found no error where the fast pass failed");
    }
    floor = error_floor(tokens, 0, fast.failing, least);
  }
  return read_recording(tokens, arena, ParseMode::Recording, nesting_limit, remember, pool, floor);
}

}  // namespace

ParseOutcome read_passes(std::span<const SpannedToken> tokens, kolva_syntax::Arena& arena, const ParseOptions& options,
                         size_t nesting_limit, WorkerPool& pool) {
  switch (options.passes) {
    case ParsePasses::Reference:
      return read_recording(tokens, arena, ParseMode::Reference, nesting_limit, options.remember, pool, 0);
    case ParsePasses::Plain:
      return read_recording(tokens, arena, ParseMode::Recording, nesting_limit, options.remember, pool, 0);
    case ParsePasses::FastThenPlain:
    case ParsePasses::Fast: break;
  }
  StretchReading fast = read_fast(tokens, arena, stretch_count(tokens.size(), options, pool), nesting_limit,
                                  options.remember, pool, options.sink);
  if (fast.source_text != nullptr) return ParseOutcome{fast.source_text, {}};
  // The fast pass takes the same path as the recording one and fails where it does, with no
  // error of its own: only the failure is left to find.
  if (options.passes == ParsePasses::Fast) return ParseOutcome{nullptr, {}};
  return read_error(tokens, arena, fast, nesting_limit, options.remember, pool);
}

ParseOutcome parse_outcome(ParserInput& in, Parsed<kolva_syntax::SourceText*> source_text) {
  if (source_text) return ParseOutcome{*source_text, {}};
  if (!source_text.is_cut()) merge_noted_error(in);
  return ParseOutcome{nullptr, in.take_failure(source_text.failure()).error};
}

}  // namespace kolva_parser
