// Case statements (IEEE 1800 Annex A.6.7): case, casez and casex with their items, randcase,
// and the value ranges of case-inside items, inside and constraints.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/behavioral_statements/case_statements.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::CaseStatement*> case_statement_parser(ParserInput& in);
Parsed<kolva_syntax::CaseItem*> case_item_parser(ParserInput& in);
Parsed<kolva_syntax::CasePatternItem*> case_pattern_item_parser(ParserInput& in);
Parsed<kolva_syntax::CaseInsideItem*> case_inside_item_parser(ParserInput& in);
// { separator case_item_expression }: never backtracks; a separator without its expression is
// given back.
Parsed<kolva_syntax::CaseItem::Expressions_1_t> case_item_expression_repeat(ParserInput& in, TokenKind separator);
Parsed<kolva_syntax::RandcaseStatement*> randcase_statement_parser(ParserInput& in);
Parsed<kolva_syntax::RandcaseItem*> randcase_item_parser(ParserInput& in);

Parsed<kolva_syntax::RangeList*> range_list_parser(ParserInput& in);
Parsed<kolva_syntax::ValueRange*> value_range_parser(ParserInput& in);

}  // namespace kolva_parser
