// The fast pass over source text, read in stretches: the text is cut where a description likely
// begins, each stretch is read as a part of one job of the call's pool, and the stretches stand
// for the whole text only when each ends exactly where the next begins. Uncut, the text is one
// stretch read on the calling thread: the fast pass over the whole text.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "kolva-parser/src/parser/options.hpp"
#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-parser/src/parser/unit_items.hpp"
#include "kolva-parser/src/workers.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

// Up to `count - 1` positions, ascending, that cut the tokens into stretches of about equal
// length where a description likely begins: a unit's keyword or an attribute after the end of
// a declaration or unit, outside every unit and parenthesis. A guess that only costs time when
// it is wrong.
std::vector<size_t> description_starts(std::span<const SpannedToken> tokens, size_t count);

// What reading the stretches showed of the fast pass over the whole text.
struct StretchReading {
  kolva_syntax::SourceText* source_text = nullptr;  // its tree, when the stretches met end to end
  bool fails = false;                               // whether it fails, when there is no tree
  // Where it fails: where a recording pass that starts there finds its error, at the start of the
  // description before the one that fails, whose reading may look at the failing one's tokens.
  size_t restart = 0;
  // Where the failing description begins, or 0 where the head fails: the parse's error lies there
  // or further on.
  size_t failing = 0;
  // The tokens before this one the sink may have given back: none may be read again.
  size_t released = 0;
  // The units' items read on the way of the whole text's reading, up to where it fails.
  UnitItems unit_items;
};

// The fast pass over `tokens` read in the stretches that begin at `cuts` (ascending, none at 0),
// the first on the calling thread and the others on the threads of `pool`, with the call's
// nesting limit. Each stretch begins as a description does in the whole text: with nothing
// remembered, at no depth of nesting. So where the first ends at the second's start, the second
// at the third's, and the last at the end of input, the tree is the whole text's; it lives in
// `arena`, which takes over the stretches' arenas, each description's records in a section of
// its own. Where a stretch that begins where the whole text's reading passes fails, so does that
// reading. Once a stretch does not meet the next, those after it stop at their next description.
// Uncut, the text's head and descriptions go to `sink` as they are read, if given.
StretchReading read_in_stretches(std::span<const SpannedToken> tokens, kolva_syntax::Arena& arena,
                                 const std::vector<size_t>& cuts, size_t nesting_limit, bool remember,
                                 WorkerPool& pool, DescriptionSink* sink = nullptr);

// The fast pass over `tokens`: in up to `stretches` stretches, and where they do not meet, nor one
// fails, whole; read whole, the text's head and descriptions go to `sink`, if given.
StretchReading read_fast(std::span<const SpannedToken> tokens, kolva_syntax::Arena& arena, size_t stretches,
                         size_t nesting_limit, bool remember, WorkerPool& pool, DescriptionSink* sink);

}  // namespace kolva_parser
