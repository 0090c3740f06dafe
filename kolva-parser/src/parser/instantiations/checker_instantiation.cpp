/*
 * Reads a checker instantiation, from the checker's name to the closing semicolon, into arena
 * nodes that keep the punctuation. Its connection list is tried in the named form and then in the
 * ordered one, and the first connection settles which form the later ones must take. Each form
 * reads that first connection itself and leaves the others to a tail of separator and connection.
 * The separators are passed down from the caller, so the list and tail parsers fix none of their
 * own.
 */
#include "kolva-parser/src/parser/instantiations/checker_instantiation.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/assertion_declarations.hpp"
#include "kolva-parser/src/parser/general/attributes.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/instantiations/module_instantiation.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/instantiations/checker_instantiation.hpp"

#include "kolva-parser/src/parser/instantiations/checker_instantiation.fast.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

using OrderedConnection = ListOfCheckerPortConnections::Ordered_1_item;
using NamedConnection = ListOfCheckerPortConnections::Named_1_item;

// opt_note takes a parser that is called with the input alone, so this one fixes both separators
// as a comma for checker_instantiation_parser.
Parsed<ListOfCheckerPortConnections*> comma_separated_checker_port_connections(ParserInput& in) {
  return list_of_checker_port_connections_parser(in, TokenKind::Comma, TokenKind::Comma);
}

// named_checker_port_connection { , named_checker_port_connection }
Parsed<ListOfCheckerPortConnections*> named_checker_port_connections(ParserInput& in, TokenKind separator) {
  // A list whose first connection is not named fails here, which sends the list parser on to the
  // ordered form.
  KOLVA_TRY(first, named_checker_port_connection_parser(in));
  // The tail reads named connections only: in .a(x), y the y is not taken as an ordered one.
  KOLVA_TRY(rest, list_of_checker_port_connections_named_tail(in, separator));
  return ListOfCheckerPortConnections::make_named(in.arena, first, rest);
}

// ordered_checker_port_connection { , ordered_checker_port_connection }
Parsed<ListOfCheckerPortConnections*> ordered_checker_port_connections(ParserInput& in, TokenKind separator) {
  KOLVA_TRY(first, ordered_checker_port_connection_parser(in));
  // For a, , b the first connection is a, and the tail holds two items: a comma with an empty
  // connection, then a comma with b.
  KOLVA_TRY(rest, list_of_checker_port_connections_ordered_tail(in, separator));
  return ListOfCheckerPortConnections::make_ordered(in.arena, first, rest);
}

// ( [ property_actual_arg ] )
Parsed<NamedCheckerPortConnection::Port_3_t> port_argument(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  // The argument may be missing between the parentheses: .p() gives a tuple without an argument,
  // while .p gives no tuple at all, so the two stay distinct in the node.
  KOLVA_TRY(argument, opt_note<property_actual_arg_parser>(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return tuple(in.arena, open, argument, close);
}

// { attribute_instance } . formal_port_identifier [ ( [ property_actual_arg ] ) ]
Parsed<NamedCheckerPortConnection*> checker_port_connection_by_name(ParserInput& in) {
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(period, token(in, TokenKind::Period));
  // A .* fails here, at the star, and is left to the wildcard form.
  KOLVA_TRY(port, identifier_as<FormalPortIdentifier>(in));
  KOLVA_TRY(argument, opt_note<port_argument>(in));
  return NamedCheckerPortConnection::make_port(in.arena, attributes, period, port, argument);
}

// { attribute_instance } . *
Parsed<NamedCheckerPortConnection*> wildcard_checker_port_connection(ParserInput& in) {
  // The attributes belong to both forms, so for .* they are read a second time here, after the
  // form by name has failed.
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(star, token(in, TokenKind::Star));
  return NamedCheckerPortConnection::make_wildcard(in.arena, attributes, period, star);
}

}  // namespace

// checker_instantiation ::= ps_checker_identifier name_of_instance
//   ( [ list_of_checker_port_connections ] ) ;
Parsed<CheckerInstantiation*> checker_instantiation_parser(ParserInput& in) {
  // Tried at the names that begin items and statements.
  if (refuses<unless_checker_instance, checker_instantiation_parser>(in)) return Failure{ParseError::Mode::Backtrack};
  KOLVA_TRY(checker, ps_checker_identifier_parser(in));
  KOLVA_TRY(name, name_of_instance_parser(in));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  // An empty pair of parentheses still yields a list: the named form fails at the ), and the
  // ordered form succeeds with one connection that has neither attributes nor argument. Code that
  // looks for an instance without connections must look inside the list, not only at whether it is
  // present.
  KOLVA_TRY(connections, opt_note<comma_separated_checker_port_connections>(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return in.arena.make<CheckerInstantiation>(checker, name, open, connections, close, semicolon);
}

// list_of_checker_port_connections ::= ordered_checker_port_connection
//     { , ordered_checker_port_connection }
//   | named_checker_port_connection { , named_checker_port_connection }
Parsed<ListOfCheckerPortConnections*> list_of_checker_port_connections_parser(ParserInput& in,
                                                                               TokenKind named_separator,
                                                                               TokenKind ordered_separator) {
  // The named form first: the ordered form takes any input, an empty connection included, so it
  // decides only where no named connection begins.
  return or_else<ListOfCheckerPortConnections*>(
      in, [named_separator](ParserInput& input) { return named_checker_port_connections(input, named_separator); },
      [ordered_separator](ParserInput& input) { return ordered_checker_port_connections(input, ordered_separator); });
}

// named_checker_port_connection ::= { attribute_instance } . formal_port_identifier
//     [ ( [ property_actual_arg ] ) ]
//   | { attribute_instance } . *
Parsed<NamedCheckerPortConnection*> named_checker_port_connection_parser(ParserInput& in) {
  // The forms differ only after the period, where one needs a name and the other a star, so no
  // input fits both.
  return choice<checker_port_connection_by_name, wildcard_checker_port_connection>(in);
}

// { separator named_checker_port_connection }
Parsed<List<NamedConnection>> list_of_checker_port_connections_named_tail(ParserInput& in, TokenKind separator) {
  return separated_tail<NamedCheckerPortConnection>(in, separator, named_checker_port_connection_parser);
}

// ordered_checker_port_connection ::= { attribute_instance } [ property_actual_arg ]
Parsed<OrderedCheckerPortConnection*> ordered_checker_port_connection_parser(ParserInput& in) {
  // Both parts are optional, so this can succeed without moving the cursor, as between the commas
  // of a, , b.
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(argument, opt_note<property_actual_arg_parser>(in));
  return in.arena.make<OrderedCheckerPortConnection>(attributes, argument);
}

// { separator ordered_checker_port_connection }
Parsed<List<OrderedConnection>> list_of_checker_port_connections_ordered_tail(ParserInput& in,
                                                                            TokenKind separator) {
  // As a connection may be empty, it is the separator that moves the cursor on in each round. A
  // separator at the end counts too: a, gives a tail of one item, the comma with an empty
  // connection.
  return separated_tail<OrderedCheckerPortConnection>(in, separator, ordered_checker_port_connection_parser);
}

}  // namespace kolva_parser
