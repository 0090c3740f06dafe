// Conditional statements (IEEE 1800 Annex A.6.6): if chains with unique, unique0 or priority,
// and the predicates of if and of conditional expressions, their operands joined by &&&.
#pragma once

#include <cstdint>

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/behavioral_statements/conditional_statements.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/generated/tuples.hpp"

namespace kolva_parser {

// One flat node for a whole if / else if / else chain.
Parsed<kolva_syntax::ConditionalStatement*> conditional_statement_parser(ParserInput& in);
// Also in front of case.
Parsed<kolva_syntax::UniquePriority*> unique_priority_parser(ParserInput& in);

Parsed<kolva_syntax::CondPredicate*> cond_predicate_parser(ParserInput& in);
Parsed<kolva_syntax::ExpressionOrCondPattern*> expression_or_cond_pattern_parser(ParserInput& in);
// [ matches pattern ], the pattern at `min_binding_power`; never backtracks, an absent pattern noted.
Parsed<kolva_syntax::Tuple2<kolva_syntax::Metadata, kolva_syntax::Pattern*>*> optional_matches_pattern(
    ParserInput& in, uint8_t min_binding_power);

}  // namespace kolva_parser
