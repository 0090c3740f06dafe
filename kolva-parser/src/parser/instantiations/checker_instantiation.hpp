// Checker instantiation (IEEE 1800 Annex A.4.1.4): checker instances, whose port connections
// carry property and sequence arguments.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/instantiations/checker_instantiation.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/generated/tuples.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::CheckerInstantiation*> checker_instantiation_parser(ParserInput& in);

// The named form when its first connection parses, else the ordered form, which never
// backtracks; the two never mix.
Parsed<kolva_syntax::ListOfCheckerPortConnections*> list_of_checker_port_connections_parser(
    ParserInput& in, TokenKind named_separator, TokenKind ordered_separator);
Parsed<kolva_syntax::NamedCheckerPortConnection*> named_checker_port_connection_parser(ParserInput& in);
// { separator named_checker_port_connection }: never backtracks.
Parsed<kolva_syntax::List<kolva_syntax::ListOfCheckerPortConnections::Named_1_item>>
list_of_checker_port_connections_named_tail(ParserInput& in, TokenKind separator);
// Never backtracks: with neither attribute instances nor an argument it is the empty connection.
Parsed<kolva_syntax::OrderedCheckerPortConnection*> ordered_checker_port_connection_parser(ParserInput& in);
// { separator ordered_checker_port_connection }: never backtracks.
Parsed<kolva_syntax::List<kolva_syntax::ListOfCheckerPortConnections::Ordered_1_item>>
list_of_checker_port_connections_ordered_tail(ParserInput& in, TokenKind separator);

}  // namespace kolva_parser
