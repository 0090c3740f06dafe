// User-defined primitive bodies (IEEE 1800 Annex A.5.3): the two kinds of state table, their
// rows, and the table symbols. There is no lexer mode for tables: a symbol is an ordinary
// token recognised by its kind and exact text. Symbols written together arrive as one token
// (00, x1), which the input lists of a row and the level pair of a parenthesised edge read one
// symbol per character, as old cell libraries write them.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/generated/tuples.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

// The combinational body first: no sequential table is also a combinational one.
Parsed<kolva_syntax::UdpBody*> udp_body_parser(ParserInput& in);
Parsed<kolva_syntax::CombinationalBody*> combinational_body_parser(ParserInput& in);
Parsed<kolva_syntax::CombinationalEntry*> combinational_entry_parser(ParserInput& in);
Parsed<kolva_syntax::SequentialBody*> sequential_body_parser(ParserInput& in);
Parsed<kolva_syntax::UdpInitialStatement*> udp_initial_statement_parser(ParserInput& in);
Parsed<kolva_syntax::SequentialEntry*> sequential_entry_parser(ParserInput& in);
// An edge input list where one parses, else a level input list.
Parsed<kolva_syntax::SeqInputList*> seq_input_list_parser(ParserInput& in);
Parsed<kolva_syntax::LevelInputList*> level_input_list_parser(ParserInput& in);
Parsed<kolva_syntax::EdgeInputList*> edge_input_list_parser(ParserInput& in);
Parsed<kolva_syntax::EdgeIndicator*> edge_indicator_parser(ParserInput& in);
// The two level symbols between the parentheses of an edge: two tokens, or one token of two
// symbol characters (01, x1) whose span is cut in half between them.
Parsed<kolva_syntax::Tuple2<kolva_syntax::LevelSymbol*, kolva_syntax::LevelSymbol*>> edge_indicator_level_pair(
    ParserInput& in);
Parsed<kolva_syntax::NextState*> next_state_parser(ParserInput& in);

Parsed<kolva_syntax::InitVal*> init_val_parser(ParserInput& in);
Parsed<kolva_syntax::OutputSymbol*> output_symbol_parser(ParserInput& in);
Parsed<kolva_syntax::LevelSymbol*> level_symbol_parser(ParserInput& in);
Parsed<kolva_syntax::EdgeSymbol*> edge_symbol_parser(ParserInput& in);

// { level_symbol }, { combinational_entry } and { sequential_entry }: never backtrack. A joined
// token is taken whole or not at all.
Parsed<kolva_syntax::List<kolva_syntax::LevelSymbol*>> level_symbol_repeat(ParserInput& in);
Parsed<kolva_syntax::List<kolva_syntax::CombinationalEntry*>> combinational_entry_repeat(ParserInput& in);
Parsed<kolva_syntax::List<kolva_syntax::SequentialEntry*>> sequential_entry_repeat(ParserInput& in);

}  // namespace kolva_parser
