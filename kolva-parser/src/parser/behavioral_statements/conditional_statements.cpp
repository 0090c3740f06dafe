#include "kolva-parser/src/parser/behavioral_statements/conditional_statements.hpp"

#include "kolva-parser/src/parser/behavioral_statements/patterns.hpp"
#include "kolva-parser/src/parser/behavioral_statements/statements.hpp"
#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/fast.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/utils.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

constexpr TokenAlternative<UniquePriority> kUniquePriorities[] = {
    {TokenKind::Unique, UniquePriority::make_unique},
    {TokenKind::Unique0, UniquePriority::make_unique0},
    {TokenKind::Priority, UniquePriority::make_priority},
};

// else if ( cond_predicate ) statement_or_null
Parsed<ConditionalStatement::else_ifs_item> else_if_branch(ParserInput& in) {
  KOLVA_TRY(else_, token(in, TokenKind::Else));
  KOLVA_TRY(if_, token(in, TokenKind::If));
  KOLVA_TRY(paren, token(in, TokenKind::Paren));
  KOLVA_TRY(condition, cond_predicate_parser(in));
  KOLVA_TRY(eparen, token(in, TokenKind::EParen));
  KOLVA_TRY(branch, statement_or_null_parser(in));
  return ConditionalStatement::else_ifs_item{else_, if_, paren, condition, eparen, branch};
}

// { else if ( cond_predicate ) statement_or_null }. A branch fails at the token after its else
// where that is no if, before anything nested: the fast mode ends the list in place there.
Parsed<List<ConditionalStatement::else_ifs_item>> else_if_branches(ParserInput& in) {
  if (refuses<unless_first_two<TokenKind::Else, TokenKind::If>, fold_repeat0_<else_if_branch>, Refused::Empty>(in)) {
    return List<ConditionalStatement::else_ifs_item>{};
  }
  return fold_repeat0_<else_if_branch>(in);
}

// else statement_or_null
Parsed<ConditionalStatement::else__t> else_branch(ParserInput& in) {
  KOLVA_TRY(else_, token(in, TokenKind::Else));
  KOLVA_TRY(branch, statement_or_null_parser(in));
  return tuple(in.arena, else_, branch);
}

// matches pattern, the pattern read at `min_binding_power`
Parsed<Tuple2<Metadata, Pattern*>*> matches_pattern(ParserInput& in, uint8_t min_binding_power) {
  KOLVA_TRY(matches, token(in, TokenKind::Matches));
  KOLVA_TRY(pattern, pattern_bp_parser(in, min_binding_power));
  return tuple(in.arena, matches, pattern);
}

}  // namespace

// conditional_statement ::= [ unique_priority ] if ( cond_predicate ) statement_or_null
//   { else if ( cond_predicate ) statement_or_null } [ else statement_or_null ]
Parsed<ConditionalStatement*> conditional_statement_parser(ParserInput& in) {
  // The else-if parts are a list, so a long chain is one node and no deeper. An else not
  // followed by if is the final else, whatever its statement is; a branch that is itself an if
  // takes every else after it.
  KOLVA_TRY(priority, opt_note<unique_priority_parser>(in));
  KOLVA_TRY(if_, token(in, TokenKind::If));
  KOLVA_TRY(paren, token(in, TokenKind::Paren));
  KOLVA_TRY(condition, cond_predicate_parser(in));
  KOLVA_TRY(eparen, token(in, TokenKind::EParen));
  KOLVA_TRY(branch, statement_or_null_parser(in));
  KOLVA_TRY(else_ifs, else_if_branches(in));
  KOLVA_TRY(else_, opt_note<else_branch>(in));
  return in.arena.make<ConditionalStatement>(priority, if_, paren, condition, eparen, branch, else_ifs, else_);
}

// unique_priority ::= unique | unique0 | priority
Parsed<UniquePriority*> unique_priority_parser(ParserInput& in) { return token_alternatives(in, kUniquePriorities); }

// cond_predicate ::= expression_or_cond_pattern { &&& expression_or_cond_pattern }
Parsed<CondPredicate*> cond_predicate_parser(ParserInput& in) {
  KOLVA_TRY(first, expression_or_cond_pattern_parser(in));
  KOLVA_TRY(rest, fold_repeat0_<separated_item<TokenKind::AmpAmpAmp, ExpressionOrCondPattern*,
                                                    expression_or_cond_pattern_parser>>(in));
  return in.arena.make<CondPredicate>(first, rest);
}

// expression_or_cond_pattern ::= expression | cond_pattern
Parsed<ExpressionOrCondPattern*> expression_or_cond_pattern_parser(ParserInput& in) {
  // At 9 the expression ends before matches and &&&, which the predicate takes, and before ?, ->
  // and <->, where no predicate goes on: there it goes on as a whole expression would, so that
  // if (a ? b : c) and if (a -> b) hold one expression. Where that fails the statement fails at
  // the operator, as it always did.
  KOLVA_TRY(operand, expression_bp_parser(in, 9));
  Expression* expression = operand;
  if (in.next_of({TokenKind::Quest, TokenKind::MinusGt, TokenKind::LtMinusGt}) != nullptr) {
    KOLVA_TRY(whole, attempt<Expression*>(in, [operand](ParserInput& input) {
      return predicate_operand_rest(input, operand);
    }));
    if (whole != nullptr) expression = whole;
  }
  KOLVA_TRY(pattern, optional_matches_pattern(in, 9));
  if (pattern == nullptr) return ExpressionOrCondPattern::make_expression(in.arena, expression);
  return ExpressionOrCondPattern::make_cond_pattern(in.arena,
                                                    in.arena.make<CondPattern>(expression, pattern->_0, pattern->_1));
}

// [ matches pattern ]
Parsed<Tuple2<Metadata, Pattern*>*> optional_matches_pattern(ParserInput& in, uint8_t min_binding_power) {
  return opt_note(in, matches_pattern, min_binding_power);
}

}  // namespace kolva_parser
