/*
 * Parses the ports and body of a SystemVerilog checker into syntax nodes made in the input's
 * arena. A rule with several steps runs them through KOLVA_TRY, which returns the first failure at
 * once, and a rule with several forms hands them to choice in the order they are to be tried.
 * Ports go from list to item to direction; the body goes from the repeat to one attributed item,
 * and from there to constructs, declarations or generate items. The functions share nothing but
 * the ParserInput, with its arena and failure slot, so a failed rule passes back only its mode and
 * the error left in that slot.
 */
#include "kolva-parser/src/parser/source_text/checker_items.hpp"

#include "kolva-parser/src/parser/behavioral_statements/clocking_block.hpp"
#include "kolva-parser/src/parser/behavioral_statements/continuous_assignment_and_net_alias_statements.hpp"
#include "kolva-parser/src/parser/behavioral_statements/procedural_blocks_and_assignments.hpp"
#include "kolva-parser/src/parser/behavioral_statements/assertion_statements.hpp"
#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/assertion_declarations.hpp"
#include "kolva-parser/src/parser/declarations/covergroup_declarations.hpp"
#include "kolva-parser/src/parser/declarations/declaration_ranges.hpp"
#include "kolva-parser/src/parser/declarations/function_declarations.hpp"
#include "kolva-parser/src/parser/declarations/declaration_types/type_declarations.hpp"
#include "kolva-parser/src/parser/general/attributes.hpp"
#include "kolva-parser/src/parser/instantiations/generated_instantiation.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/source_text/module_items.hpp"
#include "kolva-parser/src/parser/source_text/system_verilog_source_text.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"
#include "kolva-syntax/generated/source_text/checker_items.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// Pairs each direction keyword with the maker of its node. A keyword without a row here, such as
// inout, is not a direction of a checker port.
constexpr TokenAlternative<CheckerPortDirection> kCheckerPortDirections[] = {
    {TokenKind::Input, CheckerPortDirection::make_input},
    {TokenKind::Output, CheckerPortDirection::make_output},
};

using AttributedItem = CheckerDeclaration::items_item;

// { attribute_instance } checker_or_generate_item
Parsed<AttributedItem> attributed_checker_item(ParserInput& in) {
  // Read here because checker_or_generate_item_parser takes no attributes itself. If the item then
  // fails, the list read here is dropped with the failure.
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(item, checker_or_generate_item_parser(in));
  // Returned by value and not as an arena node, since the list of the body holds these pairs
  // themselves.
  return AttributedItem{attributes, item};
}

// [ rand ] data_declaration
Parsed<CheckerOrGenerateItemDeclaration*> data_checker_declaration(ParserInput& in) {
  // A missing rand is no failure: `rand bit a;` carries the keyword, `bit a;` an empty one, and in
  // both the declaration starts at bit.
  KOLVA_TRY(rand, optional_token(in, TokenKind::Rand));
  KOLVA_TRY(declaration, data_declaration_parser(in));
  return CheckerOrGenerateItemDeclaration::make_data_declaration(in.arena, rand, declaration);
}

using D = CheckerOrGenerateItemDeclaration;

}  // namespace

// checker_port_list ::= checker_port_item { , checker_port_item }
Parsed<CheckerPortList*> checker_port_list_parser(ParserInput& in) {
  KOLVA_TRY(first, checker_port_item_parser(in));
  // Each further port is read together with the comma before it: `input bit a, output bit b, bit
  // c` gives the first port and a rest of two pairs. The first port is required, so empty
  // parentheses are for the caller to allow.
  KOLVA_TRY(rest, fold_repeat0_<comma_item<CheckerPortItem*, checker_port_item_parser>>(in));
  return in.arena.make<CheckerPortList>(first, rest);
}

// checker_port_item ::= { attribute_instance } [ checker_port_direction ] property_formal_type
//   formal_port_identifier { variable_dimension } [ = property_actual_arg ]
Parsed<CheckerPortItem*> checker_port_item_parser(ParserInput& in) {
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(direction, opt_note<checker_port_direction_parser>(in));
  // A name is required after the type, so in a port that is only a name, as in `input a`, the type
  // has to match nothing and leave `a` for the next step.
  KOLVA_TRY(type, property_formal_type_parser(in));
  KOLVA_TRY(name, identifier_as<FormalPortIdentifier>(in));
  KOLVA_TRY(dimensions, variable_dimension_repeat0(in));
  // The equals sign and the default value form one optional part, so the node holds both or
  // neither.
  KOLVA_TRY(default_value, opt_token_item(in, TokenKind::Eq, property_actual_arg_parser));
  return in.arena.make<CheckerPortItem>(attributes, direction, type, name, dimensions, default_value);
}

// checker_port_direction ::= input | output
Parsed<CheckerPortDirection*> checker_port_direction_parser(ParserInput& in) {
  return token_alternatives(in, kCheckerPortDirections);
}

Parsed<List<AttributedItem>> checker_or_generate_item_repeat(ParserInput& in) {
  // The repeated element includes the attributes, so they are read afresh for each item and stay
  // with the item they precede.
  return fold_repeat0_<attributed_checker_item>(in);
}

// checker_or_generate_item ::= checker_or_generate_item_declaration | initial_construct
//   | always_construct | final_construct | assertion_item | continuous_assign
//   | checker_generate_item
Parsed<CheckerOrGenerateItem*> checker_or_generate_item_parser(ParserInput& in) {
  // The declarations sixth, after the initial, always and final constructs, the assertion items
  // and the continuous assignments; the generate items last.
  using I = CheckerOrGenerateItem;
  // lift pairs a construct's parser with the maker that wraps its result as this item. For example
  // `initial a = 1;` is the first form, `assign a = b;` the fifth, and a lone semicolon the sixth,
  // through the last form of the declarations.
  return choice<lift<I::make_initial_construct, initial_construct_parser>,
                lift<I::make_always_construct, always_keyword_and_statement>,
                lift<I::make_final_construct, final_construct_parser>,
                lift<I::make_assertion_item, assertion_item_parser>,
                lift<I::make_continuous_assign, continuous_assign_parser>,
                lift<I::make_checker_or_generate_item_declaration, checker_or_generate_item_declaration_parser>,
                lift<I::make_checker_generate_item, checker_generate_item_parser>>(in);
}

// checker_generate_item ::= loop_generate_construct | conditional_generate_construct
//   | generate_region | elaboration_severity_system_task
Parsed<CheckerGenerateItem*> checker_generate_item_parser(ParserInput& in) {
  using G = CheckerGenerateItem;
  // The severity item has no lift because it is instantiated with the node type and makes the
  // generate item itself. A task such as `$error("x");` begins with none of the generate keywords
  // and so comes to this last form.
  return choice<lift<G::make_loop_generate_construct, loop_generate_construct_parser>,
                lift<G::make_conditional_generate_construct, conditional_generate_construct_parser>,
                lift<G::make_generate_region, generate_region_parser>, elaboration_severity_item<G>>(in);
}

// checker_or_generate_item_declaration ::= [ rand ] data_declaration | function_declaration
//   | checker_declaration | assertion_item_declaration | covergroup_declaration
//   | genvar_declaration | clocking_declaration | default clocking clocking_identifier ;
//   | default disable iff expression_or_dist ; | ;
Parsed<CheckerOrGenerateItemDeclaration*> checker_or_generate_item_declaration_parser(ParserInput& in) {
  // Several forms can begin with default: a clocking declaration, the default clocking item and
  // the default disable item. `default clocking cb;` lacks the event a clocking declaration needs
  // and is left to the item after it, while `default disable iff` parts from both at its second
  // word.
  return choice<data_checker_declaration, lift<D::make_function_declaration, function_declaration_parser>,
                lift<D::make_checker_declaration, checker_declaration_parser>,
                lift<D::make_assertion_item_declaration, assertion_item_declaration_parser>,
                lift<D::make_covergroup_declaration, covergroup_declaration_parser>,
                lift<D::make_genvar_declaration, genvar_declaration_parser>,
                lift<D::make_clocking_declaration, clocking_declaration_parser>, default_clocking_item<D>,
                default_disable_item<D>,
                lift<D::make_null, token_of<TokenKind::SColon>>>(in);
}

}  // namespace kolva_parser
