// Looping statements (IEEE 1800 Annex A.6.8).
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/behavioral_statements/looping_statements.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

// The foreach body is a statement; the other bodies may be null statements.
Parsed<kolva_syntax::LoopStatement*> loop_statement_parser(ParserInput& in);
// The assignments first: whichever form succeeds takes the whole initialization.
Parsed<kolva_syntax::ForInitialization*> for_initialization_parser(ParserInput& in);
Parsed<kolva_syntax::ForVariableDeclaration*> for_variable_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::ForStep*> for_step_parser(ParserInput& in);
Parsed<kolva_syntax::ForStepAssignment*> for_step_assignment_parser(ParserInput& in);
// Never fails: each position of the list may be empty.
Parsed<kolva_syntax::LoopVariables*> loop_variables_parser(ParserInput& in);

}  // namespace kolva_parser
