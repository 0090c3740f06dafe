/*
 * Parses let declarations, with their formal ports, and let expressions, with their actual
 * arguments. The two sides share little beyond the expression parser: a declaration goes through
 * port items and their types, while a use goes through an argument list that is either all named
 * or positional with named arguments at the end. Much of the grammar here may be empty, so the
 * order of the alternatives and the checks on the next token decide which form a text takes.
 */
#include "kolva-parser/src/parser/declarations/let_declarations.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_assignments.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/net_and_variable_types.hpp"
#include "kolva-parser/src/parser/declarations/declaration_ranges.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/general/attributes.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/declarations/let_declarations.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

using NamedArgument = Tuple6<Metadata, Metadata, Identifier*, Metadata, LetActualArg*, Metadata>;

// Requires an expression; the callers make the argument optional, which is how `f(, 1)` and `.x()`
// parse.
Parsed<LetActualArg*> let_actual_arg(ParserInput& in) {
  KOLVA_TRY(expression, whole_expression(in));
  return in.arena.make<LetActualArg>(expression);
}

// let_port_item { , let_port_item }
Parsed<LetPortList*> let_port_list(ParserInput& in) {
  KOLVA_TRY(first, let_port_item_parser(in));
  KOLVA_TRY(rest, fold_repeat0_<comma_item<LetPortItem*, let_port_item_parser>>(in));
  return in.arena.make<LetPortList>(first, rest);
}

// ( [ let_port_list ] )
Parsed<Tuple3<Metadata, LetPortList*, Metadata>*> let_ports(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(list, opt_note<let_port_list>(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return tuple(in.arena, open, list, close);
}

// , . identifier ( [ let_actual_arg ] )
Parsed<NamedArgument> named_argument(ParserInput& in) {
  // The comma belongs to the argument, so this reads only named arguments after the first element
  // of a list; identifier_arguments reads a leading one itself.
  KOLVA_TRY(comma, token(in, TokenKind::Comma));
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(name, identifier_parser(in));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(argument, opt_note<let_actual_arg>(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return NamedArgument{comma, period, name, open, argument, close};
}

// , [ let_actual_arg ], refused where a named argument begins after the comma
Parsed<Tuple2<Metadata, LetActualArg*>> positional_argument(ParserInput& in) {
  KOLVA_TRY(comma, token(in, TokenKind::Comma));
  // Without this test the optional argument would come back empty at the period, the comma would
  // be taken as an empty positional argument, and named_argument would find no comma to start on.
  // In `(a, , .c(1))` the second comma is refused here and goes to the named list.
  if (in.next_of(TokenKind::Period) != nullptr) return in.fail();
  KOLVA_TRY(argument, opt_note<let_actual_arg>(in));
  return Tuple2<Metadata, LetActualArg*>{comma, argument};
}

// . identifier ( [ let_actual_arg ] ) { , . identifier ( [ let_actual_arg ] ) }
Parsed<LetListOfArguments*> identifier_arguments(ParserInput& in) {
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(name, identifier_parser(in));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(argument, opt_note<let_actual_arg>(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  // Only named arguments may follow a named one: for `(.a(1), 2)` the repeat stops before `, 2`,
  // and let_arguments then fails to find its closing parenthesis.
  KOLVA_TRY(named, fold_repeat0_<named_argument>(in));
  return LetListOfArguments::make_let_list_of_identifier_arguments(
      in.arena, in.arena.make<LetListOfIdentifierArguments>(period, name, open, argument, close, named));
}

// [ let_actual_arg ] { , [ let_actual_arg ] } { , . identifier ( [ let_actual_arg ] ) }
Parsed<LetListOfArguments*> partial_identifier_arguments(ParserInput& in) {
  // All three parts may be empty, so this form can succeed without reading a token, as it does
  // before the `)` of `()`. For `(, 2)` first is absent and positional holds one entry, 2.
  KOLVA_TRY(first, opt_note<let_actual_arg>(in));
  KOLVA_TRY(positional, fold_repeat0_<positional_argument>(in));
  KOLVA_TRY(named, fold_repeat0_<named_argument>(in));
  return LetListOfArguments::make_let_list_of_partial_identifier_arguments(
      in.arena, in.arena.make<LetListOfPartialIdentifierArguments>(first, positional, named));
}

// ( [ let_list_of_arguments ] )
Parsed<Tuple3<Metadata, LetListOfArguments*, Metadata>*> let_arguments(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(list, opt_note<let_list_of_arguments_parser>(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return tuple(in.arena, open, list, close);
}

}  // namespace

// let_declaration ::= let let_identifier [ ( [ let_port_list ] ) ] = expression ;
Parsed<LetDeclaration*> let_declaration_parser(ParserInput& in) {
  KOLVA_TRY(let, token(in, TokenKind::Let));
  KOLVA_TRY(name, identifier_as<LetIdentifier>(in));
  // Both `let a = b;` and `let a() = b;` parse. A port list that cannot be closed is left in the
  // input, and the declaration then fails at the missing `=`.
  KOLVA_TRY(ports, opt_note<let_ports>(in));
  KOLVA_TRY(eq, token(in, TokenKind::Eq));
  KOLVA_TRY(expression, whole_expression(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return in.arena.make<LetDeclaration>(let, name, ports, eq, expression, semicolon);
}

// let_port_item ::= { attribute_instance } let_formal_type formal_port_identifier
//   { variable_dimension } [ = expression ]
Parsed<LetPortItem*> let_port_item_parser(ParserInput& in) {
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(type, let_formal_type_parser(in));
  KOLVA_TRY(name, identifier_as<FormalPortIdentifier>(in));
  KOLVA_TRY(dimensions, variable_dimension_repeat0(in));
  KOLVA_TRY(default_value, opt_token_expression(in, TokenKind::Eq));
  return in.arena.make<LetPortItem>(attributes, type, name, dimensions, default_value);
}

namespace {

// Passes identifier_follows so that a type is accepted only with the port name after it. In `let
// f(a) = a;` the lone a is therefore the name with an implicit type, while in `T a` T is the type.
Parsed<DataTypeOrImplicit*> type_before_port_name(ParserInput& in) {
  return data_type_or_implicit_parser(in, identifier_follows);
}

}  // namespace

// let_formal_type ::= data_type_or_implicit | untyped
Parsed<LetFormalType*> let_formal_type_parser(ParserInput& in) {
  // The check for a following name is also what makes the second form reachable: an implicit type
  // can be empty, and would otherwise match in front of the keyword `untyped`.
  return choice<lift<LetFormalType::make_data_type_or_implicit, type_before_port_name>,
                lift<LetFormalType::make_untyped, token_of<TokenKind::Untyped>>>(in);
}

// let_expression ::= [ package_scope ] let_identifier [ ( [ let_list_of_arguments ] ) ]
Parsed<LetExpression*> let_expression_parser(ParserInput& in) {
  // Without a package scope the name stays in the input for the next step, so `f(1)` and `p::f(1)`
  // both work. Nothing here looks up whether the name was declared by a let, and with the
  // arguments optional a plain identifier also parses as a let expression.
  KOLVA_TRY(scope, opt_note<package_scope_parser>(in));
  KOLVA_TRY(name, identifier_as<LetIdentifier>(in));
  KOLVA_TRY(arguments, opt_note<let_arguments>(in));
  return in.arena.make<LetExpression>(scope, name, arguments);
}

// let_list_of_arguments ::= [ let_actual_arg ] { , [ let_actual_arg ] }
//     { , . identifier ( [ let_actual_arg ] ) }
//   | . identifier ( [ let_actual_arg ] ) { , . identifier ( [ let_actual_arg ] ) }
Parsed<LetListOfArguments*> let_list_of_arguments_parser(ParserInput& in) {
  // The named form first: the positional form takes any text, a named list's first . included.
  return choice<identifier_arguments, partial_identifier_arguments>(in);
}

}  // namespace kolva_parser
