// Expressions (IEEE 1800 Annex A.8.3), parsed by binding power: an operand, then each infix
// operator that binds at least as strongly as the minimum, its right operand parsed at the
// operator's right binding power.
#pragma once

#include <cstdint>

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_syntax {
struct Node;
}

namespace kolva_parser {

// Minimum 0 parses a whole constant expression, as `whole_constant_expression` does.
Parsed<kolva_syntax::ConstantExpression*> constant_expression_bp_parser(ParserInput& in, uint8_t min_binding_power);
inline Parsed<kolva_syntax::ConstantExpression*> whole_constant_expression(ParserInput& in) {
  return constant_expression_bp_parser(in, 0);
}
Parsed<kolva_syntax::ConstantMintypmaxExpression*> constant_mintypmax_expression_parser(ParserInput& in);
// Whether the token at the cursor is an operator that a constant expression read at
// `min_binding_power` goes on with.
bool constant_operator_follows(ParserInput& in, uint8_t min_binding_power);
// Whether `read`, read from `from` to the cursor, holds a constant expression's inside. A select
// that does is refused where a select of expressions reads the same text on from the name before
// it (a path's a[i inside {1}].b, a net's a[i inside {1}]): there the constant select never held
// one, and the tree stays the one the select of expressions gives.
bool holds_constant_inside(const ParserInput& in, Cursor from, const kolva_syntax::Node& read);

// Minimum 0 parses a whole expression, as `whole_expression` does.
Parsed<kolva_syntax::Expression*> expression_bp_parser(ParserInput& in, uint8_t min_binding_power);
inline Parsed<kolva_syntax::Expression*> whole_expression(ParserInput& in) { return expression_bp_parser(in, 0); }
// The operators after `operand`, an expression read at minimum 9, that a whole expression takes
// but for matches and &&&: what an operand of a predicate goes on with.
Parsed<kolva_syntax::Expression*> predicate_operand_rest(ParserInput& in, kolva_syntax::Expression* operand);
Parsed<kolva_syntax::IncOrDecExpression*> inc_or_dec_expression_parser(ParserInput& in);
Parsed<kolva_syntax::IncOrDecOperator*> inc_or_dec_operator_parser(ParserInput& in);
Parsed<kolva_syntax::TaggedUnionExpression*> tagged_union_expression_parser(ParserInput& in);
Parsed<kolva_syntax::MintypmaxExpression*> mintypmax_expression_parser(ParserInput& in);
Parsed<kolva_syntax::ParamExpression*> param_expression_parser(ParserInput& in);
Parsed<kolva_syntax::ConstantParamExpression*> constant_param_expression_parser(ParserInput& in);
Parsed<kolva_syntax::ConstantRange*> constant_range_parser(ParserInput& in);
Parsed<kolva_syntax::ConstantRangeExpression*> constant_range_expression_parser(ParserInput& in);
// A constant expression with $, a queue's last index, among its operands: a bound of a part-select.
Parsed<kolva_syntax::ConstantExpression*> part_select_bound_parser(ParserInput& in);

// Minimum 0 parses a whole module path expression.
Parsed<kolva_syntax::ModulePathExpression*> module_path_expression_bp_parser(ParserInput& in,
                                                                            uint8_t min_binding_power);
Parsed<kolva_syntax::ModulePathMintypmaxExpression*> module_path_mintypmax_expression_parser(ParserInput& in);

}  // namespace kolva_parser
