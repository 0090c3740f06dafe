/*
 * Reads the comma-separated lists of declarations, each as a first element followed by a possibly
 * empty repetition of items that begin with their own comma. Lists of plain assignments share one
 * template, while lists of names with dimensions read the first name in place and repeat an item
 * parser for the others. In parameter ports a comma may begin the next port instead of the next
 * element, so those items also test what follows before they are kept. An item that fails this
 * test gives up its comma too, which ends the list there and leaves the comma to the caller.
 */
#include "kolva-parser/src/parser/declarations/declaration_lists.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_assignments.hpp"
#include "kolva-parser/src/parser/declarations/declaration_ranges.hpp"
#include "kolva-parser/src/parser/general/attributes.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-syntax/generated/declarations/declaration_lists.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// item { , item }, the first read by `first_item`
template <class List, class Item, Parsed<Item*> (*item)(ParserInput&), Parsed<Item*> (*first_item)(ParserInput&) = item>
Parsed<List*> comma_separated(ParserInput& in) {
  // The list fails if its first element does, so it is never empty; the rest may be. A separate
  // first_item lets the element that has no comma before it be read under other rules than those
  // after one.
  KOLVA_TRY(first, first_item(in));
  KOLVA_TRY(rest, fold_repeat0_<comma_item<Item*, item>>(in));
  return in.arena.make<List>(first, rest);
}

// What may follow a type parameter's name.
Parsed<TokenMatch> type_name_follower(ParserInput& in) {
  // A second name in this place means that the first was a type and not a parameter, so a name is
  // deliberately not among these kinds.
  return token_choice(in, {TokenKind::Eq, TokenKind::Comma, TokenKind::EParen, TokenKind::SColon});
}

// , type_assignment, taken only when the name is followed by what may follow a type parameter's
// name: in #(type T = int, T X = 0) the , before T begins the next parameter port.
Parsed<ListOfTypeAssignments::type_assignments_item> further_type_assignment(ParserInput& in) {
  KOLVA_TRY(comma, token(in, TokenKind::Comma));
  // Only a test: type_assignment_parser below reads the same name again as part of the assignment.
  // In #(type T = int, U = bit, T X = 0) the U is followed by = and joins the list, while the
  // second T is followed by X and ends it.
  KOLVA_TRY(type_name, (followed_by<identifier_parser, type_name_follower>(in)));
  KOLVA_TRY(assignment, type_assignment_parser(in));
  return ListOfTypeAssignments::type_assignments_item{comma, assignment};
}

// , name { dimension }, for the lists whose names carry dimensions
template <class Name, class Dimension, Parsed<List<Dimension*>> (*dimensions)(ParserInput&)>
Parsed<Tuple3<Metadata, Name*, List<Dimension*>>> dimensioned_name_item(ParserInput& in) {
  // The comma is stored in the item, so each separator stays next to the name it introduces. A
  // bare name gets an empty list of dimensions.
  KOLVA_TRY(comma, token(in, TokenKind::Comma));
  KOLVA_TRY(name, identifier_as<Name>(in));
  KOLVA_TRY(dims, dimensions(in));
  return Tuple3<Metadata, Name*, List<Dimension*>>{comma, name, dims};
}

// What may follow an assignment of a parameter port list.
Parsed<TokenMatch> parameter_port_end(ParserInput& in) {
  return token_choice(in, {TokenKind::Comma, TokenKind::EParen});
}

// param_assignment, taken only where , or ) follows it: in #(bit A = 1, my_t B = 0) the , before
// my_t begins the next parameter port.
Parsed<ParamAssignment*> parameter_port_assignment(ParserInput& in) {
  KOLVA_TRY(assignment, param_assignment_parser(in));
  // The token is looked at and not consumed, because a comma found here must still begin the next
  // item and a ) belongs to the caller. In #(bit A = 1, B = 2, my_t C = 0) the assignment to B is
  // followed by a comma and kept, but after my_t comes C, so that item fails and the list ends
  // with B.
  KOLVA_TRY(end, look_ahead<TokenMatch>(in, parameter_port_end));
  return assignment;
}

using VariablePortItem = ListOfVariablePortIdentifiers::items_item;

// , port_identifier { variable_dimension } [ = constant_expression ]
Parsed<VariablePortItem> variable_port_item(ParserInput& in) {
  KOLVA_TRY(comma, token(in, TokenKind::Comma));
  KOLVA_TRY(name, identifier_as<PortIdentifier>(in));
  // Dimensions come before the initializer, so in , b [3:0] = 1 the range belongs to the name and
  // the 1 to its initial value.
  KOLVA_TRY(dimensions, variable_dimension_repeat0(in));
  KOLVA_TRY(initializer, attr_spec_value_opt(in, TokenKind::Eq));
  return VariablePortItem{comma, name, dimensions, initializer};
}

}  // namespace

// list_of_defparam_assignments ::= defparam_assignment { , defparam_assignment }
Parsed<ListOfDefparamAssignments*> list_of_defparam_assignments_parser(ParserInput& in) {
  return comma_separated<ListOfDefparamAssignments, DefparamAssignment, defparam_assignment_parser>(in);
}

// list_of_interface_identifiers ::= interface_identifier { unpacked_dimension }
//   { , interface_identifier { unpacked_dimension } }
Parsed<ListOfInterfaceIdentifiers*> list_of_interface_identifiers_parser(ParserInput& in) {
  // The first name is read here and not by the item parser, which insists on a leading comma.
  KOLVA_TRY(name, identifier_as<InterfaceIdentifier>(in));
  KOLVA_TRY(dimensions, unpacked_dimension_repeat0(in));
  KOLVA_TRY(items,
            fold_repeat0_(in,
                          dimensioned_name_item<InterfaceIdentifier, UnpackedDimension, unpacked_dimension_repeat0>));
  return in.arena.make<ListOfInterfaceIdentifiers>(name, dimensions, items);
}

// list_of_net_decl_assignments ::= net_decl_assignment { , net_decl_assignment }
Parsed<ListOfNetDeclAssignments*> list_of_net_decl_assignments_parser(ParserInput& in) {
  return comma_separated<ListOfNetDeclAssignments, NetDeclAssignment, net_decl_assignment_parser>(in);
}

// list_of_param_assignments ::= param_assignment { , param_assignment }
Parsed<ListOfParamAssignments*> list_of_param_assignments_parser(ParserInput& in) {
  // Nothing is tested after an assignment here, so a comma is taken whenever an assignment can be
  // read behind it. Parameter port lists, where a type name may stand there, use
  // parameter_port_assignments_parser instead.
  return comma_separated<ListOfParamAssignments, ParamAssignment, param_assignment_parser>(in);
}

// The assignments of one parameter port, ending before the comma that begins the next port. The
// first is read without the test of what follows, since no comma precedes it whose meaning is in
// doubt; each later one must pass parameter_port_assignment.
Parsed<ListOfParamAssignments*> parameter_port_assignments_parser(ParserInput& in) {
  return comma_separated<ListOfParamAssignments, ParamAssignment, parameter_port_assignment,
                         param_assignment_parser>(in);
}

// list_of_port_identifiers ::= port_identifier { unpacked_dimension }
//   { , port_identifier { unpacked_dimension } }
Parsed<ListOfPortIdentifiers*> list_of_port_identifiers_parser(ParserInput& in) {
  KOLVA_TRY(name, identifier_as<PortIdentifier>(in));
  KOLVA_TRY(dimensions, unpacked_dimension_repeat0(in));
  KOLVA_TRY(items,
            fold_repeat0_<dimensioned_name_item<PortIdentifier, UnpackedDimension, unpacked_dimension_repeat0>>(in));
  return in.arena.make<ListOfPortIdentifiers>(name, dimensions, items);
}

// list_of_specparam_assignments ::= specparam_assignment { , specparam_assignment }
Parsed<ListOfSpecparamAssignments*> list_of_specparam_assignments_parser(ParserInput& in) {
  return comma_separated<ListOfSpecparamAssignments, SpecparamAssignment, specparam_assignment_parser>(in);
}

// list_of_type_assignments ::= type_assignment { , type_assignment }
Parsed<ListOfTypeAssignments*> list_of_type_assignments_parser(ParserInput& in) {
  // The first assignment needs no test of the token after its name, as the doubt between a further
  // name and a new port arises only behind a comma.
  KOLVA_TRY(first, type_assignment_parser(in));
  KOLVA_TRY(rest, fold_repeat0_<further_type_assignment>(in));
  return in.arena.make<ListOfTypeAssignments>(first, rest);
}

// list_of_variable_decl_assignments ::= variable_decl_assignment { , variable_decl_assignment }
Parsed<ListOfVariableDeclAssignments*> list_of_variable_decl_assignments_parser(ParserInput& in) {
  // The last template argument replaces the parser of the first assignment alone; those after a
  // comma go through variable_decl_assignment_parser.
  return comma_separated<ListOfVariableDeclAssignments, VariableDeclAssignment, variable_decl_assignment_parser,
                         first_variable_decl_assignment_parser>(in);
}

// list_of_variable_identifiers ::= variable_identifier { variable_dimension }
//   { , variable_identifier { variable_dimension } }
Parsed<ListOfVariableIdentifiers*> list_of_variable_identifiers_parser(ParserInput& in) {
  // Takes variable dimensions, where the port and interface identifier lists take unpacked ones;
  // the item parser below must be given the same kind as the first name.
  KOLVA_TRY(name, identifier_as<VariableIdentifier>(in));
  KOLVA_TRY(dimensions, variable_dimension_repeat0(in));
  KOLVA_TRY(items,
            fold_repeat0_(in,
                          dimensioned_name_item<VariableIdentifier, VariableDimension, variable_dimension_repeat0>));
  return in.arena.make<ListOfVariableIdentifiers>(name, dimensions, items);
}

// list_of_variable_port_identifiers ::= port_identifier { variable_dimension }
//   [ = constant_expression ] { , port_identifier { variable_dimension } [ = constant_expression ] }
Parsed<ListOfVariablePortIdentifiers*> list_of_variable_port_identifiers_parser(ParserInput& in) {
  // The first port's name, dimensions and initializer are fields of the list node itself, and the
  // others are items. These steps repeat those of variable_port_item without the comma, so a
  // change to what one port may carry has to be made in both. For a, b [3:0] = 1 the node holds a
  // with no dimensions and one item for b.
  KOLVA_TRY(name, identifier_as<PortIdentifier>(in));
  KOLVA_TRY(dimensions, variable_dimension_repeat0(in));
  KOLVA_TRY(initializer, attr_spec_value_opt(in, TokenKind::Eq));
  KOLVA_TRY(items, fold_repeat0_<variable_port_item>(in));
  return in.arena.make<ListOfVariablePortIdentifiers>(name, dimensions, initializer, items);
}

}  // namespace kolva_parser
