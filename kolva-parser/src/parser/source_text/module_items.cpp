#include "kolva-parser/src/parser/source_text/module_items.hpp"

#include "kolva-parser/src/parser/behavioral_statements/clocking_block.hpp"
#include "kolva-parser/src/parser/behavioral_statements/continuous_assignment_and_net_alias_statements.hpp"
#include "kolva-parser/src/parser/behavioral_statements/procedural_blocks_and_assignments.hpp"
#include "kolva-parser/src/parser/behavioral_statements/assertion_statements.hpp"
#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_lists.hpp"
#include "kolva-parser/src/parser/declarations/declaration_types/module_parameter_declarations.hpp"
#include "kolva-parser/src/parser/declarations/declaration_types/type_declarations.hpp"
#include "kolva-parser/src/parser/expressions/primaries.hpp"
#include "kolva-parser/src/parser/expressions/subroutine_calls.hpp"
#include "kolva-parser/src/parser/general/attributes.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/instantiations/checker_instantiation.hpp"
#include "kolva-parser/src/parser/instantiations/generated_instantiation.hpp"
#include "kolva-parser/src/parser/instantiations/interface_instantiation.hpp"
#include "kolva-parser/src/parser/instantiations/module_instantiation.hpp"
#include "kolva-parser/src/parser/instantiations/program_instantiation.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/primitive_instances/primitive_instantiation_and_instances.hpp"
#include "kolva-parser/src/parser/source_text/constraints.hpp"
#include "kolva-parser/src/parser/source_text/module_parameters_and_ports.hpp"
#include "kolva-parser/src/parser/source_text/package_items.hpp"
#include "kolva-parser/src/parser/source_text/system_verilog_source_text.hpp"
#include "kolva-parser/src/parser/specify_section/specify_block_declaration.hpp"
#include "kolva-parser/src/parser/udp_declaration_and_instantiation/udp_instantiation.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"
#include "kolva-syntax/generated/source_text/checker_items.hpp"
#include "kolva-syntax/generated/source_text/module_items.hpp"
#include "kolva-syntax/generated/source_text/program_items.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// port_declaration ;
Parsed<ModuleItem*> port_declaration_module_item(ParserInput& in) {
  KOLVA_TRY(declaration, port_declaration_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return ModuleItem::make_port_declaration(in.arena, declaration, semicolon);
}

// { attribute_instance } specparam_declaration
Parsed<NonPortModuleItem*> specparam_module_item(ParserInput& in) {
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(declaration, specparam_declaration_parser(in));
  return NonPortModuleItem::make_specparam_declaration(in.arena, attributes, declaration);
}

// { attribute_instance } parameter_override
Parsed<ModuleOrGenerateItem*> override_module_or_generate_item(ParserInput& in, List<AttributeInstance*> attributes) {
  KOLVA_TRY(item, parameter_override_parser(in));
  return ModuleOrGenerateItem::make_parameter_override(in.arena, attributes, item);
}

// { attribute_instance } gate_instantiation
Parsed<ModuleOrGenerateItem*> gate_module_or_generate_item(ParserInput& in, List<AttributeInstance*> attributes) {
  KOLVA_TRY(item, gate_instantiation_parser(in));
  return ModuleOrGenerateItem::make_gate_instantiation(in.arena, attributes, item);
}

// { attribute_instance } udp_instantiation
Parsed<ModuleOrGenerateItem*> udp_module_or_generate_item(ParserInput& in, List<AttributeInstance*> attributes) {
  KOLVA_TRY(item, udp_instantiation_parser(in));
  return ModuleOrGenerateItem::make_udp_instantiation(in.arena, attributes, item);
}

// { attribute_instance } module_instantiation
Parsed<ModuleOrGenerateItem*> instantiation_module_or_generate_item(ParserInput& in,
                                                                   List<AttributeInstance*> attributes) {
  KOLVA_TRY(item, module_instantiation_parser(in));
  return ModuleOrGenerateItem::make_module_instantiation(in.arena, attributes, item);
}

// { attribute_instance } module_common_item
Parsed<ModuleOrGenerateItem*> common_module_or_generate_item(ParserInput& in, List<AttributeInstance*> attributes) {
  KOLVA_TRY(item, module_common_item_parser(in));
  return ModuleOrGenerateItem::make_module_common_item(in.arena, attributes, item);
}

// bind bind_target_instance bind_instantiation [ ; ]
Parsed<BindDirective*> bind_directive_to_instance(ParserInput& in) {
  KOLVA_TRY(bind, token(in, TokenKind::Bind));
  KOLVA_TRY(target, bind_target_instance_parser(in));
  KOLVA_TRY(instantiation, bind_instantiation_parser(in));
  KOLVA_TRY(semicolon, optional_token(in, TokenKind::SColon));
  return BindDirective::make_instance(in.arena, bind, target, instantiation, semicolon);
}

// bind bind_target_scope [ : bind_target_instance_list ] bind_instantiation [ ; ]
Parsed<BindDirective*> bind_directive_to_scope(ParserInput& in) {
  KOLVA_TRY(bind, token(in, TokenKind::Bind));
  KOLVA_TRY(scope, bind_target_scope_parser(in));
  KOLVA_TRY(instances, opt_token_item(in, TokenKind::Colon, bind_target_instance_list_parser));
  KOLVA_TRY(instantiation, bind_instantiation_parser(in));
  KOLVA_TRY(semicolon, optional_token(in, TokenKind::SColon));
  return BindDirective::make_scope(in.arena, bind, scope, instances, instantiation, semicolon);
}

// ( [ list_of_arguments ] ), the list present whenever the parentheses are: it takes no text
// as an empty ordered list.
Parsed<ParenthesizedArguments*> parenthesized_arguments(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(arguments, opt_note<list_of_arguments_parser>(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return tuple(in.arena, open, arguments, close);
}

// 0 | 1 | 2: a one-digit unsigned number; any other token fails with nothing expected.
Parsed<FinishNumber*> finish_number(ParserInput& in) {
  const SpannedToken* number = in.next_of(TokenKind::UnsignedNumber);
  if (number == nullptr || number->text().size() != 1) return in.fail();
  const char digit = number->text()[0];
  if (digit < '0' || digit > '2') return in.fail();
  in.advance();
  const Metadata metadata{&number->span};
  if (digit == '0') return FinishNumber::make_zero(in.arena, metadata);
  return digit == '1' ? FinishNumber::make_one(in.arena, metadata) : FinishNumber::make_two(in.arena, metadata);
}

// ( finish_number [ , list_of_arguments ] )
Parsed<FatalSeveritySystemTask::arguments_t> fatal_arguments(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(number, finish_number(in));
  KOLVA_TRY(arguments, opt_token_item(in, TokenKind::Comma, list_of_arguments_parser));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return tuple(in.arena, open, number, arguments, close);
}

// $error, $warning or $info [ ( [ list_of_arguments ] ) ] ;
template <class Task, TokenKind name>
Parsed<Task*> reporting_severity_task(ParserInput& in) {
  KOLVA_TRY(task, token(in, name));
  KOLVA_TRY(arguments, optional_parenthesized_arguments(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return in.arena.make<Task>(task, arguments, semicolon);
}

}  // namespace

template <class Declaration>
Parsed<Declaration*> default_clocking_item(ParserInput& in) {
  KOLVA_TRY(default_, token(in, TokenKind::Default));
  KOLVA_TRY(clocking, token(in, TokenKind::Clocking));
  KOLVA_TRY(name, identifier_as<ClockingIdentifier>(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return Declaration::make_default_clocking(in.arena, default_, clocking, name, semicolon);
}

template <class Declaration>
Parsed<Declaration*> default_disable_item(ParserInput& in) {
  KOLVA_TRY(default_, token(in, TokenKind::Default));
  KOLVA_TRY(disable, token(in, TokenKind::Disable));
  KOLVA_TRY(iff, token(in, TokenKind::Iff));
  KOLVA_TRY(condition, expression_or_dist_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return Declaration::make_default_disable(in.arena, default_, disable, iff, condition, semicolon);
}

template Parsed<ModuleOrGenerateItemDeclaration*> default_clocking_item(ParserInput&);
template Parsed<ModuleOrGenerateItemDeclaration*> default_disable_item(ParserInput&);
template Parsed<CheckerOrGenerateItemDeclaration*> default_clocking_item(ParserInput&);
template Parsed<CheckerOrGenerateItemDeclaration*> default_disable_item(ParserInput&);

// { module_item }
Parsed<List<ModuleItem*>> module_item_repeat(ParserInput& in) { return unit_item_repeat0_<module_item_parser>(in); }

// { non_port_module_item }
Parsed<List<NonPortModuleItem*>> non_port_module_item_repeat(ParserInput& in) {
  return unit_item_repeat0_<non_port_module_item_parser>(in);
}

// module_item ::= port_declaration ; | non_port_module_item
Parsed<ModuleItem*> module_item_parser(ParserInput& in) {
  return choice<port_declaration_module_item,
                lift<ModuleItem::make_non_port_module_item, non_port_module_item_parser>>(in);
}

// non_port_module_item ::= generate_region | module_or_generate_item | specify_block
//   | { attribute_instance } specparam_declaration | program_declaration | module_declaration
//   | interface_declaration | timeunits_declaration
Parsed<NonPortModuleItem*> non_port_module_item_parser(ParserInput& in) {
  // The keyword-led items before the module-or-generate item, which takes any leading name:
  // generate regions, specify blocks and attributed specparam declarations first, then the nested
  // units and the time units.
  return choice<lift<NonPortModuleItem::make_generate_region, generate_region_parser>,
                lift<NonPortModuleItem::make_specify_block, specify_block_parser>, specparam_module_item,
                lift<NonPortModuleItem::make_program_declaration, program_declaration_parser>,
                lift<NonPortModuleItem::make_module_declaration, module_declaration_parser>,
                lift<NonPortModuleItem::make_interface_declaration, interface_declaration_parser>,
                lift<NonPortModuleItem::make_timeunits_declaration, timeunits_declaration_parser>,
                lift<NonPortModuleItem::make_module_or_generate_item, module_or_generate_item_parser>>(in);
}

// module_or_generate_item ::= { attribute_instance } parameter_override
//   | { attribute_instance } gate_instantiation | { attribute_instance } udp_instantiation
//   | { attribute_instance } module_instantiation | { attribute_instance } module_common_item
Parsed<ModuleOrGenerateItem*> module_or_generate_item_parser(ParserInput& in) {
  // The attribute instances are read once and belong to whichever item follows them. The
  // standard's order: parameter overrides, gate, UDP and module instantiations, common items.
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  return choice_with<override_module_or_generate_item, gate_module_or_generate_item, udp_module_or_generate_item,
                     instantiation_module_or_generate_item, common_module_or_generate_item>(in, attributes);
}

// module_or_generate_item_declaration ::= package_or_generate_item_declaration
//   | genvar_declaration | clocking_declaration | default clocking clocking_identifier ;
//   | default disable iff expression_or_dist ;
Parsed<ModuleOrGenerateItemDeclaration*> module_or_generate_item_declaration_parser(ParserInput& in) {
  using D = ModuleOrGenerateItemDeclaration;
  // In the standard's order: a clocking block introduced by `default` is tried before the
  // default clocking item.
  return choice<lift<D::make_package_or_generate_item_declaration, package_or_generate_item_declaration_parser>,
                lift<D::make_genvar_declaration, genvar_declaration_parser>,
                lift<D::make_clocking_declaration, clocking_declaration_parser>, default_clocking_item<D>,
                default_disable_item<D>>(in);
}

// module_common_item ::= module_or_generate_item_declaration | interface_instantiation
//   | program_instantiation | assertion_item | bind_directive | continuous_assign | net_alias
//   | initial_construct | final_construct | always_construct | loop_generate_construct
//   | conditional_generate_construct | elaboration_severity_system_task
Parsed<ModuleCommonItem*> module_common_item_parser(ParserInput& in) {
  using C = ModuleCommonItem;
  // The continuous assignment and the procedural blocks first (assign, always, initial, final),
  // the declaration last, since it takes a leading name as a type; the others in the standard's
  // order: interface and program instantiations, assertion items, bind directives, net aliases,
  // loop and conditional generate constructs, elaboration severity tasks. Interface and program
  // instantiations share one syntax, so the interface form takes every instance of it.
  return choice<lift<C::make_continuous_assign, continuous_assign_parser>,
                lift<C::make_always_construct, always_keyword_and_statement>,
                lift<C::make_initial_construct, initial_construct_parser>,
                lift<C::make_final_construct, final_construct_parser>,
                lift<C::make_interface_instantiation, interface_instantiation_parser>,
                lift<C::make_program_instantiation, program_instantiation_parser>,
                lift<C::make_assertion_item, assertion_item_parser>,
                lift<C::make_bind_directive, bind_directive_parser>,
                lift<C::make_net_alias, net_alias_parser>,
                lift<C::make_loop_generate_construct, loop_generate_construct_parser>,
                lift<C::make_conditional_generate_construct, conditional_generate_construct_parser>,
                elaboration_severity_item<ModuleCommonItem>,
                lift<C::make_module_or_generate_item_declaration, module_or_generate_item_declaration_parser>>(in);
}

// parameter_override ::= defparam list_of_defparam_assignments ;
Parsed<ParameterOverride*> parameter_override_parser(ParserInput& in) {
  KOLVA_TRY(defparam, token(in, TokenKind::Defparam));
  KOLVA_TRY(assignments, list_of_defparam_assignments_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return in.arena.make<ParameterOverride>(defparam, assignments, semicolon);
}

// bind_directive ::= bind bind_target_scope [ : bind_target_instance_list ] bind_instantiation ;
//   | bind bind_target_instance bind_instantiation ;
Parsed<BindDirective*> bind_directive_parser(ParserInput& in) {
  // The instance form first: a target without a list is an instance, a lone name included; the
  // scope form is left for the target followed by its list.
  return choice<bind_directive_to_instance, bind_directive_to_scope>(in);
}

// bind_target_scope ::= module_identifier | interface_identifier
Parsed<BindTargetScope*> bind_target_scope_parser(ParserInput& in) {
  // Both read the one name, so every scope that parses is a module identifier.
  return choice<lift<BindTargetScope::make_module_identifier, identifier_as<ModuleIdentifier>>,
                lift<BindTargetScope::make_interface_identifier, identifier_as<InterfaceIdentifier>>>(in);
}

// bind_target_instance ::= hierarchical_identifier constant_bit_select
Parsed<BindTargetInstance*> bind_target_instance_parser(ParserInput& in) {
  KOLVA_TRY(name, hierarchical_identifier_parser(in));
  KOLVA_TRY(select, constant_bit_select_parser(in));
  return in.arena.make<BindTargetInstance>(name, select);
}

// bind_target_instance_list ::= bind_target_instance { , bind_target_instance }
Parsed<BindTargetInstanceList*> bind_target_instance_list_parser(ParserInput& in) {
  KOLVA_TRY(first, bind_target_instance_parser(in));
  KOLVA_TRY(rest, fold_repeat0_<comma_item<BindTargetInstance*, bind_target_instance_parser>>(in));
  return in.arena.make<BindTargetInstanceList>(first, rest);
}

// bind_instantiation ::= program_instantiation | module_instantiation | interface_instantiation
//   | checker_instantiation
Parsed<BindInstantiation*> bind_instantiation_parser(ParserInput& in) {
  // The first three share one syntax, so the program form takes every instance of it; the
  // checker form is reached only by what that syntax refuses, such as a package-scoped name.
  return choice<lift<BindInstantiation::make_program_instantiation, program_instantiation_parser>,
                lift<BindInstantiation::make_module_instantiation, module_instantiation_parser>,
                lift<BindInstantiation::make_interface_instantiation, interface_instantiation_parser>,
                lift<BindInstantiation::make_checker_instantiation, checker_instantiation_parser>>(in);
}

// severity_system_task ::= $fatal [ ( finish_number [ , list_of_arguments ] ) ] ;
//   | $error [ ( [ list_of_arguments ] ) ] ; | $warning [ ( [ list_of_arguments ] ) ] ;
//   | $info [ ( [ list_of_arguments ] ) ] ;
Parsed<SeveritySystemTask*> severity_system_task_parser(ParserInput& in) {
  using S = SeveritySystemTask;
  return choice<lift<S::make_fatal_severity_system_task, fatal_system_severity_task_parser>,
                lift<S::make_error_severity_system_task, error_system_severity_task_parser>,
                lift<S::make_warning_severity_system_task, warning_system_severity_task_parser>,
                lift<S::make_info_severity_system_task, info_system_severity_task_parser>>(in);
}

// $fatal [ ( finish_number [ , list_of_arguments ] ) ] ;
Parsed<FatalSeveritySystemTask*> fatal_system_severity_task_parser(ParserInput& in) {
  KOLVA_TRY(fatal, token(in, TokenKind::DollarFatal));
  KOLVA_TRY(arguments, opt_note<fatal_arguments>(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return in.arena.make<FatalSeveritySystemTask>(fatal, arguments, semicolon);
}

// $error [ ( [ list_of_arguments ] ) ] ;
Parsed<ErrorSeveritySystemTask*> error_system_severity_task_parser(ParserInput& in) {
  return reporting_severity_task<ErrorSeveritySystemTask, TokenKind::DollarError>(in);
}

// $warning [ ( [ list_of_arguments ] ) ] ;
Parsed<WarningSeveritySystemTask*> warning_system_severity_task_parser(ParserInput& in) {
  return reporting_severity_task<WarningSeveritySystemTask, TokenKind::DollarWarning>(in);
}

// $info [ ( [ list_of_arguments ] ) ] ;
Parsed<InfoSeveritySystemTask*> info_system_severity_task_parser(ParserInput& in) {
  return reporting_severity_task<InfoSeveritySystemTask, TokenKind::DollarInfo>(in);
}

// [ ( [ list_of_arguments ] ) ], the group of the $error, $warning and $info tasks
Parsed<ParenthesizedArguments*> optional_parenthesized_arguments(ParserInput& in) {
  return opt_note<parenthesized_arguments>(in);
}

template <class Item>
Parsed<Item*> elaboration_severity_item(ParserInput& in) {
  KOLVA_TRY(task, severity_system_task_parser(in));
  return Item::make_elaboration_severity_system_task(in.arena, in.arena.make<ElaborationSeveritySystemTask>(task));
}

template Parsed<ProgramGenerateItem*> elaboration_severity_item(ParserInput&);
template Parsed<CheckerGenerateItem*> elaboration_severity_item(ParserInput&);
template Parsed<ModuleCommonItem*> elaboration_severity_item(ParserInput&);

}  // namespace kolva_parser
