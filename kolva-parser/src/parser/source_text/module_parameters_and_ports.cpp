/*
 * Turns the parameter list, the non-ANSI and ANSI port lists of a header, and the port
 * declarations of a non-ANSI body into arena-allocated syntax nodes. Each function reads its parts
 * in source order and hands the first failure to its caller; `choice` tries its alternatives in
 * order, so the order decides between forms that start alike. A parameter port list may be read
 * twice, by the same templates, first with GreedyLists and then with PortLists. An optional part
 * or repetition that stops early leaves its tokens to the next step, often a closing ) that then
 * fails.
 */
#include "kolva-parser/src/parser/source_text/module_parameters_and_ports.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/net_and_variable_types.hpp"
#include "kolva-parser/src/parser/declarations/declaration_lists.hpp"
#include "kolva-parser/src/parser/declarations/declaration_ranges.hpp"
#include "kolva-parser/src/parser/declarations/declaration_types/module_parameter_declarations.hpp"
#include "kolva-parser/src/parser/declarations/declaration_types/port_declarations.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/expressions/primaries.hpp"
#include "kolva-parser/src/parser/general/attributes.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/memo.hpp"
#include "kolva-parser/src/parser/source_text/system_verilog_source_text.hpp"
#include "kolva-syntax/generated/declarations/declaration_data_types/net_and_variable_types.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"
#include "kolva-syntax/generated/source_text/module_parameters_and_ports.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

using PortDeclarationItem = ParameterPortList::Assignments_3_item;

// How a parameter port list reads its lists of assignments: greedily, as every list, or, where
// that fails, taking a later assignment only where , or ) follows it.
struct GreedyLists {
  // The members are constexpr so that the functions can stand as template arguments, as
  // `parameter` and `localparam` do in `lift`. In #(A = 1, B = 2) the greedy list takes both
  // entries and leaves nothing for the declarations.
  static constexpr auto assignments = list_of_param_assignments_parser;
  static constexpr auto parameter = parameter_keyword_declaration;
  static constexpr auto localparam = localparam_keyword_declaration;
};

// Must offer the same names as GreedyLists, since the templates below pick their functions through
// `Reading`. In #(int A = 1, my_t B = 0) my_t is followed by B, so the list ends at A = 1 and ,
// my_t B = 0 is left for the next declaration.
struct PortLists {
  static constexpr auto assignments = parameter_port_assignments_parser;
  static constexpr auto parameter = parameter_port_keyword_declaration;
  static constexpr auto localparam = localparam_port_keyword_declaration;
};

// data_type list_of_param_assignments
template <class Reading>
Parsed<ParameterPortDeclaration*> parameter_port_data_type_declaration(ParserInput& in) {
  // The type is required: in #(int A = 1, B = 2) B is no declaration of its own but the second
  // assignment of the int one.
  KOLVA_TRY(type, data_type_parser(in));
  KOLVA_TRY(assignments, Reading::assignments(in));
  return ParameterPortDeclaration::make_data_type(in.arena, type, assignments);
}

// parameter_port_declaration, its lists read as `Reading` reads them
template <class Reading>
Parsed<ParameterPortDeclaration*> parameter_port_declaration(ParserInput& in) {
  // Type parameters do not depend on `Reading` and are read the same way in both passes. The
  // keyword lists do: in #(parameter int A = 1, my_t B = 0) the greedy pass takes my_t into the
  // parameter list, the other leaves it for its own declaration.
  return choice<lift<ParameterPortDeclaration::make_parameter_declaration, Reading::parameter>,
                lift<ParameterPortDeclaration::make_local_parameter_declaration, Reading::localparam>,
                parameter_port_data_type_declaration<Reading>,
                lift<ParameterPortDeclaration::make_type_parameter_declaration, type_parameter_declaration_parser>>(in);
}

// { , parameter_port_declaration }
template <class Reading>
Parsed<List<PortDeclarationItem>> parameter_port_declaration_repeat(ParserInput& in) {
  return fold_repeat0_<comma_item<ParameterPortDeclaration*, parameter_port_declaration<Reading>>>(in);
}

// # ( list_of_param_assignments { , parameter_port_declaration } )
template <class Reading>
Parsed<ParameterPortList*> assignments_parameter_port_list(ParserInput& in) {
  KOLVA_TRY(pound, token(in, TokenKind::Pound));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(assignments, Reading::assignments(in));
  KOLVA_TRY(declarations, parameter_port_declaration_repeat<Reading>(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return ParameterPortList::make_assignments(in.arena, pound, open, assignments, declarations, close);
}

// # ( parameter_port_declaration { , parameter_port_declaration } )
template <class Reading>
Parsed<ParameterPortList*> declarations_parameter_port_list(ParserInput& in) {
  KOLVA_TRY(pound, token(in, TokenKind::Pound));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  // Read apart from the repetition because no comma stands before it. This also makes one
  // declaration necessary, which leaves #( ) to the empty form.
  KOLVA_TRY(first, parameter_port_declaration<Reading>(in));
  KOLVA_TRY(declarations, parameter_port_declaration_repeat<Reading>(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return ParameterPortList::make_declarations(in.arena, pound, open, first, declarations, close);
}

// # ( )
Parsed<ParameterPortList*> empty_parameter_port_list(ParserInput& in) {
  KOLVA_TRY(pound, token(in, TokenKind::Pound));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return ParameterPortList::make_empty(in.arena, pound, open, close);
}

// The lists of a parameter port list where the greedy ones fail: #(bit A = 1, my_t B = 0), whose
// list A = 1, my_t stops at B.
Parsed<ParameterPortList*> typed_after_assignments(ParserInput& in) {
  // The empty form is not repeated, as it has no assignments to read differently. #(A = 1, my_t B
  // = 0) takes the first alternative: the list ends at A = 1 and the repetition reads my_t B = 0.
  return choice<assignments_parameter_port_list<PortLists>, declarations_parameter_port_list<PortLists>>(in);
}

// . port_identifier ( [ port_expression ] )
Parsed<Port*> named_port(ParserInput& in) {
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(name, identifier_as<PortIdentifier>(in));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  // The parentheses are required but may be empty: .a() is a named port whose expression is
  // absent.
  KOLVA_TRY(expression, opt_note<port_expression_parser>(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return Port::make_named(in.arena, period, name, open, expression, close);
}

// [ port_expression ]
Parsed<Port*> expression_port(ParserInput& in) {
  KOLVA_TRY(expression, opt_note<port_expression_parser>(in));
  // Succeeds without reading a token where no expression stands, so this form has to stay the last
  // alternative of port_parser. The expression gets an arena cell even when absent, so
  // make_expression is handed a cell in both cases.
  return Port::make_expression(in.arena, in.arena.make<PortExpression*>(expression));
}

// { port_reference { , port_reference } }
Parsed<PortExpression*> concatenation_port_expression(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Brace));
  // One reference is required, so {} is refused. In {a, b[3:0]} a is `first` and the repetition
  // holds one item, the comma with b[3:0]. The parts are references and not port expressions, so
  // braces do not nest.
  KOLVA_TRY(first, port_reference_parser(in));
  KOLVA_TRY(rest, fold_repeat0_<comma_item<PortReference*, port_reference_parser>>(in));
  KOLVA_TRY(close, token(in, TokenKind::EBrace));
  return PortExpression::make_concatenation(in.arena, open, first, rest, close);
}

using AnsiItem = ListOfPortDeclarations::declarations_2_item;
using AnsiDeclarations = Tuple3<List<AttributeInstance*>, AnsiPortDeclaration*, List<AnsiItem>>;

// , { attribute_instance } ansi_port_declaration
Parsed<AnsiItem> ansi_port_declaration_item(ParserInput& in) {
  KOLVA_TRY(comma, token(in, TokenKind::Comma));
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(declaration, ansi_port_declaration_parser(in));
  return AnsiItem{comma, attributes, declaration};
}

// { , { attribute_instance } ansi_port_declaration }
Parsed<List<AnsiItem>> ansi_port_declaration_repeat(ParserInput& in) {
  return fold_repeat0_<ansi_port_declaration_item>(in);
}

// { attribute_instance } ansi_port_declaration { , { attribute_instance } ansi_port_declaration }
Parsed<AnsiDeclarations*> ansi_port_declarations(ParserInput& in) {
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(first, ansi_port_declaration_parser(in));
  KOLVA_TRY(rest, ansi_port_declaration_repeat(in));
  // One tuple, so that the caller can treat all that stands between the parentheses as a single
  // optional value. Attributes with no declaration after them make the whole of it fail.
  return tuple(in.arena, attributes, first, rest);
}

// interface_identifier [ . modport_identifier ]
Parsed<InterfacePortHeader*> named_interface_port_header(ParserInput& in) {
  // In my_if.mp p this reads my_if and .mp and leaves p, the port name, to the caller. Whether the
  // identifier names an interface is not looked up here.
  KOLVA_TRY(interface, identifier_as<InterfaceIdentifier>(in));
  KOLVA_TRY(modport, optional_end_label_as<ModportIdentifier>(in, TokenKind::Period));
  return InterfacePortHeader::make_identifier(in.arena, interface, modport);
}

// interface [ . modport_identifier ]
Parsed<InterfacePortHeader*> keyword_interface_port_header(ParserInput& in) {
  KOLVA_TRY(interface, token(in, TokenKind::Interface));
  KOLVA_TRY(modport, optional_end_label_as<ModportIdentifier>(in, TokenKind::Period));
  return InterfacePortHeader::make_interface(in.arena, interface, modport);
}

Parsed<VariablePortType*> variable_port_type(ParserInput& in) {
  KOLVA_TRY(type, var_data_type_parser(in));
  return in.arena.make<VariablePortType>(type);
}

// [ port_direction ] variable_port_type, wholly absent when no type follows the direction
Parsed<VariablePortHeader*> variable_port_header(ParserInput& in) {
  // A direction is not kept by itself: where the type fails the header fails too, and
  // ansi_variable_port_declaration_parser looks for the port name from before the direction.
  KOLVA_TRY(direction, opt_note<port_direction_parser>(in));
  KOLVA_TRY(type, variable_port_type(in));
  return in.arena.make<VariablePortHeader>(direction, type);
}

// { attribute_instance } declaration, as the alternative `make` builds
template <class Declaration, Parsed<Declaration*> (*declaration)(ParserInput&),
          PortDeclaration* (*make)(Arena&, Tuple2<List<AttributeInstance*>, Declaration*>*)>
Parsed<PortDeclaration*> attributed_port_declaration(ParserInput& in) {
  // Each alternative of port_declaration_parser reads the attributes for itself, because they come
  // before the keyword that decides. For (* x *) input a the inout instance reads them and fails
  // at input, then the input instance starts over at (*.
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(value, declaration(in));
  return make(in.arena, tuple(in.arena, attributes, value));
}

constexpr TokenAlternative<PortDirection> kPortDirections[] = {
    {TokenKind::Input, PortDirection::make_input},
    {TokenKind::Output, PortDirection::make_output},
    {TokenKind::Inout, PortDirection::make_inout},
    {TokenKind::Ref, PortDirection::make_ref},
};

Parsed<ParameterPortList*> parameter_port_list(ParserInput& in) {
  const Cursor start = in.checkpoint();
  // Looks ahead without reading. Where # ( does not stand here there is no list, and both forms of
  // the second pass would fail on the same tokens.
  const bool opened = in.next_are({TokenKind::Pound, TokenKind::Paren});
  const Parsed<ParameterPortList*> list =
      choice<assignments_parameter_port_list<GreedyLists>, declarations_parameter_port_list<GreedyLists>,
             empty_parameter_port_list>(in);
  // A greedy success is final. A cut failure rules out other alternatives, so it is passed on and
  // not followed by the second pass.
  if (list || list.is_cut() || !opened) return list;
  // Read again only where the greedy lists fail inside the parentheses, and undone without a trace
  // where this fails too.
  KOLVA_TRY(typed, attempt<ParameterPortList*>(in, start, typed_after_assignments));
  // Null means the second pass failed as well. The failure of the greedy pass is returned, so the
  // second pass widens what is accepted without changing the failure the caller gets.
  if (typed == nullptr) return list.failure();
  return typed;
}

}  // namespace

// parameter_port_list ::= # ( list_of_param_assignments { , parameter_port_declaration } )
//   | # ( parameter_port_declaration { , parameter_port_declaration } ) | # ( )
// Remembered: the non-ANSI header of a design unit reads the parameters before its ports refuse
// the ANSI port declarations, and the ANSI header reads them again.
Parsed<ParameterPortList*> parameter_port_list_parser(ParserInput& in) { return remembered<parameter_port_list>(in); }

// parameter_port_declaration ::= parameter_declaration | local_parameter_declaration
//   | data_type list_of_param_assignments | type_parameter_declaration
Parsed<ParameterPortDeclaration*> parameter_port_declaration_parser(ParserInput& in) {
  // A declaration read by itself gets no second pass, which parameter_port_list makes for a whole
  // list: in bit A = 1, my_t B = 0 this stops after my_t.
  return parameter_port_declaration<GreedyLists>(in);
}

// list_of_ports ::= ( port { , port } )
Parsed<ListOfPorts*> list_of_ports_parser(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  // A port may be empty, so () gives one empty port and (a, , b) gives three, the second of them
  // empty.
  KOLVA_TRY(first, port_parser(in));
  // The repetition ends although port_parser can succeed on nothing, because each item has to read
  // a comma first.
  KOLVA_TRY(rest, fold_repeat0_<comma_item<Port*, port_parser>>(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return in.arena.make<ListOfPorts>(open, first, rest, close);
}

// port ::= [ port_expression ] | . port_identifier ( [ port_expression ] )
Parsed<Port*> port_parser(ParserInput& in) { return choice<named_port, expression_port>(in); }

// port_expression ::= port_reference | { port_reference { , port_reference } }
Parsed<PortExpression*> port_expression_parser(ParserInput& in) {
  return choice<lift<PortExpression::make_port_reference, port_reference_parser>, concatenation_port_expression>(in);
}

// port_reference ::= port_identifier constant_select
Parsed<PortReference*> port_reference_parser(ParserInput& in) {
  KOLVA_TRY(name, identifier_as<PortIdentifier>(in));
  // In the standard every part of constant_select is optional, so a plain port name passes here
  // without an optional wrapper.
  KOLVA_TRY(select, constant_select_parser(in));
  return in.arena.make<PortReference>(name, select);
}

// list_of_port_declarations ::= ( [ { attribute_instance } ansi_port_declaration
//   { , { attribute_instance } ansi_port_declaration } ] )
Parsed<ListOfPortDeclarations*> list_of_port_declarations_parser(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  // Absent both for () and for a list that is not ANSI; the ) read next tells them apart. In ({a,
  // b}, c) no declaration can start at {, so { is found where ) is needed and the list fails.
  KOLVA_TRY(declarations, opt_note<ansi_port_declarations>(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return in.arena.make<ListOfPortDeclarations>(open, declarations, close);
}

// ansi_port_declaration ::= [ net_port_header | interface_port_header ] port_identifier
//     { unpacked_dimension } [ = constant_expression ]
//   | [ variable_port_header ] port_identifier { variable_dimension } [ = constant_expression ]
//   | [ port_direction ] . port_identifier ( [ expression ] )
Parsed<AnsiPortDeclaration*> ansi_port_declaration_parser(ParserInput& in) {
  // Net and variable declarations can start alike, and the net form wins where both fit: my_t p
  // becomes a net declaration with an interface header. The other two need a port name where .p(x)
  // and input .p(x) have a period, so these reach the constant form.
  return choice<lift<AnsiPortDeclaration::make_net, ansi_net_port_declaration_parser>,
                lift<AnsiPortDeclaration::make_variable, ansi_variable_port_declaration_parser>,
                lift<AnsiPortDeclaration::make_constant, ansi_constant_port_declaration_parser>>(in);
}

// [ net_port_header | interface_port_header ] port_identifier { unpacked_dimension }
//   [ = constant_expression ]
Parsed<AnsiNetPortDeclaration*> ansi_net_port_declaration_parser(ParserInput& in) {
  // In my_if.mp p[3:0] the header is my_if.mp, the name p and the one dimension [3:0], with no
  // value.
  KOLVA_TRY(header, opt_note<net_or_interface_port_header_parser>(in));
  KOLVA_TRY(name, identifier_as<PortIdentifier>(in));
  KOLVA_TRY(dimensions, unpacked_dimension_repeat0(in));
  KOLVA_TRY(value, attr_spec_value_opt(in, TokenKind::Eq));
  return in.arena.make<AnsiNetPortDeclaration>(header, name, dimensions, value);
}

// [ variable_port_header ] port_identifier { variable_dimension } [ = constant_expression ]
Parsed<AnsiVariablePortDeclaration*> ansi_variable_port_declaration_parser(ParserInput& in) {
  KOLVA_TRY(header, opt_note<variable_port_header>(in));
  KOLVA_TRY(name, identifier_as<PortIdentifier>(in));
  // The standard's variable_dimension is wider than the unpacked dimension of the net form: it
  // also covers unsized, associative and queue dimensions.
  KOLVA_TRY(dimensions, variable_dimension_repeat0(in));
  KOLVA_TRY(value, attr_spec_value_opt(in, TokenKind::Eq));
  return in.arena.make<AnsiVariablePortDeclaration>(header, name, dimensions, value);
}

// [ port_direction ] . port_identifier ( [ expression ] )
Parsed<AnsiConstantPortDeclaration*> ansi_constant_port_declaration_parser(ParserInput& in) {
  KOLVA_TRY(direction, opt_note<port_direction_parser>(in));
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(name, identifier_as<PortIdentifier>(in));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  // Takes an expression, where the named port of a non-ANSI list takes a port reference or a
  // concatenation of them. In .p() it is absent.
  KOLVA_TRY(expression, opt_note<whole_expression>(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return in.arena.make<AnsiConstantPortDeclaration>(direction, period, name, open, expression, close);
}

// net_port_header | interface_port_header
Parsed<NetOrInterfacePortHeader*> net_or_interface_port_header_parser(ParserInput& in) {
  // The interface header first: it takes any leading identifier, so a type name before the
  // port name makes an interface port, as it does in the port declarations of a body.
  return choice<lift<NetOrInterfacePortHeader::make_interface_port_header, interface_port_header_parser>,
                lift<NetOrInterfacePortHeader::make_net_port_header, net_port_header_parser>>(in);
}

// interface_port_header ::= interface_identifier [ . modport_identifier ]
//   | interface [ . modport_identifier ]
Parsed<InterfacePortHeader*> interface_port_header_parser(ParserInput& in) {
  return choice<named_interface_port_header, keyword_interface_port_header>(in);
}

// net_port_header ::= [ port_direction ] net_port_type
Parsed<NetPortHeader*> net_port_header_parser(ParserInput& in) {
  KOLVA_TRY(direction, opt_note<port_direction_parser>(in));
  KOLVA_TRY(type, net_port_type_parser(in));
  return in.arena.make<NetPortHeader>(direction, type);
}

// port_direction ::= input | output | inout | ref
Parsed<PortDirection*> port_direction_parser(ParserInput& in) { return token_alternatives(in, kPortDirections); }

// port_declaration ::= { attribute_instance } inout_declaration
//   | { attribute_instance } input_declaration | { attribute_instance } output_declaration
//   | { attribute_instance } ref_declaration | { attribute_instance } interface_port_declaration
Parsed<PortDeclaration*> port_declaration_parser(ParserInput& in) {
  // After the attributes the first four are told apart by their direction keyword. By the standard
  // an interface port declaration starts with an interface name instead, so it needs no place
  // before them.
  return choice<attributed_port_declaration<InoutDeclaration, inout_declaration_parser, PortDeclaration::make_inout>,
                attributed_port_declaration<InputDeclaration, input_declaration_parser, PortDeclaration::make_input>,
                attributed_port_declaration<OutputDeclaration, output_declaration_parser, PortDeclaration::make_output>,
                attributed_port_declaration<RefDeclaration, ref_declaration_parser, PortDeclaration::make_ref>,
                attributed_port_declaration<InterfacePortDeclaration, interface_port_declaration_parser, PortDeclaration::make_interface>>(in);
}

}  // namespace kolva_parser
