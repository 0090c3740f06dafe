/*
 * Parses the body of a program item by item into nodes held by the input's arena. A program item
 * is tried as a port declaration first and then as one of the items that declare no port; that
 * second group can also be repeated on its own, for bodies that may not declare ports. Attribute
 * instances are read before the item kind is known and then handed to the alternative that fits. A
 * parser that fails returns at once, and the choice around it moves on to its next alternative.
 */
#include "kolva-parser/src/parser/source_text/program_items.hpp"

#include "kolva-parser/src/parser/behavioral_statements/continuous_assignment_and_net_alias_statements.hpp"
#include "kolva-parser/src/parser/behavioral_statements/procedural_blocks_and_assignments.hpp"
#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/assertion_declarations.hpp"
#include "kolva-parser/src/parser/general/attributes.hpp"
#include "kolva-parser/src/parser/instantiations/generated_instantiation.hpp"
#include "kolva-parser/src/parser/source_text/module_items.hpp"
#include "kolva-parser/src/parser/source_text/module_parameters_and_ports.hpp"
#include "kolva-parser/src/parser/source_text/system_verilog_source_text.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/source_text/program_items.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// port_declaration ;
Parsed<ProgramItem*> port_declaration_program_item(ParserInput& in) {
  // The declaration parser stops in front of the semicolon, so this wrapper reads it and keeps it
  // in the node. For `input a;` the declaration ends at `a`; without the next step the following
  // item would begin at `;`.
  KOLVA_TRY(declaration, port_declaration_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return ProgramItem::make_port_declaration(in.arena, declaration, semicolon);
}

// { attribute_instance } continuous_assign
Parsed<NonPortProgramItem*> continuous_assign_program_item(ParserInput& in, List<AttributeInstance*> attributes) {
  // The attributes arrive already parsed, so this function and its four siblings below start at
  // the item's own first token.
  KOLVA_TRY(assign, continuous_assign_parser(in));
  return NonPortProgramItem::make_continuous_assign(in.arena, attributes, assign);
}

// { attribute_instance } module_or_generate_item_declaration
Parsed<NonPortProgramItem*> declaration_program_item(ParserInput& in, List<AttributeInstance*> attributes) {
  KOLVA_TRY(declaration, module_or_generate_item_declaration_parser(in));
  return NonPortProgramItem::make_module_or_generate_item_declaration(in.arena, attributes, declaration);
}

// { attribute_instance } initial_construct
Parsed<NonPortProgramItem*> initial_program_item(ParserInput& in, List<AttributeInstance*> attributes) {
  KOLVA_TRY(construct, initial_construct_parser(in));
  return NonPortProgramItem::make_initial_construct(in.arena, attributes, construct);
}

// { attribute_instance } final_construct
Parsed<NonPortProgramItem*> final_program_item(ParserInput& in, List<AttributeInstance*> attributes) {
  KOLVA_TRY(construct, final_construct_parser(in));
  return NonPortProgramItem::make_final_construct(in.arena, attributes, construct);
}

// { attribute_instance } concurrent_assertion_item
Parsed<NonPortProgramItem*> assertion_program_item(ParserInput& in, List<AttributeInstance*> attributes) {
  KOLVA_TRY(item, concurrent_assertion_item_parser(in));
  return NonPortProgramItem::make_concurrent_assertion_item(in.arena, attributes, item);
}

// { attribute_instance } continuous_assign | ..., the attributed items
Parsed<NonPortProgramItem*> attributed_program_item(ParserInput& in) {
  // The attribute instances are read once and belong to whichever item follows them.
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  // Each kind is tried from the token after the attributes. If none fits, the whole function fails
  // and the caller's other alternatives begin in front of the attributes. So `(* a *) timeunit
  // 1ns;` is rejected: no attributed item follows the attributes, and the time unit parser then
  // meets `(*` first.
  return choice_with<continuous_assign_program_item, declaration_program_item, initial_program_item,
                     final_program_item, assertion_program_item>(in, attributes);
}

}  // namespace

// { program_item }
Parsed<List<ProgramItem*>> program_item_repeat(ParserInput& in) { return unit_item_repeat0_<program_item_parser>(in); }

// { non_port_program_item }
Parsed<List<NonPortProgramItem*>> non_port_program_item_repeat(ParserInput& in) {
  // Zero items is a success with an empty list, so an empty program body parses.
  return unit_item_repeat0_<non_port_program_item_parser>(in);
}

// program_item ::= port_declaration ; | non_port_program_item
Parsed<ProgramItem*> program_item_parser(ParserInput& in) {
  // The port reading wins where the text fits both. Once it succeeds, the second alternative is
  // not looked at, even if a later token of the program fails.
  return choice<port_declaration_program_item,
                lift<ProgramItem::make_non_port_program_item, non_port_program_item_parser>>(in);
}

// non_port_program_item ::= { attribute_instance } continuous_assign
//   | { attribute_instance } module_or_generate_item_declaration
//   | { attribute_instance } initial_construct | { attribute_instance } final_construct
//   | { attribute_instance } concurrent_assertion_item | timeunits_declaration
//   | program_generate_item
Parsed<NonPortProgramItem*> non_port_program_item_parser(ParserInput& in) {
  // The items that take no attribute instances start again in front of them.
  return choice<attributed_program_item,
                lift<NonPortProgramItem::make_timeunits_declaration, timeunits_declaration_parser>,
                lift<NonPortProgramItem::make_program_generate_item, program_generate_item_parser>>(in);
}

// program_generate_item ::= loop_generate_construct | conditional_generate_construct
//   | generate_region | elaboration_severity_system_task
Parsed<ProgramGenerateItem*> program_generate_item_parser(ParserInput& in) {
  using G = ProgramGenerateItem;
  // The first three parsers return their own node types, so lift wraps each result with the
  // matching maker. The severity task item is a template over the enclosing type and yields a
  // ProgramGenerateItem itself, so it stands without lift.
  return choice<lift<G::make_loop_generate_construct, loop_generate_construct_parser>,
                lift<G::make_conditional_generate_construct, conditional_generate_construct_parser>,
                lift<G::make_generate_region, generate_region_parser>, elaboration_severity_item<G>>(in);
}

}  // namespace kolva_parser
