// Patterns (IEEE 1800 Annex A.6.7.1): the patterns of matches and case items, assignment
// patterns with their keys and types, and the assignment-pattern forms of lvalues.
#pragma once

#include <cstdint>

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/behavioral_statements/patterns.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

// A pattern whose constant expression is a whole one.
Parsed<kolva_syntax::Pattern*> pattern_parser(ParserInput& in);
// A pattern whose constant expression binds at least as strongly as `min_binding_power`; the
// patterns nested in it are whole ones.
Parsed<kolva_syntax::Pattern*> pattern_bp_parser(ParserInput& in, uint8_t min_binding_power);

Parsed<kolva_syntax::AssignmentPatternExpression*> assignment_pattern_expression_parser(ParserInput& in);
Parsed<kolva_syntax::AssignmentPatternExpressionType*> assignment_pattern_expression_type_parser(ParserInput& in);
Parsed<kolva_syntax::AssignmentPattern*> assignment_pattern_parser(ParserInput& in);
Parsed<kolva_syntax::StructurePatternKey*> structure_pattern_key_parser(ParserInput& in);
Parsed<kolva_syntax::ArrayPatternKey*> array_pattern_key_parser(ParserInput& in);
Parsed<kolva_syntax::AssignmentPatternKey*> assignment_pattern_key_parser(ParserInput& in);
// { , expression }: never backtracks, a comma without its expression given back and noted.
Parsed<kolva_syntax::AssignmentPattern::List_3_t> expression_repeat(ParserInput& in);

Parsed<kolva_syntax::AssignmentPatternNetLvalue*> assignment_pattern_net_lvalue_parser(ParserInput& in);
Parsed<kolva_syntax::AssignmentPatternVariableLvalue*> assignment_pattern_variable_lvalue_parser(ParserInput& in);
// { t net_lvalue }, t the separator given (, in lists, = in a net alias): never backtracks.
Parsed<kolva_syntax::AssignmentPatternNetLvalue::rest_t> net_lvalue_repeat(ParserInput& in, TokenKind separator);

}  // namespace kolva_parser
