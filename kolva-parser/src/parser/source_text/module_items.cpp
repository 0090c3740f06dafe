#include "kolva-parser/src/parser/source_text/module_items.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/general/attributes.hpp"
#include "kolva-parser/src/parser/source_text/module_parameters_and_ports.hpp"
#include "kolva-parser/src/parser/source_text/package_items.hpp"
#include "kolva-parser/src/parser/source_text/system_verilog_source_text.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/source_text/module_items.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// port_declaration ;
Parsed<ModuleItem*> port_declaration_module_item(ParserInput& in) {
  KOLVA_TRY(declaration, port_declaration_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return ModuleItem::make_port_declaration(in.arena, tuple(in.arena, declaration, semicolon));
}

Parsed<ModuleItem*> non_port_module_item(ParserInput& in) {
  return alternative(in, non_port_module_item_parser(in), ModuleItem::make_non_port_module_item);
}

Parsed<NonPortModuleItem*> program_module_item(ParserInput& in) {
  return alternative(in, program_declaration_parser(in), NonPortModuleItem::make_program_declaration);
}

Parsed<NonPortModuleItem*> module_module_item(ParserInput& in) {
  return alternative(in, module_declaration_parser(in), NonPortModuleItem::make_module_declaration);
}

Parsed<NonPortModuleItem*> interface_module_item(ParserInput& in) {
  return alternative(in, interface_declaration_parser(in), NonPortModuleItem::make_interface_declaration);
}

Parsed<NonPortModuleItem*> timeunits_module_item(ParserInput& in) {
  return alternative(in, timeunits_declaration_parser(in), NonPortModuleItem::make_timeunits_declaration);
}

Parsed<NonPortModuleItem*> module_or_generate_module_item(ParserInput& in) {
  return alternative(in, module_or_generate_item_parser(in), NonPortModuleItem::make_module_or_generate_item);
}

Parsed<ModuleOrGenerateItem*> common_module_or_generate_item(ParserInput& in, List<AttributeInstance*> attributes) {
  KOLVA_TRY(item, module_common_item_parser(in));
  return ModuleOrGenerateItem::make_module_common_item(in.arena, tuple(in.arena, attributes, item));
}

Parsed<ModuleOrGenerateItemDeclaration*> package_or_generate_module_declaration(ParserInput& in) {
  return alternative(in, package_or_generate_item_declaration_parser(in),
                     ModuleOrGenerateItemDeclaration::make_package_or_generate_item_declaration);
}

Parsed<ModuleCommonItem*> declaration_common_item(ParserInput& in) {
  return alternative(in, module_or_generate_item_declaration_parser(in),
                     ModuleCommonItem::make_module_or_generate_item_declaration);
}

}  // namespace

// { module_item }
Parsed<List<ModuleItem*>> module_item_repeat(ParserInput& in) { return fold_repeat0_(in, module_item_parser); }

// { non_port_module_item }
Parsed<List<NonPortModuleItem*>> non_port_module_item_repeat(ParserInput& in) {
  return fold_repeat0_(in, non_port_module_item_parser);
}

// module_item ::= port_declaration ; | non_port_module_item
Parsed<ModuleItem*> module_item_parser(ParserInput& in) {
  return choice(in, {port_declaration_module_item, non_port_module_item});
}

// non_port_module_item ::= generate_region | module_or_generate_item | specify_block
//   | { attribute_instance } specparam_declaration | program_declaration | module_declaration
//   | interface_declaration | timeunits_declaration
Parsed<NonPortModuleItem*> non_port_module_item_parser(ParserInput& in) {
  // The keyword-led items before the module-or-generate item, which takes any leading name.
  return choice(in, {program_module_item, module_module_item, interface_module_item, timeunits_module_item,
                     module_or_generate_module_item});
}

// module_or_generate_item ::= { attribute_instance } parameter_override
//   | { attribute_instance } gate_instantiation | { attribute_instance } udp_instantiation
//   | { attribute_instance } module_instantiation | { attribute_instance } module_common_item
Parsed<ModuleOrGenerateItem*> module_or_generate_item_parser(ParserInput& in) {
  // The attribute instances are read once and belong to whichever item follows them.
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  return common_module_or_generate_item(in, attributes);
}

// module_or_generate_item_declaration ::= package_or_generate_item_declaration
//   | genvar_declaration | clocking_declaration | default clocking clocking_identifier ;
//   | default disable iff expression_or_dist ;
Parsed<ModuleOrGenerateItemDeclaration*> module_or_generate_item_declaration_parser(ParserInput& in) {
  return choice(in, {package_or_generate_module_declaration});
}

// module_common_item ::= module_or_generate_item_declaration | interface_instantiation
//   | program_instantiation | assertion_item | bind_directive | continuous_assign | net_alias
//   | initial_construct | final_construct | always_construct | loop_generate_construct
//   | conditional_generate_construct | elaboration_severity_system_task
Parsed<ModuleCommonItem*> module_common_item_parser(ParserInput& in) { return choice(in, {declaration_common_item}); }

}  // namespace kolva_parser
