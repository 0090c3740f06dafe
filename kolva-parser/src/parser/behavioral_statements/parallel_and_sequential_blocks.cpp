#include "kolva-parser/src/parser/behavioral_statements/parallel_and_sequential_blocks.hpp"

#include "kolva-parser/src/parser/behavioral_statements/statements.hpp"
#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/block_item_declarations.hpp"
#include "kolva-parser/src/parser/source_text/system_verilog_source_text.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"

#include "kolva-parser/src/parser/behavioral_statements/parallel_and_sequential_blocks.fast.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

constexpr TokenAlternative<JoinKeyword> kJoinKeywords[] = {
    {TokenKind::Join, JoinKeyword::make_join},
    {TokenKind::JoinAny, JoinKeyword::make_join_any},
    {TokenKind::JoinNone, JoinKeyword::make_join_none},
};

// [ statement ] else statement_or_null
Parsed<ActionBlock*> else_action_block(ParserInput& in) {
  KOLVA_TRY(pass, opt_note<statement_parser>(in));
  KOLVA_TRY(else_, token(in, TokenKind::Else));
  KOLVA_TRY(fail, statement_or_null_parser(in));
  return ActionBlock::make_else(in.arena, pass, else_, fail);
}

// [ : block_identifier ], the failure noted
Parsed<SeqBlock::name_t> noted_colon_block_identifier(ParserInput& in) {
  return optional_end_label_as<BlockIdentifier>(in, TokenKind::Colon);
}

// { block_item_declaration } before the statements of a block, which the fast mode ends in place
// where a statement that no declaration begins as stands first.
Parsed<List<BlockItemDeclaration*>> block_declarations(ParserInput& in) {
  if (refuses<statement_before_declarations, block_item_declaration_repeat, Refused::Empty>(in)) {
    return List<BlockItemDeclaration*>{};
  }
  return block_item_declaration_repeat(in);
}

}  // namespace

// action_block ::= statement_or_null | [ statement ] else statement_or_null
Parsed<ActionBlock*> action_block_parser(ParserInput& in) {
  return choice<else_action_block, lift<ActionBlock::make_statement_or_null, statement_or_null_parser>>(in);
}

// seq_block ::= begin [ : block_identifier ] { block_item_declaration } { statement_or_null }
//   end [ : block_identifier ]
Parsed<SeqBlock*> seq_block_parser(ParserInput& in) {
  // Declarations run to their end before the statements start: an item that reads as both is
  // a declaration, and a declaration after a statement ends the statements.
  KOLVA_TRY(begin, token(in, TokenKind::Begin));
  KOLVA_TRY(name, optional_colon_block_identifier(in));
  KOLVA_TRY(declarations, block_declarations(in));
  KOLVA_TRY(statements, statement_or_null_repeat(in));
  KOLVA_TRY(end, token(in, TokenKind::End));
  KOLVA_TRY(end_name, optional_colon_block_identifier(in));
  return in.arena.make<SeqBlock>(begin, name, declarations, statements, end, end_name);
}

// par_block ::= fork [ : block_identifier ] { block_item_declaration } { statement_or_null }
//   join_keyword [ : block_identifier ]
Parsed<ParBlock*> par_block_parser(ParserInput& in) {
  KOLVA_TRY(fork, token(in, TokenKind::Fork));
  KOLVA_TRY(name, optional_colon_block_identifier(in));
  KOLVA_TRY(declarations, block_declarations(in));
  KOLVA_TRY(statements, statement_or_null_repeat(in));
  KOLVA_TRY(join, token_alternatives(in, kJoinKeywords));
  KOLVA_TRY(end_name, optional_colon_block_identifier(in));
  return in.arena.make<ParBlock>(fork, name, declarations, statements, join, end_name);
}

// { statement_or_null }
Parsed<List<StatementOrNull*>> statement_or_null_repeat(ParserInput& in) {
  return fold_repeat0_<statement_or_null_parser>(in);
}

Parsed<SeqBlock::name_t> optional_colon_block_identifier(ParserInput& in) {
  // Mostly absent after begin and end: the fast mode, which notes nothing, leaves it out in place.
  if (refuses<unless_first<TokenKind::Colon>, noted_colon_block_identifier, Refused::Empty>(in)) return SeqBlock::name_t{};
  return noted_colon_block_identifier(in);
}

}  // namespace kolva_parser
