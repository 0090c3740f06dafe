// Specify block terminals (IEEE 1800 Annex A.7.3): the ports a module path, a pulse-style or
// show-cancelled declaration and a timing check name, with an optional bracketed range. The
// input and output sides have the same shape and are read by the same steps.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::ListOfPathInputs*> list_of_path_inputs_parser(ParserInput& in);
Parsed<kolva_syntax::ListOfPathOutputs*> list_of_path_outputs_parser(ParserInput& in);
Parsed<kolva_syntax::SpecifyInputTerminalDescriptor*> specify_input_terminal_descriptor_parser(ParserInput& in);
Parsed<kolva_syntax::SpecifyOutputTerminalDescriptor*> specify_output_terminal_descriptor_parser(ParserInput& in);
// interface . port where a second name follows the dot, else the port alone; an inout port is
// written as any other, so the inout alternative is never built.
Parsed<kolva_syntax::InputIdentifier*> input_identifier_parser(ParserInput& in);
Parsed<kolva_syntax::OutputIdentifier*> output_identifier_parser(ParserInput& in);

}  // namespace kolva_parser
