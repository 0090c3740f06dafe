// Assertion declarations (IEEE 1800 Annex A.2.10): concurrent assertions, property and sequence
// declarations with their ports and arguments, property and sequence instances, and the two
// expression languages of assertions with their cycle delays, repetitions and match items.
#pragma once

#include <cstdint>

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::ConcurrentAssertionItem*> concurrent_assertion_item_parser(ParserInput& in);
Parsed<kolva_syntax::ConcurrentAssertionStatement*> concurrent_assertion_statement_parser(ParserInput& in);
Parsed<kolva_syntax::ExpectPropertyStatement*> expect_property_statement_parser(ParserInput& in);

Parsed<kolva_syntax::AssertionItemDeclaration*> assertion_item_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::PropertyDeclaration*> property_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::SequenceDeclaration*> sequence_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::AssertionVariableDeclaration*> assertion_variable_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::PropertySpec*> property_spec_parser(ParserInput& in);

Parsed<kolva_syntax::PropertyPortItem*> property_port_item_parser(ParserInput& in);
Parsed<kolva_syntax::SequencePortItem*> sequence_port_item_parser(ParserInput& in);
Parsed<kolva_syntax::PropertyFormalType*> property_formal_type_parser(ParserInput& in);
Parsed<kolva_syntax::SequenceFormalType*> sequence_formal_type_parser(ParserInput& in);
Parsed<kolva_syntax::PropertyActualArg*> property_actual_arg_parser(ParserInput& in);
Parsed<kolva_syntax::SequenceActualArg*> sequence_actual_arg_parser(ParserInput& in);

// A name with an optional argument group; a group that does not parse is given up and noted.
Parsed<kolva_syntax::PropertyInstance*> property_instance_parser(ParserInput& in);
Parsed<kolva_syntax::SequenceInstance*> sequence_instance_parser(ParserInput& in);
// Read just after the (; never backtracks, since every place of the ordered form may be empty.
Parsed<kolva_syntax::PropertyListOfArguments*> property_list_of_arguments_parser(ParserInput& in);
Parsed<kolva_syntax::SequenceListOfArguments*> sequence_list_of_arguments_parser(ParserInput& in);
Parsed<kolva_syntax::SequenceMethodCall*> sequence_method_call_parser(ParserInput& in);

// Minimum 0 parses a whole property expression.
Parsed<kolva_syntax::PropertyExpr*> property_expr_bp_parser(ParserInput& in, uint8_t min_binding_power);
// With `sequence_only` 0 a sequence read as a property operand leaves an `and` or `or` whose
// right operand is no sequence to the property.
Parsed<kolva_syntax::SequenceExpr*> sequence_expr_bp_parser(ParserInput& in, uint8_t min_binding_power,
                                                            uint8_t sequence_only);
Parsed<kolva_syntax::PropertyCaseItem*> property_case_item_parser(ParserInput& in);

Parsed<kolva_syntax::CycleDelayRange*> cycle_delay_range_parser(ParserInput& in);
Parsed<kolva_syntax::CycleDelayConstRangeExpression*> cycle_delay_const_range_expression_parser(ParserInput& in);
Parsed<kolva_syntax::ConstOrRangeExpression*> const_or_range_expression_parser(ParserInput& in);
Parsed<kolva_syntax::ConsecutiveRepetition*> consecutive_repetition_parser(ParserInput& in);
Parsed<kolva_syntax::NonconsecutiveRepetition*> nonconsecutive_repetition_parser(ParserInput& in);
Parsed<kolva_syntax::GotoRepetition*> goto_repetition_parser(ParserInput& in);
Parsed<kolva_syntax::BooleanAbbrev*> boolean_abbrev_parser(ParserInput& in);
Parsed<kolva_syntax::SequenceMatchItem*> sequence_match_item_parser(ParserInput& in);

}  // namespace kolva_parser
