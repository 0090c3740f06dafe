// Declaration assignments (IEEE 1800 Annex A.2.4): the declared names with their values.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/declarations/declaration_assignments.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/generated/tuples.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::ParamAssignment*> param_assignment_parser(ParserInput& in);
Parsed<kolva_syntax::TypeAssignment*> type_assignment_parser(ParserInput& in);
Parsed<kolva_syntax::VariableDeclAssignment*> variable_decl_assignment_parser(ParserInput& in);
// The first of a list after a data type: the same, remembered.
Parsed<kolva_syntax::VariableDeclAssignment*> first_variable_decl_assignment_parser(ParserInput& in);
Parsed<kolva_syntax::ClassNew*> class_new_parser(ParserInput& in);
Parsed<kolva_syntax::DynamicArrayNew*> dynamic_array_new_parser(ParserInput& in);
Parsed<kolva_syntax::NetDeclAssignment*> net_decl_assignment_parser(ParserInput& in);
Parsed<kolva_syntax::DefparamAssignment*> defparam_assignment_parser(ParserInput& in);
Parsed<kolva_syntax::SpecparamAssignment*> specparam_assignment_parser(ParserInput& in);
Parsed<kolva_syntax::PulseControlSpecparam*> pulse_control_specparam_parser(ParserInput& in);
Parsed<kolva_syntax::Identifier*> pathpulse_pathspecific_path_parser(ParserInput& in);

// [ = expression ]: never backtracks; an = not followed by an expression stays in the input.
Parsed<kolva_syntax::VariableDeclAssignment::Variable_2_t> opt_token_expression(
    ParserInput& in, TokenKind t);

}  // namespace kolva_parser
