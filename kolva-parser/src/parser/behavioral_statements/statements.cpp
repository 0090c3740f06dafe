/*
 * Parsers for a single procedural statement and for its forms that may be empty. A statement is an
 * optional label, then attribute instances, then one item, and statement_item_parser picks the
 * item's kind by trying the alternatives in a fixed order. Nested statements come back in through
 * statement_parser, which remembers its results for a position and so keeps rereading cheap, while
 * the nesting guard inside limits the depth. The alternatives differ in who reads the closing
 * semicolon: some constructs read it themselves, and with_semicolon adds it for those that do not.
 */
#include "kolva-parser/src/parser/behavioral_statements/statements.hpp"

#include "kolva-parser/src/parser/behavioral_statements/assertion_statements.hpp"
#include "kolva-parser/src/parser/behavioral_statements/case_statements.hpp"
#include "kolva-parser/src/parser/behavioral_statements/clocking_block.hpp"
#include "kolva-parser/src/parser/behavioral_statements/conditional_statements.hpp"
#include "kolva-parser/src/parser/behavioral_statements/looping_statements.hpp"
#include "kolva-parser/src/parser/behavioral_statements/parallel_and_sequential_blocks.hpp"
#include "kolva-parser/src/parser/behavioral_statements/procedural_blocks_and_assignments.hpp"
#include "kolva-parser/src/parser/behavioral_statements/randsequence.hpp"
#include "kolva-parser/src/parser/behavioral_statements/subroutine_call_statements.hpp"
#include "kolva-parser/src/parser/behavioral_statements/timing_control_statements.hpp"
#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/assertion_declarations.hpp"
#include "kolva-parser/src/parser/general/attributes.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/memo.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// block_identifier :
Parsed<Statement::label_t> block_label(ParserInput& in) {
  // A name alone is not a label. In a = 1; the name reads but the colon is missing, so the whole
  // label fails and a is left for the statement item.
  KOLVA_TRY(name, identifier_as<BlockIdentifier>(in));
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  return tuple(in.arena, name, colon);
}

// The uncached body behind statement_parser. Other code should go through statement_parser, or the
// result is not remembered.
Parsed<Statement*> statement(ParserInput& in) {
  // The guard has to be a named local made before anything is read: it must live until the
  // function returns to cover the statements nested inside this one. A temporary would be gone at
  // the end of its line.
  const NestingGuard nesting(in);
  if (nesting.too_deep<statement>()) return nesting.fail();
  // The label comes before the attributes, as in the grammar: lbl : (* x *) a = 1; reads all three
  // parts in turn, and either of the first two may be absent.
  KOLVA_TRY(label, optional_block_label(in));
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(item, statement_item_parser(in));
  return in.arena.make<Statement>(label, attributes, item);
}

// A statement item whose construct is followed by a ; of the item's own.
template <class Construct, StatementItem* (*make)(Arena&, Construct*, Metadata),
          Parsed<Construct*> (*construct)(ParserInput&)>
Parsed<StatementItem*> with_semicolon(ParserInput& in) {
  // The semicolon is part of the alternative, so a construct that reads well but is not followed
  // by ; fails as a whole, and the choice in statement_item_parser goes on to the next kind.
  KOLVA_TRY(value, construct(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return make(in.arena, value, semicolon);
}

// { attribute_instance } ;
template <class OrNull>
Parsed<OrNull*> null_statement(ParserInput& in) {
  // The attributes are read again here after the statement form has failed. For (* x *) ; that
  // form takes the attributes, finds no item at the semicolon, and this one then starts over from
  // the first token.
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return OrNull::make_null(in.arena, attributes, semicolon);
}

// function_statement
Parsed<FunctionStatementOrNull*> function_statement(ParserInput& in) {
  // A function statement has the same syntax as any other, so it is an ordinary remembered
  // statement in a wrapper node. No check is made here for what a function body may contain.
  KOLVA_TRY(value, statement_parser(in));
  return FunctionStatementOrNull::make_function_statement(in.arena, in.arena.make<FunctionStatement>(value));
}

}  // namespace

// statement ::= [ block_identifier : ] { attribute_instance } statement_item
Parsed<Statement*> statement_parser(ParserInput& in) { return remembered<statement>(in); }

// Kept apart from the inline optional_block_label, which calls it only when the quick look ahead
// has not already ruled a label out.
Parsed<Statement::label_t> noted_block_label(ParserInput& in) { return opt_note<block_label>(in); }

// statement_item ::= blocking_assignment ; | nonblocking_assignment ;
//   | procedural_continuous_assignment ; | case_statement | conditional_statement
//   | subroutine_call_statement | disable_statement | event_trigger | loop_statement
//   | jump_statement | par_block | procedural_timing_control_statement | seq_block
//   | wait_statement | procedural_assertion_statement | clocking_drive ;
//   | randsequence_statement | randcase_statement | expect_property_statement
Parsed<StatementItem*> statement_item_parser(ParserInput& in) {
  // The order decides where forms overlap: a drive without a cycle delay is a nonblocking
  // assignment, since the clocking drive is tried long after it.
  using S = StatementItem;
  // The first alternative that succeeds wins, so moving one can change the tree for the same text.
  // For example, f(x); passes the three assignment forms, which need an operator or keyword it
  // lacks, and ends as a subroutine call. By contrast, cb.a <= ##2 b; fails as a nonblocking
  // assignment at the ## and is picked up later by the clocking drive.
  return choice<with_semicolon<BlockingAssignment, S::make_blocking_assignment, blocking_assignment_parser>,
                with_semicolon<NonblockingAssignment, S::make_nonblocking_assignment, nonblocking_assignment_parser>,
                with_semicolon<ProceduralContinuousAssignment, S::make_procedural_continuous_assignment,
                               procedural_continuous_assignment_parser>,
                lift<S::make_case_statement, case_statement_parser>,
                lift<S::make_conditional_statement, conditional_statement_parser>,
                lift<S::make_subroutine_call_statement, subroutine_call_statement_parser>,
                lift<S::make_disable_statement, disable_statement_parser>,
                lift<S::make_event_trigger, event_trigger_parser>,
                lift<S::make_loop_statement, loop_statement_parser>,
                lift<S::make_jump_statement, jump_statement_parser>,
                lift<S::make_par_block, par_block_parser>,
                lift<S::make_procedural_timing_control_statement, procedural_timing_control_statement_parser>,
                lift<S::make_seq_block, seq_block_parser>,
                lift<S::make_wait_statement, wait_statement_parser>,
                lift<S::make_procedural_assertion_statement, procedural_assertion_statement_parser>,
                with_semicolon<ClockingDrive, S::make_clocking_drive, clocking_drive_parser>,
                lift<S::make_randsequence_statement, randsequence_statement_parser>,
                lift<S::make_randcase_statement, randcase_statement_parser>,
                lift<S::make_expect_property_statement, expect_property_statement_parser>>(in);
}

// statement_or_null ::= statement | { attribute_instance } ;
Parsed<StatementOrNull*> statement_or_null_parser(ParserInput& in) {
  // A lone ; has no statement item, so it falls through to the null form.
  return choice<lift<StatementOrNull::make_statement, statement_parser>, null_statement<StatementOrNull>>(in);
}

// function_statement_or_null ::= function_statement | { attribute_instance } ;
Parsed<FunctionStatementOrNull*> function_statement_or_null_parser(ParserInput& in) {
  // The same order as in statement_or_null_parser, and for the same reason: the null form would
  // otherwise read attributes that belong to a statement.
  return choice<function_statement, null_statement<FunctionStatementOrNull>>(in);
}

}  // namespace kolva_parser
