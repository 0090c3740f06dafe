// Module instantiation (IEEE 1800 Annex A.4.1.1): parameter value assignments.
#pragma once

#include "kolva-parser/src/parser/spanned_token.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/generated/tuples.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::ParameterValueAssignment*> parameter_value_assignment_parser(ParserInput& in);

// The ordered form when its first value parses, else the named form; the two never mix.
Parsed<kolva_syntax::ListOfParameterValueAssignments*> list_of_parameter_value_assignments_parser(
    ParserInput& in, TokenKind ordered_separator, TokenKind named_separator);

// { separator ordered_parameter_assignment }: never backtracks.
Parsed<kolva_syntax::List<kolva_syntax::Tuple2<kolva_syntax::Metadata, kolva_syntax::OrderedParameterAssignment*>>>
list_of_parameter_value_assignments_ordered_tail(ParserInput& in, TokenKind separator);

Parsed<kolva_syntax::NamedParameterAssignment*> named_parameter_assignment_parser(ParserInput& in);

// { separator named_parameter_assignment }: never backtracks.
Parsed<kolva_syntax::List<kolva_syntax::Tuple2<kolva_syntax::Metadata, kolva_syntax::NamedParameterAssignment*>>>
list_of_parameter_value_assignments_named_tail(ParserInput& in, TokenKind separator);

}  // namespace kolva_parser
