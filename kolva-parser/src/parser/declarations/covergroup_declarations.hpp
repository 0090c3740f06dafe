// Covergroup declarations (IEEE 1800-2023 Annex A.2.11): covergroups with their coverage events
// and options, cover points with their bins and transitions, crosses with their bins selections
// and select expressions, and the value ranges they share.
#pragma once

#include <cstdint>

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/declarations/covergroup_declarations.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

// The entry of class, package, program and checker items; the plain form is tried first, and
// extends, being no identifier, always falls to the second.
Parsed<kolva_syntax::CovergroupDeclaration*> covergroup_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::CoverageSpecOrOption*> coverage_spec_or_option_parser(ParserInput& in);
Parsed<kolva_syntax::CoverageOption*> coverage_option_parser(ParserInput& in);
Parsed<kolva_syntax::CoverageSpec*> coverage_spec_parser(ParserInput& in);

// The sample form, then @@, then the clocking event.
Parsed<kolva_syntax::CoverageEvent*> coverage_event_parser(ParserInput& in);
// Operands joined by or nest to the left, read in a loop.
Parsed<kolva_syntax::BlockEventExpression*> block_event_expression_parser(ParserInput& in);
Parsed<kolva_syntax::BlockEventExpression*> block_event_primary_parser(ParserInput& in);
// The method form first, so that a name that begins with an identifier is a method.
Parsed<kolva_syntax::HierarchicalBtfIdentifier*> hierarchical_btf_identifier_parser(ParserInput& in);
Parsed<kolva_syntax::HierarchicalIdentifierOrClassScope*> hierarchical_identifier_or_class_scope_parser(
    ParserInput& in);

Parsed<kolva_syntax::CoverPoint*> cover_point_parser(ParserInput& in);
// [ iff ( expression ) ]: never backtracks, an absent or broken guard noted.
Parsed<kolva_syntax::CoverPoint::guard_t> optional_iff_expression(ParserInput& in);
Parsed<kolva_syntax::BinsOrEmpty*> bins_or_empty_parser(ParserInput& in);
// Reads the parts that the six bins forms share once, then decides the form from them.
Parsed<kolva_syntax::BinsOrOptions*> bins_or_options_parser(ParserInput& in);
Parsed<kolva_syntax::BinsKeyword*> bins_keyword_parser(ParserInput& in);

Parsed<kolva_syntax::TransList*> trans_list_parser(ParserInput& in);
Parsed<kolva_syntax::TransSet*> trans_set_parser(ParserInput& in);
// The item, then a repetition suffix given up and noted when it is not whole.
Parsed<kolva_syntax::TransRangeList*> trans_range_list_parser(ParserInput& in);
Parsed<kolva_syntax::RepeatRange*> repeat_range_parser(ParserInput& in);

Parsed<kolva_syntax::CovergroupRangeList*> covergroup_range_list_parser(ParserInput& in);
Parsed<kolva_syntax::CovergroupValueRange*> covergroup_value_range_parser(ParserInput& in);
Parsed<kolva_syntax::IntegerCovergroupExpression*> integer_covergroup_expression_parser(ParserInput& in);
Parsed<kolva_syntax::CovergroupExpression*> covergroup_expression_parser(ParserInput& in);

Parsed<kolva_syntax::CoverCross*> cover_cross_parser(ParserInput& in);
Parsed<kolva_syntax::CrossItem*> cross_item_parser(ParserInput& in);
Parsed<kolva_syntax::CrossBody*> cross_body_parser(ParserInput& in);
Parsed<kolva_syntax::CrossBodyItem*> cross_body_item_parser(ParserInput& in);
Parsed<kolva_syntax::BinsSelectionOrOption*> bins_selection_or_option_parser(ParserInput& in);
Parsed<kolva_syntax::BinsSelection*> bins_selection_parser(ParserInput& in);

// Minimum 0 parses a whole select expression.
Parsed<kolva_syntax::SelectExpression*> select_expression_bp_parser(ParserInput& in, uint8_t min_binding_power);
Parsed<kolva_syntax::SelectCondition*> select_condition_parser(ParserInput& in);
Parsed<kolva_syntax::BinsExpression*> bins_expression_parser(ParserInput& in);

}  // namespace kolva_parser
