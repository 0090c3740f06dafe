// Which readings of its tokens a parse makes, chosen in one place: the fast pass, whole or in
// stretches on the call's threads; the recording pass, where the fast one fails, for the exact
// error; the reference pass, for the checks that the recording pass's shortcuts change nothing.
#pragma once

#include <cstddef>
#include <span>

#include "kolva-parser/src/parser/options.hpp"
#include "kolva-parser/src/workers.hpp"

namespace kolva_parser {

// The passes `options` asks for over `tokens`, each with the call's nesting limit, the fast
// pass's stretches read on `pool`.
ParseOutcome read_passes(std::span<const SpannedToken> tokens, kolva_syntax::Arena& arena, const ParseOptions& options,
                         size_t nesting_limit, WorkerPool& pool);

// The outcome of the grammar's run over `in`: a Backtrack is merged with the error noted
// furthest on, since a part given up there may lie beyond where the grammar failed; a Cut
// stands alone.
ParseOutcome parse_outcome(ParserInput& in, Parsed<kolva_syntax::SourceText*> source_text);

}  // namespace kolva_parser
