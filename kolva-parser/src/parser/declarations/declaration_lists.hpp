// Declaration lists (IEEE 1800 Annex A.2.3): a first item, then the items that follow a
// comma; a comma without its item is left to the caller.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::ListOfDefparamAssignments*> list_of_defparam_assignments_parser(ParserInput& in);
Parsed<kolva_syntax::ListOfInterfaceIdentifiers*> list_of_interface_identifiers_parser(ParserInput& in);
Parsed<kolva_syntax::ListOfNetDeclAssignments*> list_of_net_decl_assignments_parser(ParserInput& in);
Parsed<kolva_syntax::ListOfParamAssignments*> list_of_param_assignments_parser(ParserInput& in);
// The same as a parameter port list reads it where the plain lists fail: an assignment after the
// first is taken only where , or ) follows it, so that a , may begin a typed port declaration.
Parsed<kolva_syntax::ListOfParamAssignments*> parameter_port_assignments_parser(ParserInput& in);
Parsed<kolva_syntax::ListOfPortIdentifiers*> list_of_port_identifiers_parser(ParserInput& in);
Parsed<kolva_syntax::ListOfSpecparamAssignments*> list_of_specparam_assignments_parser(ParserInput& in);
Parsed<kolva_syntax::ListOfTypeAssignments*> list_of_type_assignments_parser(ParserInput& in);
Parsed<kolva_syntax::ListOfVariableDeclAssignments*> list_of_variable_decl_assignments_parser(ParserInput& in);
Parsed<kolva_syntax::ListOfVariableIdentifiers*> list_of_variable_identifiers_parser(ParserInput& in);
Parsed<kolva_syntax::ListOfVariablePortIdentifiers*> list_of_variable_port_identifiers_parser(ParserInput& in);

}  // namespace kolva_parser
