// Continuous assignments and net aliases (IEEE 1800 Annex A.6.1).
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/behavioral_statements/continuous_assignment_and_net_alias_statements.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

// The net form first: every delay a delay control reads, a three-value delay reads too.
Parsed<kolva_syntax::ContinuousAssign*> continuous_assign_parser(ParserInput& in);
Parsed<kolva_syntax::NetAlias*> net_alias_parser(ParserInput& in);
Parsed<kolva_syntax::ListOfNetAssignments*> list_of_net_assignments_parser(ParserInput& in);
Parsed<kolva_syntax::ListOfVariableAssignments*> list_of_variable_assignments_parser(ParserInput& in);
Parsed<kolva_syntax::NetAssignment*> net_assignment_parser(ParserInput& in);

}  // namespace kolva_parser
