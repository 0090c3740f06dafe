// Subroutine calls (IEEE 1800 Annex A.8.2): task, function, system and method calls with their
// argument lists, method call roots and the built-in methods.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/expressions/subroutine_calls.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::SubroutineCall*> subroutine_call_parser(ParserInput& in);
Parsed<kolva_syntax::TfCall*> tf_call_parser(ParserInput& in);
Parsed<kolva_syntax::SystemTfCall*> system_tf_call_parser(ParserInput& in);
// Fails only with a Cut: the ordered form takes an empty list.
Parsed<kolva_syntax::ListOfArguments*> list_of_arguments_parser(ParserInput& in);
// ( list_of_arguments ), or null with its failure noted; fails only with a Cut.
Parsed<kolva_syntax::TfCall::arguments_t> opt_list_of_arguments_parser(ParserInput& in);

Parsed<kolva_syntax::MethodCallRoot*> method_call_root_parser(ParserInput& in);
// The primaries the first method of a call may be made on: no cast, and no call, whose result
// takes its methods after the call.
Parsed<kolva_syntax::Primary*> method_call_root_primary_parser(ParserInput& in);

Parsed<kolva_syntax::MethodCall*> method_call_parser(ParserInput& in);
// The methods called on `receiver`, a primary, and on each result in turn, {a, b}.sum(): the
// primary of the last call.
Parsed<kolva_syntax::Primary*> methods_called_on(ParserInput& in, kolva_syntax::Primary* receiver);
Parsed<kolva_syntax::MethodCallBody*> method_call_body_parser(ParserInput& in);
Parsed<kolva_syntax::BuiltInMethodCall*> built_in_method_call_parser(ParserInput& in);
Parsed<kolva_syntax::ArrayManipulationCall*> array_manipulation_call_parser(ParserInput& in);
Parsed<kolva_syntax::ArrayMethodName*> array_method_name_parser(ParserInput& in);
Parsed<kolva_syntax::RandomizeCall*> randomize_call_parser(ParserInput& in);
Parsed<kolva_syntax::VariableIdentifierListOrNull*> variable_identifier_list_or_null_parser(ParserInput& in);

}  // namespace kolva_parser
