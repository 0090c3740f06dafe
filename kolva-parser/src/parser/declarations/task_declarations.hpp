// Task declarations (IEEE 1800 Annex A.2.7, with the override specifiers of 1800-2023): tasks
// and their prototypes, and the port lists, port declarations, item declarations, specifiers
// and scopes that tasks and functions share.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::TaskDeclaration*> task_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::TaskBodyDeclaration*> task_body_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::TaskPrototype*> task_prototype_parser(ParserInput& in);

// Never fails in front of , or ): an empty place is an empty item.
Parsed<kolva_syntax::TfPortList*> tf_port_list_parser(ParserInput& in);
// Ends directly in front of , or ).
Parsed<kolva_syntax::TfPortItem*> tf_port_item_parser(ParserInput& in);
Parsed<kolva_syntax::TfPortDirection*> tf_port_direction_parser(ParserInput& in);
Parsed<kolva_syntax::TfPortDeclaration*> tf_port_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::TfItemDeclaration*> tf_item_declaration_parser(ParserInput& in);
// Never backtracks: the declarations up to the first that fails, whose failure is noted.
Parsed<kolva_syntax::List<kolva_syntax::TfItemDeclaration*>> tf_item_declaration_repeat(ParserInput& in);

// Never backtracks: null, consuming nothing, when neither specifier stands here.
Parsed<kolva_syntax::DynamicOverrideSpecifiers*> opt_dynamic_override_specifiers_parser(ParserInput& in);
Parsed<kolva_syntax::InitialOrExtendsSpecifier*> initial_or_extends_specifier_parser(ParserInput& in);
Parsed<kolva_syntax::FinalSpecifier*> final_specifier_parser(ParserInput& in);
// The interface identifier is followed by `separator`, which every caller gives as `.`.
Parsed<kolva_syntax::InterfaceIdentifierOrClassScope*> interface_identifier_or_class_scope_parser(
    ParserInput& in, TokenKind separator);

}  // namespace kolva_parser
