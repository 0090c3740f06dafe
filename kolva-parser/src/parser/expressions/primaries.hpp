// Primaries (IEEE 1800 Annex A.8.4): the operands of expressions and their selects.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/expressions/primaries.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::ConstantPrimary*> constant_primary_parser(ParserInput& in);
// The constant primary without its cast alternative: the casting type, which is never itself a cast.
Parsed<kolva_syntax::ConstantPrimary*> constant_primary_no_cast_parser(ParserInput& in);
Parsed<kolva_syntax::ConstantCast*> constant_cast_parser(ParserInput& in);
Parsed<kolva_syntax::Cast*> cast_parser(ParserInput& in);
// A call and its optional range, refused where a [ or . the range did not take follows.
Parsed<kolva_syntax::ConstantPrimary::FunctionCall_t> constant_function_call_alternative(ParserInput& in);
// Never backtracks: the bracketed constant range expression, or null with its failure noted.
Parsed<kolva_syntax::ConstantPrimary::Specparam_1_t> opt_constant_range(ParserInput& in);
// Whether a constant expression is a parameter named through a class scope and nothing more.
bool is_class_scoped_parameter(const kolva_syntax::ConstantExpression* expression);
Parsed<kolva_syntax::ModulePathPrimary*> module_path_primary_parser(ParserInput& in);
Parsed<kolva_syntax::PrimaryLiteral*> primary_literal_parser(ParserInput& in);
Parsed<kolva_syntax::TimeLiteral*> time_literal_parser(ParserInput& in);
Parsed<kolva_syntax::TimeUnit*> time_unit_parser(ParserInput& in);
// Never backtracks: the bit selects present, possibly none, with the failure that ended them noted.
Parsed<kolva_syntax::ConstantBitSelect*> constant_bit_select_parser(ParserInput& in);


Parsed<kolva_syntax::Primary*> primary_parser(ParserInput& in);
// assignment_pattern_expression as a primary.
Parsed<kolva_syntax::Primary*> assignment_pattern_primary(ParserInput& in);
// Never backtracks: the bracketed range expression, or null with its failure noted.
Parsed<kolva_syntax::Primary::Concatenation_1_t> optional_range_expression(ParserInput& in);
Parsed<kolva_syntax::RangeExpression*> range_expression_parser(ParserInput& in);
// A type reference as the primary of an operand, where types are compared: type(T) == type(int),
// case (type(T)).
Parsed<kolva_syntax::Expression*> type_reference_operand_parser(ParserInput& in);
// The primary forms that method call roots share: ( mintypmax_expression ), and the two
// concatenations with their optional ranges.
Parsed<kolva_syntax::Primary*> parenthesised_primary(ParserInput& in);
Parsed<kolva_syntax::Primary*> concatenation_primary(ParserInput& in);
Parsed<kolva_syntax::Primary*> multiple_concatenation_primary(ParserInput& in);
// Whether the token after a name makes the name the start of a call, a method call, an
// assignment pattern or a cast; consumes nothing.
bool primary_reject_followers(ParserInput& in);
// Never backtracks: an absent qualifier is the empty one.
Parsed<kolva_syntax::ClassQualifier*> class_qualifier_parser(ParserInput& in);
Parsed<kolva_syntax::ClassQualifierOrPackageScope*> class_qualifier_or_package_scope_parser(ParserInput& in);
Parsed<kolva_syntax::ImplicitClassHandleOrClassScope*> implicit_class_handle_or_class_scope_parser(ParserInput& in);
// Never backtracks: the member, bit and part selects present, possibly none.
Parsed<kolva_syntax::Select*> select_parser(ParserInput& in);
// Never backtracks: the member and bit selects present, possibly none.
Parsed<kolva_syntax::NonrangeSelect*> nonrange_select_parser(ParserInput& in);
// Never backtracks: the bit selects present, possibly none, with the failure that ended them noted.
Parsed<kolva_syntax::BitSelect*> bit_select_parser(ParserInput& in);
Parsed<kolva_syntax::PartSelectRange*> part_select_range_parser(ParserInput& in);
Parsed<kolva_syntax::IndexedRange*> indexed_range_alternatives(ParserInput& in);
// Never backtracks: the member, bit and part selects present, possibly none.
Parsed<kolva_syntax::ConstantSelect*> constant_select_parser(ParserInput& in);
Parsed<kolva_syntax::ConstantPartSelectRange*> constant_part_select_range_parser(ParserInput& in);
Parsed<kolva_syntax::ConstantIndexedRange*> constant_indexed_range_alternatives(ParserInput& in);

}  // namespace kolva_parser
