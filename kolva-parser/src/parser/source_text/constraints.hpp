// Constraints (IEEE 1800 Annex A.1.10): constraint declarations and prototypes, constraint blocks
// and their items, constraint expressions, and expressions with an optional distribution.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

// Entry points for parsing constraint declarations, their blocks and the expressions inside them.
// Each function reads from the shared ParserInput and yields a Parsed pointer to its syntax node,
// so callers can chain them or offer them as alternatives.
Parsed<kolva_syntax::ConstraintDeclaration*> constraint_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::ConstraintPrototype*> constraint_prototype_parser(ParserInput& in);
Parsed<kolva_syntax::ExternConstraintDeclaration*> extern_constraint_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::ConstraintBlock*> constraint_block_parser(ParserInput& in);
Parsed<kolva_syntax::ConstraintBlockItem*> constraint_block_item_parser(ParserInput& in);
Parsed<kolva_syntax::SolveBeforeList*> solve_before_list_parser(ParserInput& in);
Parsed<kolva_syntax::ConstraintPrimary*> constraint_primary_parser(ParserInput& in);
Parsed<kolva_syntax::ConstraintExpression*> constraint_expression_parser(ParserInput& in);
Parsed<kolva_syntax::ConstraintSet*> constraint_set_parser(ParserInput& in);
Parsed<kolva_syntax::UniquenessConstraint*> uniqueness_constraint_parser(ParserInput& in);

// Also needed outside constraints: default_disable_item calls it for the condition of `default
// disable iff expression_or_dist ;`, so a change in what it accepts reaches module and checker
// items too.
Parsed<kolva_syntax::ExpressionOrDist*> expression_or_dist_parser(ParserInput& in);
Parsed<kolva_syntax::DistItem*> dist_item_parser(ParserInput& in);
Parsed<kolva_syntax::DistWeight*> dist_weight_parser(ParserInput& in);

}  // namespace kolva_parser
