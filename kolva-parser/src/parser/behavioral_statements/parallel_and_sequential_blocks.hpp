// Parallel and sequential blocks (IEEE 1800 Annex A.6.3): begin and fork blocks, the
// statements they hold, and action blocks.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/behavioral_statements/parallel_and_sequential_blocks.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

// The form with else first: a statement that else does not follow is read again alone.
Parsed<kolva_syntax::ActionBlock*> action_block_parser(ParserInput& in);
Parsed<kolva_syntax::SeqBlock*> seq_block_parser(ParserInput& in);
Parsed<kolva_syntax::ParBlock*> par_block_parser(ParserInput& in);
// { statement_or_null }: never backtracks; the failure that ended the list is noted.
Parsed<kolva_syntax::List<kolva_syntax::StatementOrNull*>> statement_or_null_repeat(ParserInput& in);
// [ : block_identifier ]: null when absent, the failure noted.
Parsed<kolva_syntax::SeqBlock::name_t> optional_colon_block_identifier(ParserInput& in);

}  // namespace kolva_parser
