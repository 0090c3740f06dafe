// Randsequence (IEEE 1800 Annex A.6.12): randsequence statements, their productions, rules and
// weights, and the elements of a production list.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/behavioral_statements/randsequence.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::RandsequenceStatement*> randsequence_statement_parser(ParserInput& in);
// A type is kept only where the production's name follows it.
Parsed<kolva_syntax::RsProduction*> rs_production_parser(ParserInput& in);
Parsed<kolva_syntax::RsRule*> rs_rule_parser(ParserInput& in);
Parsed<kolva_syntax::RsProductionList*> rs_production_list_parser(ParserInput& in);
Parsed<kolva_syntax::RsWeightSpecification*> rs_weight_specification_parser(ParserInput& in);
Parsed<kolva_syntax::RsCodeBlock*> rs_code_block_parser(ParserInput& in);
Parsed<kolva_syntax::RsProd*> rs_prod_parser(ParserInput& in);
Parsed<kolva_syntax::RsProductionItem*> rs_production_item_parser(ParserInput& in);
Parsed<kolva_syntax::RsIfElse*> rs_if_else_parser(ParserInput& in);
Parsed<kolva_syntax::RsRepeat*> rs_repeat_parser(ParserInput& in);
Parsed<kolva_syntax::RsCase*> rs_case_parser(ParserInput& in);
// The default item first; no expression begins with default.
Parsed<kolva_syntax::RsCaseItem*> rs_case_item_parser(ParserInput& in);

}  // namespace kolva_parser
