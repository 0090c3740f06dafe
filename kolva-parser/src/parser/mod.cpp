#include "kolva-parser/src/parser/mod.hpp"

#include <algorithm>
#include <optional>

#include "kolva-parser/src/parser/level_frame.hpp"
#include "kolva-parser/src/parser/passes.hpp"
#include "kolva-parser/src/stack.hpp"

namespace kolva_parser {

ParseOutcome parse(std::span<const SpannedToken> tokens, kolva_syntax::Arena& arena, const ParseOptions& options) {
  std::optional<WorkerPool> own;
  WorkerPool& pool = options.pool != nullptr ? *options.pool : own.emplace(nullptr, options.threads);
  // One limit for the whole call, so that every pass, on every thread, stops at the same depth.
  const size_t limit = std::min(options.nesting_limit, StackBudget::of_calling_thread().levels(level_frame()));
  return read_passes(tokens, arena, options, limit, pool);
}

}  // namespace kolva_parser
