#include "kolva-parser/src/parser/mod.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "kolva-parser/src/lexer/callbacks.hpp"
#include "kolva-parser/src/parser/level_frame.hpp"
#include "kolva-parser/src/parser/passes.hpp"
#include "kolva-parser/src/stack.hpp"

namespace kolva_parser {

namespace {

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
  std::optional<WorkerPool> own;
  WorkerPool& pool = options.pool != nullptr ? *options.pool : own.emplace(nullptr, options.threads);
  // One limit for the whole call, so that every pass, on every thread, stops at the same depth.
  const size_t limit = std::min(options.nesting_limit, StackBudget::of_calling_thread().levels(level_frame()));
  return read_passes(tokens, arena, options, limit, pool);
}

}  // namespace kolva_parser
