#include "kolva-parser/src/parser/mod.hpp"

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

#include "kolva-parser/src/lexer/callbacks.hpp"
#include "kolva-parser/src/parser/source_text/split_source_text.hpp"
#include "kolva-parser/src/parser/source_text/system_verilog_source_text.hpp"
#include "kolva-parser/src/stack.hpp"

namespace kolva_parser {

namespace {

ParseOutcome run(std::span<const SpannedToken> tokens, kolva_syntax::Arena& arena, ParseMode mode,
                 size_t nesting_limit, bool remember) {
  ParserInput in(tokens, arena, mode, nesting_limit, remember);
  return parse_outcome(in, source_text_parser(in));
}

// How many stretches the fast pass reads the text in.
size_t stretch_count(size_t tokens, const ParseOptions& options) {
  const size_t threads = options.threads != 0 ? options.threads : std::thread::hardware_concurrency();
  const size_t affordable = tokens / std::max<size_t>(options.least_tokens_per_thread, 1);
  return std::min({threads, kMaxParseThreads, affordable});
}

// Where the line that holds `offset` ends in `text`: at its line terminator, or at the end.
size_t end_of_line(std::string_view text, size_t offset) {
  for (size_t p = offset; p < text.size(); ++p) {
    const auto c = static_cast<unsigned char>(text[p]);
    if (c == '\n' || c == '\r' || ((c == 0xC2 || c == 0xE2) && line_terminator(text, p) != 0)) return p;
  }
  return text.size();
}

// Whether two include chains lead through the same places.
bool same_inclusion(const kolva_syntax::Span* a, const kolva_syntax::Span* b) {
  for (; a != b; a = a->included_from, b = b->included_from) {
    if (a == nullptr || b == nullptr || a->file != b->file || a->bytes.start != b->bytes.start ||
        a->bytes.end != b->bytes.end) {
      return false;
    }
  }
  return true;
}

using TokenIterator = std::vector<SpannedToken>::iterator;

// The first token after the pragma at `pragma` that does not stand on its line, or nothing when
// the line cannot be told. A token's span is its outermost use site: the tokens of a macro use all
// stand at the use.
std::optional<TokenIterator> past_pragma_line(TokenIterator pragma, TokenIterator end, SourceTexts& texts) {
  const kolva_syntax::TokenSpan directive = pragma->span;
  const std::optional<std::string_view> text = texts.text_of(directive.file());
  const uint64_t start = directive.bytes().start;
  if (!text || start > text->size()) return std::nullopt;
  const uint64_t line_end = end_of_line(*text, static_cast<size_t>(start));
  auto next = pragma + 1;
  while (next != end && next->span.file() == directive.file() &&
         same_inclusion(next->span.included_from(), directive.included_from()) &&
         next->span.bytes().start >= start && next->span.bytes().start < line_end) {
    ++next;
  }
  return next;
}

}  // namespace

void drop_pragma_lines(std::vector<SpannedToken>& tokens, SourceTexts& texts) {
  const auto is_pragma = [](const SpannedToken& t) { return t.kind() == TokenKind::DirPragma; };
  auto kept = std::find_if(tokens.begin(), tokens.end(), is_pragma);
  for (auto next = kept; next != tokens.end();) {
    if (is_pragma(*next)) {
      if (const auto after = past_pragma_line(next, tokens.end(), texts)) {
        next = *after;
        continue;
      }
    }
    *kept++ = *next++;
  }
  tokens.erase(kept, tokens.end());
}

ParseOutcome parse(std::span<const SpannedToken> tokens, kolva_syntax::Arena& arena, const ParseOptions& options) {
  // One limit for the whole call, so that both passes stop at the same depth.
  const size_t limit =
      std::min(options.nesting_limit, StackBudget::of_calling_thread().levels(kStackFrames.parser_level));
  if (options.passes == ParsePasses::Reference) return run(tokens, arena, ParseMode::Reference, limit, options.remember);
  if (options.passes != ParsePasses::Plain) {
    const std::vector<size_t> cuts = description_starts(tokens, stretch_count(tokens.size(), options));
    if (!cuts.empty()) {
      const SplitReading split = read_split(tokens, arena, cuts, limit, options.remember);
      if (split.source_text != nullptr) return ParseOutcome{split.source_text, {}};
      // The fast pass over the whole text would fail as well: only the failure is left to find.
      if (split.fails && options.passes == ParsePasses::FastThenPlain) {
        return run(tokens, arena, ParseMode::Recording, limit, options.remember);
      }
    }
    const kolva_syntax::Arena::Mark start = arena.mark();
    const kolva_syntax::Arena::Mark lasting_start = arena.lasting().mark();
    ParseOutcome fast = run(tokens, arena, ParseMode::Fast, limit, options.remember);
    if (fast.source_text != nullptr || options.passes == ParsePasses::Fast) return fast;
    // The fast pass took the same path as the plain one and failed as it does; its memo and
    // its names go with its input, and what it built is given back before the failure is
    // recorded.
    arena.release(start);
    arena.lasting().release(lasting_start);
  }
  return run(tokens, arena, ParseMode::Recording, limit, options.remember);
}

ParseOutcome parse_outcome(ParserInput& in, Parsed<kolva_syntax::SourceText*> source_text) {
  if (source_text) return ParseOutcome{*source_text, {}};
  if (!source_text.is_cut()) {
    if (std::optional<RecordedError> noted = in.take_noted_error()) in.merge(in.recorded_failure(), std::move(*noted));
  }
  return ParseOutcome{nullptr, in.take_failure(source_text.failure()).error};
}

}  // namespace kolva_parser
