#include "kolva-parser/src/parser/source_text/constraints.hpp"

#include <optional>
#include <utility>
#include <vector>

#include "kolva-parser/src/parser/behavioral_statements/case_statements.hpp"
#include "kolva-parser/src/parser/behavioral_statements/looping_statements.hpp"
#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/net_and_variable_types.hpp"
#include "kolva-parser/src/parser/declarations/task_declarations.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/expressions/operators.hpp"
#include "kolva-parser/src/parser/expressions/primaries.hpp"
#include "kolva-parser/src/parser/fast.hpp"
#include "kolva-parser/src/parser/general/attributes.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/memo.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/expressions/expressions.hpp"
#include "kolva-syntax/generated/source_text/constraints.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

using E = ConstraintExpression;

constexpr TokenAlternative<ConstraintPrototypeQualifier> kConstraintPrototypeQualifiers[] = {
    {TokenKind::Extern, ConstraintPrototypeQualifier::make_extern},
    {TokenKind::Pure, ConstraintPrototypeQualifier::make_pure},
};

Parsed<ConstraintPrototypeQualifier*> constraint_prototype_qualifier(ParserInput& in) {
  return token_alternatives(in, kConstraintPrototypeQualifiers);
}

// solve solve_before_list before solve_before_list ;
Parsed<ConstraintBlockItem*> solve_item(ParserInput& in) {
  KOLVA_TRY(solve, token(in, TokenKind::Solve));
  KOLVA_TRY(first, solve_before_list_parser(in));
  KOLVA_TRY(before, token(in, TokenKind::Before));
  KOLVA_TRY(second, solve_before_list_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return ConstraintBlockItem::make_solve(in.arena, solve, first, before, second, semicolon);
}

// The consequent of an implication whose antecedent is no constraint of its own begins with an
// expression that the failed constraint read already, as the rest of its own expression after the
// ->. So the expression of an expression constraint is read as a chain of links, the part at
// binding power 3 and then -> or <-> and the next link: these two bind least and group to the
// right, so the chain is the expression read at 0, and each link is remembered where it begins.
// A nest of implications then reads its expressions once instead of once per level.

// The row of -> or <-> among the binary operators.
constexpr uint8_t binary_operator_row(TokenKind kind) {
  for (size_t i = 0; i < kBinaryOperators.size(); ++i) {
    if (kBinaryOperators[i].token == kind) return static_cast<uint8_t>(i);
  }
  return 0;
}

Parsed<Expression*> implication_chain(ParserInput& in);
Parsed<ExpressionOrDist::distribution_t> distribution(ParserInput& in);

// One link: expression at 3 [ ( -> | <-> ) { attribute_instance } link ]
Parsed<Expression*> implication_chain_link(ParserInput& in) {
  KOLVA_TRY(left, expression_bp_parser(in, 3));
  const SpannedToken* op = in.next_of({TokenKind::MinusGt, TokenKind::LtMinusGt});
  if (op == nullptr) return left;
  in.advance();
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(right, implication_chain(in));
  BinaryOperator* binary = make_binary_operator(in.arena, binary_operator_row(op->kind()), Metadata{&op->span});
  return Expression::make_binary(in.arena, left, binary, attributes, right);
}

// The expression at the cursor, read at 0 as a chain of links. A chain not met before is read
// link by link first, then remembered from its last link back, each link finding its rest
// remembered: so a long chain takes no stack, and what it notes is what one reading notes. Mostly
// the chain is one link, its operand alone: the fast mode, which notes nothing, gives that operand
// as read, and a later reading of the chain there finds the operand remembered.
Parsed<Expression*> implication_chain(ParserInput& in) {
  if (in.memo().find(in.position(), &kMemoKey<implication_chain_link>, 0) != nullptr) {
    return remembered<implication_chain_link>(in);
  }
  const Cursor start = in.checkpoint();
  Parsed<Expression*> left = expression_bp_parser(in, 3);
  if (left.is_cut()) return left;
  if (left && ends_with<unless_first<TokenKind::MinusGt, TokenKind::LtMinusGt>, implication_chain>(in, start, *left)) {
    return left;
  }
  std::vector<Cursor> links{start};
  for (;;) {
    if (!left) break;
    if (in.next_of({TokenKind::MinusGt, TokenKind::LtMinusGt}) == nullptr) break;
    in.advance();
    KOLVA_TRY(attributes, attribute_instance_repeat(in));
    links.push_back(in.checkpoint());
    left = expression_bp_parser(in, 3);
    if (left.is_cut()) return left;
  }
  std::optional<RecordedError> noted = in.take_noted_error();
  Parsed<Expression*> chain = Failure{ParseError::Mode::Backtrack};
  for (size_t i = links.size(); i-- > 0;) {
    in.reset(links[i]);
    chain = remembered<implication_chain_link>(in);
  }
  in.take_noted_error();
  if (noted) in.note(std::move(*noted));
  return chain;
}

// dist { dist_list }, remembered: the expression constraints of a nest of implications end alike.
Parsed<ExpressionOrDist::distribution_t> remembered_distribution(ParserInput& in) {
  return remembered<distribution>(in);
}

// expression_or_dist, its expression read as a chain
Parsed<ExpressionOrDist*> constraint_expression_or_dist(ParserInput& in) {
  KOLVA_TRY(expression, implication_chain(in));
  KOLVA_TRY(dist, opt_note<remembered_distribution>(in));
  return in.arena.make<ExpressionOrDist>(expression, dist);
}

// uniqueness_constraint ;
Parsed<ConstraintExpression*> uniqueness_item(ParserInput& in) {
  KOLVA_TRY(constraint, uniqueness_constraint_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return E::make_uniqueness_constraint(in.arena, constraint, semicolon);
}

// else constraint_set
Parsed<E::IfElse_5_t> else_set(ParserInput& in) {
  KOLVA_TRY(else_, token(in, TokenKind::Else));
  KOLVA_TRY(set, constraint_set_parser(in));
  return tuple(in.arena, else_, set);
}

// if ( expression ) constraint_set: an if-else constraint up to its else.
struct IfHead {
  Metadata if_;
  Metadata open;
  Expression* condition;
  Metadata close;
  ConstraintSet* set;
};

Parsed<IfHead> if_head(ParserInput& in) {
  KOLVA_TRY(if_, token(in, TokenKind::If));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(condition, expression_bp_parser(in, 0));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  KOLVA_TRY(set, constraint_set_parser(in));
  return IfHead{if_, open, condition, close, set};
}

// else if ( expression ) constraint_set: a link of an else-if chain, with its else.
struct ElseIf {
  Metadata else_;
  IfHead head;
};

Parsed<std::optional<ElseIf>> else_if(ParserInput& in) {
  KOLVA_TRY(else_, token(in, TokenKind::Else));
  KOLVA_TRY(head, if_head(in));
  return std::optional<ElseIf>{ElseIf{else_, head}};
}

// The constraint of `first` and its chain of else ifs, each holding the next in its else, the last
// holding `otherwise`.
Parsed<ConstraintExpression*> nest_else_if_chain(ParserInput& in, const IfHead& first, const std::vector<ElseIf>& chain,
                                                 E::IfElse_5_t otherwise) {
  const auto make = [&](const IfHead& head, E::IfElse_5_t else_part) {
    return E::make_if_else(in.arena, head.if_, head.open, head.condition, head.close, head.set, else_part);
  };
  for (size_t i = chain.size(); i-- > 0;) {
    ConstraintExpression* inner = make(chain[i].head, otherwise);
    otherwise = tuple(in.arena, chain[i].else_, ConstraintSet::make_constraint_expression(in.arena, inner));
  }
  return make(first, otherwise);
}

// The else ifs after `first` and the else after them. Out of line, so that the frame around the
// first head, which nests as deeply as the input does, holds none of the chain.
[[gnu::noinline]] Parsed<ConstraintExpression*> else_if_chain(ParserInput& in, const IfHead& first) {
  std::vector<ElseIf> chain;
  while (in.next_two(TokenKind::Else, TokenKind::If) != nullptr) {
    // An else whose if fails is left out whole, as an else whose set fails.
    KOLVA_TRY(link, opt_note<else_if>(in));
    if (!link) return nest_else_if_chain(in, first, chain, nullptr);
    chain.push_back(*link);
  }
  KOLVA_TRY(otherwise, opt_note<else_set>(in));
  return nest_else_if_chain(in, first, chain, otherwise);
}

// if ( expression ) constraint_set [ else constraint_set ]; an else goes to the nearest if.
// An else-if chain is read by a loop and nested from its last branch back, as reading each
// else's set in turn would nest it, so that a long chain takes no stack.
Parsed<ConstraintExpression*> if_else(ParserInput& in) {
  KOLVA_TRY(first, if_head(in));
  return else_if_chain(in, first);
}

// foreach ( ps_or_hierarchical_array_identifier [ loop_variables ] ) constraint_set
Parsed<ConstraintExpression*> foreach_constraint(ParserInput& in) {
  KOLVA_TRY(foreach, token(in, TokenKind::Foreach));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(array, ps_or_hierarchical_array_identifier_parser(in));
  KOLVA_TRY(bracket, token(in, TokenKind::Bracket));
  KOLVA_TRY(variables, loop_variables_parser(in));
  KOLVA_TRY(ebracket, token(in, TokenKind::EBracket));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  KOLVA_TRY(set, constraint_set_parser(in));
  return E::make_foreach(in.arena, foreach, open, array, bracket, variables, ebracket, close, set);
}

// disable soft constraint_primary ;
Parsed<ConstraintExpression*> disable_soft(ParserInput& in) {
  KOLVA_TRY(disable, token(in, TokenKind::Disable));
  KOLVA_TRY(soft, token(in, TokenKind::Soft));
  KOLVA_TRY(primary, constraint_primary_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return E::make_disable_soft(in.arena, disable, soft, primary, semicolon);
}

// [ soft ] expression_or_dist ;
Parsed<ConstraintExpression*> expression_constraint(ParserInput& in) {
  KOLVA_TRY(soft, optional_token(in, TokenKind::Soft));
  KOLVA_TRY(expression, constraint_expression_or_dist(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return E::make_expression_or_dist(in.arena, soft, expression, semicolon);
}

// expression -> constraint_set; the antecedent at 3 stops before its own -> and <->.
Parsed<ConstraintExpression*> implication(ParserInput& in) {
  KOLVA_TRY(antecedent, expression_bp_parser(in, 3));
  KOLVA_TRY(arrow, token(in, TokenKind::MinusGt));
  KOLVA_TRY(set, constraint_set_parser(in));
  return E::make_implication(in.arena, antecedent, arrow, set);
}

Parsed<ConstraintExpression*> constraint_expression(ParserInput& in) {
  return choice<uniqueness_item, if_else, foreach_constraint, disable_soft, expression_constraint, implication>(in);
}

// { constraint_expression }
Parsed<ConstraintSet::Braced_1_t> constraint_expression_repeat(ParserInput& in) {
  return fold_repeat0_<constraint_expression_parser>(in);
}

// { { constraint_expression } }
Parsed<ConstraintSet*> braced_set(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Brace));
  KOLVA_TRY(expressions, constraint_expression_repeat(in));
  KOLVA_TRY(close, token(in, TokenKind::EBrace));
  return ConstraintSet::make_braced(in.arena, open, expressions, close);
}

// { , dist_item }
Parsed<DistList::rest_t> dist_item_repeat(ParserInput& in) {
  return fold_repeat0_<comma_item<DistItem*, dist_item_parser>>(in);
}

// dist { dist_list }
Parsed<ExpressionOrDist::distribution_t> distribution(ParserInput& in) {
  KOLVA_TRY(dist, token(in, TokenKind::Dist));
  KOLVA_TRY(open, token(in, TokenKind::Brace));
  KOLVA_TRY(first, dist_item_parser(in));
  KOLVA_TRY(rest, dist_item_repeat(in));
  KOLVA_TRY(close, token(in, TokenKind::EBrace));
  return tuple(in.arena, dist, open, in.arena.make<DistList>(first, rest), close);
}

// value_range [ dist_weight ]
Parsed<DistItem*> weighted_range(ParserInput& in) {
  KOLVA_TRY(range, value_range_parser(in));
  KOLVA_TRY(weight, opt_note<dist_weight_parser>(in));
  return DistItem::make_value_range(in.arena, range, weight);
}

// default :/ expression
Parsed<DistItem*> default_item(ParserInput& in) {
  KOLVA_TRY(default_, token(in, TokenKind::Default));
  KOLVA_TRY(divide, token(in, TokenKind::ColonSlash));
  KOLVA_TRY(weight, expression_bp_parser(in, 0));
  return DistItem::make_default(in.arena, default_, divide, weight);
}

// t expression, for t one of := :/; the operator token is held outside the span.
template <TokenKind t, DistWeight* (*make)(Arena&, TokenList, Expression*)>
Parsed<DistWeight*> weight(ParserInput& in) {
  const SpannedToken* op = in.next_of(t);
  if (op == nullptr) return with_expected_token(in, Parsed<DistWeight*>(in.fail()), Token{t});
  in.advance();
  KOLVA_TRY(expression, expression_bp_parser(in, 0));
  return make(in.arena, TokenList{op, 1}, expression);
}

// { constraint_block_item }
Parsed<ConstraintBlock::items_t> constraint_block_item_repeat(ParserInput& in) {
  return fold_repeat0_<constraint_block_item_parser>(in);
}

// { , constraint_primary }
Parsed<SolveBeforeList::rest_t> constraint_primary_repeat(ParserInput& in) {
  return fold_repeat0_<comma_item<ConstraintPrimary*, constraint_primary_parser>>(in);
}

}  // namespace

// constraint_declaration ::= [ static ] constraint [ dynamic_override_specifiers ] constraint_identifier
//   constraint_block
Parsed<ConstraintDeclaration*> constraint_declaration_parser(ParserInput& in) {
  KOLVA_TRY(static_, optional_token(in, TokenKind::Static));
  KOLVA_TRY(constraint, token(in, TokenKind::Constraint));
  KOLVA_TRY(specifiers, opt_dynamic_override_specifiers_parser(in));
  KOLVA_TRY(name, identifier_as<ConstraintIdentifier>(in));
  KOLVA_TRY(block, constraint_block_parser(in));
  return in.arena.make<ConstraintDeclaration>(static_, constraint, specifiers, name, block);
}

// constraint_prototype ::= [ constraint_prototype_qualifier ] [ static ] constraint
//   [ dynamic_override_specifiers ] constraint_identifier ;
Parsed<ConstraintPrototype*> constraint_prototype_parser(ParserInput& in) {
  KOLVA_TRY(qualifier, opt_note<constraint_prototype_qualifier>(in));
  KOLVA_TRY(static_, optional_token(in, TokenKind::Static));
  KOLVA_TRY(constraint, token(in, TokenKind::Constraint));
  KOLVA_TRY(specifiers, opt_dynamic_override_specifiers_parser(in));
  KOLVA_TRY(name, identifier_as<ConstraintIdentifier>(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return in.arena.make<ConstraintPrototype>(qualifier, static_, constraint, specifiers, name, semicolon);
}

// extern_constraint_declaration ::= [ static ] constraint [ dynamic_override_specifiers ] class_scope
//   constraint_identifier constraint_block
Parsed<ExternConstraintDeclaration*> extern_constraint_declaration_parser(ParserInput& in) {
  KOLVA_TRY(static_, optional_token(in, TokenKind::Static));
  KOLVA_TRY(constraint, token(in, TokenKind::Constraint));
  KOLVA_TRY(specifiers, opt_dynamic_override_specifiers_parser(in));
  KOLVA_TRY(scope, class_scope_parser(in));
  KOLVA_TRY(name, identifier_as<ConstraintIdentifier>(in));
  KOLVA_TRY(block, constraint_block_parser(in));
  return in.arena.make<ExternConstraintDeclaration>(static_, constraint, specifiers, scope, name, block);
}

// constraint_block ::= { { constraint_block_item } }
Parsed<ConstraintBlock*> constraint_block_parser(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Brace));
  KOLVA_TRY(items, constraint_block_item_repeat(in));
  KOLVA_TRY(close, token(in, TokenKind::EBrace));
  return in.arena.make<ConstraintBlock>(open, items, close);
}

// constraint_block_item ::= solve solve_before_list before solve_before_list ;
//   | constraint_expression
Parsed<ConstraintBlockItem*> constraint_block_item_parser(ParserInput& in) {
  return choice<solve_item, lift<ConstraintBlockItem::make_constraint_expression, constraint_expression_parser>>(in);
}

// solve_before_list ::= constraint_primary { , constraint_primary }
Parsed<SolveBeforeList*> solve_before_list_parser(ParserInput& in) {
  KOLVA_TRY(first, constraint_primary_parser(in));
  KOLVA_TRY(rest, constraint_primary_repeat(in));
  return in.arena.make<SolveBeforeList>(first, rest);
}

// constraint_primary ::= [ implicit_class_handle . | class_scope ] hierarchical_identifier select [ ( ) ]
Parsed<ConstraintPrimary*> constraint_primary_parser(ParserInput& in) {
  KOLVA_TRY(scope, opt_note<implicit_class_handle_or_class_scope_parser>(in));
  KOLVA_TRY(name, hierarchical_identifier_parser(in));
  KOLVA_TRY(select, select_parser(in));
  KOLVA_TRY(call, opt_token_pair(in, TokenKind::Paren, TokenKind::EParen));
  return in.arena.make<ConstraintPrimary>(scope, name, select, call);
}

// constraint_expression ::= [ soft ] expression_or_dist ; | uniqueness_constraint ;
//   | expression -> constraint_set | if ( expression ) constraint_set [ else constraint_set ]
//   | foreach ( ps_or_hierarchical_array_identifier [ loop_variables ] ) constraint_set
//   | disable soft constraint_primary ;
Parsed<ConstraintExpression*> constraint_expression_parser(ParserInput& in) {
  // The keyword forms first; the expression form before the implication, which reads an
  // expression -> expression ; as one expression.
  const NestingGuard nesting(in);
  if (nesting.too_deep<constraint_expression>()) return nesting.fail();
  return constraint_expression(in);
}

// constraint_set ::= constraint_expression | { { constraint_expression } }
Parsed<ConstraintSet*> constraint_set_parser(ParserInput& in) {
  // One expression first, so that a set that is a concatenation in braces stays one constraint.
  return choice<lift<ConstraintSet::make_constraint_expression, constraint_expression_parser>, braced_set>(in);
}

// uniqueness_constraint ::= unique { range_list }
Parsed<UniquenessConstraint*> uniqueness_constraint_parser(ParserInput& in) {
  KOLVA_TRY(unique, token(in, TokenKind::Unique));
  KOLVA_TRY(open, token(in, TokenKind::Brace));
  KOLVA_TRY(ranges, range_list_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EBrace));
  return in.arena.make<UniquenessConstraint>(unique, open, ranges, close);
}

// expression_or_dist ::= expression [ dist { dist_list } ]
Parsed<ExpressionOrDist*> expression_or_dist_parser(ParserInput& in) {
  KOLVA_TRY(expression, expression_bp_parser(in, 0));
  KOLVA_TRY(dist, opt_note<distribution>(in));
  return in.arena.make<ExpressionOrDist>(expression, dist);
}

// dist_item ::= value_range [ dist_weight ] | default :/ expression
Parsed<DistItem*> dist_item_parser(ParserInput& in) { return choice<weighted_range, default_item>(in); }

// dist_weight ::= := expression | :/ expression
Parsed<DistWeight*> dist_weight_parser(ParserInput& in) {
  return choice<weight<TokenKind::ColonEq, DistWeight::make_each>, weight<TokenKind::ColonSlash, DistWeight::make_whole>>(in);
}

}  // namespace kolva_parser
