/*
 * Parses the immediate assertion statements and the items and procedural statements that wrap
 * them, building syntax nodes in the input's arena. Control runs from the broad productions down
 * through ordered choices to three templates, one for each shape: keyword then parenthesis,
 * keyword then #0, and keyword then final. The public leaf parsers only fix a template's node
 * type, keyword and body parser. Concurrent assertions and checker instances are read by parsers
 * from other headers. The parsers share no state but the ParserInput, whose cursor advances as
 * tokens are taken.
 */
#include "kolva-parser/src/parser/behavioral_statements/assertion_statements.hpp"

#include "kolva-parser/src/parser/behavioral_statements/parallel_and_sequential_blocks.hpp"
#include "kolva-parser/src/parser/behavioral_statements/statements.hpp"
#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/assertion_declarations.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/instantiations/checker_instantiation.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/behavioral_statements/assertion_statements.hpp"

#include "kolva-parser/src/parser/behavioral_statements/assertion_statements.fast.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// keyword ( expression ) body: the simple immediate assert, assume and cover statements
template <class Statement, TokenKind keyword, class Body, Parsed<Body*> (*body_parser)(ParserInput&)>
Parsed<Statement*> simple_immediate(ParserInput& in) {
  // The keyword is a template argument, so one body serves three statements. For `assert (a) b;`
  // it takes assert, (, the expression a and ), then leaves `b;` to the body parser. For `assert
  // #0 (a)` it already fails at the #, before an expression is read.
  KOLVA_TRY(word, token(in, keyword));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(condition, expression_bp_parser(in, 0));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  // The body parser differs by statement: assert and assume pass the action block parser, cover
  // the one for a statement or null.
  KOLVA_TRY(body, body_parser(in));
  return in.arena.make<Statement>(word, open, condition, close, body);
}

// The 0 of #0: an unsigned number written exactly so, one digit.
Parsed<Metadata> zero_delay(ParserInput& in) {
  // The token is only looked at here and stays unread until its text has been checked, so both
  // failures below are reported at the number's place.
  const SpannedToken* number = in.next_of(TokenKind::UnsignedNumber);
  if (number == nullptr) {
    // Two expectations are recorded at the same position, the general label and the exact "0". The
    // failure is kept before the second is added, because it is what the function returns.
    const Failure failure = fail_with_label(in, "an unsigned number");
    in.expect(Expectation::of_label("0"));
    return failure;
  }
  // The comparison is on the spelling, not the value: `#0` passes, while `#1` and `#00` fail here
  // although both are unsigned numbers.
  if (number->text() != "0") return fail_with_label(in, "0");
  in.advance();
  // Only the token's span is kept, by pointer, so the node refers to the token rather than to a
  // copy of its text.
  return Metadata{&number->span};
}

// keyword # 0 ( expression ) body
template <class Statement, TokenKind keyword, class Body, Parsed<Body*> (*body_parser)(ParserInput&)>
Parsed<Statement*> zero_delay_form(ParserInput& in) {
  // For `assume #0 (a) b;` the pieces are assume, #, 0, (, a, ) and the body. The # and the 0 are
  // separate tokens, each with its own place in the node, so the two reads must stay in this
  // order.
  KOLVA_TRY(word, token(in, keyword));
  KOLVA_TRY(pound, token(in, TokenKind::Pound));
  KOLVA_TRY(zero, zero_delay(in));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(condition, expression_bp_parser(in, 0));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  KOLVA_TRY(body, body_parser(in));
  // The node type has two alternatives, and make_zero selects the one that holds the # and the 0;
  // final_form fills the other through make_final.
  return Statement::make_zero(in.arena, word, pound, zero, open, condition, close, body);
}

// keyword final ( expression ) body
template <class Statement, TokenKind keyword, class Body, Parsed<Body*> (*body_parser)(ParserInput&)>
Parsed<Statement*> final_form(ParserInput& in) {
  KOLVA_TRY(word, token(in, keyword));
  // This token takes the place of the # and 0 of the other deferred form. From the parenthesis on,
  // both forms read the same sequence.
  KOLVA_TRY(final, token(in, TokenKind::Final));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(condition, expression_bp_parser(in, 0));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  KOLVA_TRY(body, body_parser(in));
  return Statement::make_final(in.arena, word, final, open, condition, close, body);
}

// The two forms of a deferred assertion, the zero delay first.
template <class Statement, TokenKind keyword, class Body, Parsed<Body*> (*body_parser)(ParserInput&)>
Parsed<Statement*> deferred(ParserInput& in) {
  // Both forms start at the keyword and read it for themselves. With `cover final (a) b;` the
  // first form takes cover and fails at final, where it wants a #; the second then starts again
  // from cover. The forms part at the second token, so no condition is ever parsed twice.
  return choice<zero_delay_form<Statement, keyword, Body, body_parser>,
                final_form<Statement, keyword, Body, body_parser>>(in);
}

}  // namespace

// assertion_item ::= concurrent_assertion_item | deferred_immediate_assertion_item
Parsed<AssertionItem*> assertion_item_parser(ParserInput& in) {
  // An early way out for names that cannot start an item. The failure is a backtrack and not a
  // cut, so a caller that has other alternatives may still try them at the same position. A name
  // followed by a colon, as in `a1: assert final (x);`, is not refused.
  if (refuses<unless_labelled_or_checker, assertion_item_parser>(in)) return Failure{ParseError::Mode::Backtrack};
  // The concurrent item takes its own label; a labelled deferred assertion fails there and is
  // read by the second alternative with its label.
  return choice<lift<AssertionItem::make_concurrent_assertion_item, concurrent_assertion_item_parser>,
                lift<AssertionItem::make_deferred_immediate_assertion_item,
                     deferred_immediate_assertion_item_parser>>(in);
}

// deferred_immediate_assertion_item ::= [ block_identifier : ] deferred_immediate_assertion_statement
Parsed<DeferredImmediateAssertionItem*> deferred_immediate_assertion_item_parser(ParserInput& in) {
  // The label is optional, so `assert #0 (x);` and `a1: assert #0 (x);` both go on to the
  // statement below.
  KOLVA_TRY(label, optional_block_label(in));
  // Only the deferred forms are tried after the label. `a1: assert (x);` therefore fails here, at
  // the parenthesis where # or final is wanted.
  KOLVA_TRY(statement, deferred_immediate_assertion_statement_parser(in));
  return in.arena.make<DeferredImmediateAssertionItem>(label, statement);
}

// procedural_assertion_statement ::= concurrent_assertion_statement
//   | immediate_assertion_statement | checker_instantiation
Parsed<ProceduralAssertionStatement*> procedural_assertion_statement_parser(ParserInput& in) {
  // A concurrent statement's keyword is followed by property or sequence, an immediate one's
  // by (, # or final: each form fails in the first alternative at the token after its keyword.
  using P = ProceduralAssertionStatement;
  // Take `assume #0 (a) b;`: the concurrent form fails at the #, the immediate one is tried next,
  // its simple form fails at the same #, and its deferred form accepts.
  return choice<lift<P::make_concurrent_assertion_statement, concurrent_assertion_statement_parser>,
                lift<P::make_immediate_assertion_statement, immediate_assertion_statement_parser>,
                lift<P::make_checker_instantiation, checker_instantiation_parser>>(in);
}

// immediate_assertion_statement ::= simple_immediate_assertion_statement
//   | deferred_immediate_assertion_statement
Parsed<ImmediateAssertionStatement*> immediate_assertion_statement_parser(ParserInput& in) {
  using I = ImmediateAssertionStatement;
  // The two groups share their keywords and differ in the next token, ( against # or final, so at
  // most one of them can match and the order does not change which.
  return choice<lift<I::make_simple_immediate_assertion_statement, simple_immediate_assertion_statement_parser>,
                lift<I::make_deferred_immediate_assertion_statement,
                     deferred_immediate_assertion_statement_parser>>(in);
}

// simple_immediate_assertion_statement ::= simple_immediate_assert_statement
//   | simple_immediate_assume_statement | simple_immediate_cover_statement
Parsed<SimpleImmediateAssertionStatement*> simple_immediate_assertion_statement_parser(ParserInput& in) {
  using S = SimpleImmediateAssertionStatement;
  // Each alternative begins with its own keyword, so the wrong ones fail on their first token.
  return choice<lift<S::make_simple_immediate_assert_statement, simple_immediate_assert_statement_parser>,
                lift<S::make_simple_immediate_assume_statement, simple_immediate_assume_statement_parser>,
                lift<S::make_simple_immediate_cover_statement, simple_immediate_cover_statement_parser>>(in);
}

// simple_immediate_assert_statement ::= assert ( expression ) action_block
Parsed<SimpleImmediateAssertStatement*> simple_immediate_assert_statement_parser(ParserInput& in) {
  return simple_immediate<SimpleImmediateAssertStatement, TokenKind::Assert, ActionBlock, action_block_parser>(in);
}

// simple_immediate_assume_statement ::= assume ( expression ) action_block
Parsed<SimpleImmediateAssumeStatement*> simple_immediate_assume_statement_parser(ParserInput& in) {
  return simple_immediate<SimpleImmediateAssumeStatement, TokenKind::Assume, ActionBlock, action_block_parser>(in);
}

// simple_immediate_cover_statement ::= cover ( expression ) statement_or_null
Parsed<SimpleImmediateCoverStatement*> simple_immediate_cover_statement_parser(ParserInput& in) {
  // A cover has no else branch to read, which is why the body is a statement or null and the node
  // differs from that of assert and assume.
  return simple_immediate<SimpleImmediateCoverStatement, TokenKind::Cover, StatementOrNull,
                          statement_or_null_parser>(in);
}

// deferred_immediate_assertion_statement ::= deferred_immediate_assert_statement
//   | deferred_immediate_assume_statement | deferred_immediate_cover_statement
Parsed<DeferredImmediateAssertionStatement*> deferred_immediate_assertion_statement_parser(ParserInput& in) {
  using D = DeferredImmediateAssertionStatement;
  // The keyword picks the alternative here; the choice between #0 and final is made one level
  // down, in deferred.
  return choice<lift<D::make_deferred_immediate_assert_statement, deferred_immediate_assert_statement_parser>,
                lift<D::make_deferred_immediate_assume_statement, deferred_immediate_assume_statement_parser>,
                lift<D::make_deferred_immediate_cover_statement, deferred_immediate_cover_statement_parser>>(in);
}

// deferred_immediate_assert_statement ::= assert #0 ( expression ) action_block
//   | assert final ( expression ) action_block
Parsed<DeferredImmediateAssertStatement*> deferred_immediate_assert_statement_parser(ParserInput& in) {
  return deferred<DeferredImmediateAssertStatement, TokenKind::Assert, ActionBlock, action_block_parser>(in);
}

// deferred_immediate_assume_statement ::= assume #0 ( expression ) action_block
//   | assume final ( expression ) action_block
Parsed<DeferredImmediateAssumeStatement*> deferred_immediate_assume_statement_parser(ParserInput& in) {
  return deferred<DeferredImmediateAssumeStatement, TokenKind::Assume, ActionBlock, action_block_parser>(in);
}

// deferred_immediate_cover_statement ::= cover #0 ( expression ) statement_or_null
//   | cover final ( expression ) statement_or_null
Parsed<DeferredImmediateCoverStatement*> deferred_immediate_cover_statement_parser(ParserInput& in) {
  // The same body parser goes to both deferred forms, so `cover #0 (a) b;` and `cover final (a)
  // b;` differ only in the tokens between keyword and parenthesis.
  return deferred<DeferredImmediateCoverStatement, TokenKind::Cover, StatementOrNull, statement_or_null_parser>(in);
}

}  // namespace kolva_parser
