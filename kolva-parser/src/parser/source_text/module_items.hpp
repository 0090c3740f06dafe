// Module items (IEEE 1800 Annex A.1.4): the body of a module, the items modules share with
// generate blocks, interfaces and programs, and the bind directive.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/generated/tuples.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

// The repetitions never backtrack: the items up to the first that fails, whose failure is
// noted.
Parsed<kolva_syntax::List<kolva_syntax::ModuleItem*>> module_item_repeat(ParserInput& in);
Parsed<kolva_syntax::List<kolva_syntax::NonPortModuleItem*>> non_port_module_item_repeat(ParserInput& in);

Parsed<kolva_syntax::ModuleItem*> module_item_parser(ParserInput& in);
Parsed<kolva_syntax::NonPortModuleItem*> non_port_module_item_parser(ParserInput& in);
Parsed<kolva_syntax::ModuleOrGenerateItem*> module_or_generate_item_parser(ParserInput& in);
Parsed<kolva_syntax::ModuleOrGenerateItemDeclaration*> module_or_generate_item_declaration_parser(ParserInput& in);
// default clocking clocking_identifier ; and default disable iff expression_or_dist ;, the
// alternatives of both the module and the checker item declarations (`Declaration`).
template <class Declaration>
Parsed<Declaration*> default_clocking_item(ParserInput& in);
template <class Declaration>
Parsed<Declaration*> default_disable_item(ParserInput& in);
extern template Parsed<kolva_syntax::ModuleOrGenerateItemDeclaration*> default_clocking_item(ParserInput&);
extern template Parsed<kolva_syntax::ModuleOrGenerateItemDeclaration*> default_disable_item(ParserInput&);
extern template Parsed<kolva_syntax::CheckerOrGenerateItemDeclaration*> default_clocking_item(ParserInput&);
extern template Parsed<kolva_syntax::CheckerOrGenerateItemDeclaration*> default_disable_item(ParserInput&);

// Reads no attribute instances: its callers read them.
Parsed<kolva_syntax::ModuleCommonItem*> module_common_item_parser(ParserInput& in);

Parsed<kolva_syntax::ParameterOverride*> parameter_override_parser(ParserInput& in);

// The severity tasks of elaboration, items of modules, programs, checkers and generate blocks.
Parsed<kolva_syntax::SeveritySystemTask*> severity_system_task_parser(ParserInput& in);
Parsed<kolva_syntax::FatalSeveritySystemTask*> fatal_system_severity_task_parser(ParserInput& in);
Parsed<kolva_syntax::ErrorSeveritySystemTask*> error_system_severity_task_parser(ParserInput& in);
Parsed<kolva_syntax::WarningSeveritySystemTask*> warning_system_severity_task_parser(ParserInput& in);
Parsed<kolva_syntax::InfoSeveritySystemTask*> info_system_severity_task_parser(ParserInput& in);
// Never backtracks: null when no closed group stands here.
using ParenthesizedArguments =
    kolva_syntax::Tuple3<kolva_syntax::Metadata, kolva_syntax::ListOfArguments*, kolva_syntax::Metadata>;
Parsed<ParenthesizedArguments*> optional_parenthesized_arguments(ParserInput& in);
// A severity task wrapped as the elaboration severity task alternative of `Item`: the module
// common item, the program or the checker generate item.
template <class Item>
Parsed<Item*> elaboration_severity_item(ParserInput& in);
extern template Parsed<kolva_syntax::ProgramGenerateItem*> elaboration_severity_item(ParserInput&);
extern template Parsed<kolva_syntax::CheckerGenerateItem*> elaboration_severity_item(ParserInput&);
extern template Parsed<kolva_syntax::ModuleCommonItem*> elaboration_severity_item(ParserInput&);

// The directive's own ; is optional: the instantiation ends in one already.
Parsed<kolva_syntax::BindDirective*> bind_directive_parser(ParserInput& in);
Parsed<kolva_syntax::BindTargetScope*> bind_target_scope_parser(ParserInput& in);
Parsed<kolva_syntax::BindTargetInstance*> bind_target_instance_parser(ParserInput& in);
Parsed<kolva_syntax::BindTargetInstanceList*> bind_target_instance_list_parser(ParserInput& in);
Parsed<kolva_syntax::BindInstantiation*> bind_instantiation_parser(ParserInput& in);

}  // namespace kolva_parser
