// Procedural blocks and assignments (IEEE 1800 Annex A.6.2): the initial, always and final
// constructs, and the blocking, nonblocking, operator and procedural continuous assignments.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/behavioral_statements/procedural_blocks_and_assignments.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::InitialConstruct*> initial_construct_parser(ParserInput& in);
Parsed<kolva_syntax::FinalConstruct*> final_construct_parser(ParserInput& in);
// always_keyword statement: the always construct has no parser of its own; the item choices
// that hold it read it with this.
Parsed<kolva_syntax::AlwaysConstruct*> always_keyword_and_statement(ParserInput& in);

// The form with a timing control, the allocations, the operator assignment, then ++ and --.
Parsed<kolva_syntax::BlockingAssignment*> blocking_assignment_parser(ParserInput& in);
Parsed<kolva_syntax::NonblockingAssignment*> nonblocking_assignment_parser(ParserInput& in);
// Each variable form before its net form.
Parsed<kolva_syntax::ProceduralContinuousAssignment*> procedural_continuous_assignment_parser(ParserInput& in);
Parsed<kolva_syntax::VariableAssignment*> variable_assignment_parser(ParserInput& in);
// Also parenthesised inside expressions.
Parsed<kolva_syntax::OperatorAssignment*> operator_assignment_parser(ParserInput& in);
Parsed<kolva_syntax::AssignmentOperator*> assignment_operator_parser(ParserInput& in);

}  // namespace kolva_parser
