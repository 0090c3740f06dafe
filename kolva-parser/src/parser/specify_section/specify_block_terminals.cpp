#include "kolva-parser/src/parser/specify_section/specify_block_terminals.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/fast.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"
#include "kolva-syntax/generated/specify_section/specify_block_terminals.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// interface_identifier . port_identifier, the third alternative of both identifier choices
template <class Terminal>
Parsed<Terminal*> interface_port(ParserInput& in) {
  KOLVA_TRY(interface, identifier_as<InterfaceIdentifier>(in));
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(port, identifier_as<PortIdentifier>(in));
  return Terminal::make_interface(in.arena, interface, period, port);
}

// input_identifier and output_identifier, with `port` the plain port alternative. Mostly a name
// without the . of an interface's port, where the interface form fails after the name and the
// port alone is read.
template <class Terminal, auto port>
Parsed<Terminal*> terminal_identifier(ParserInput& in) {
  return shortcut<unless_after_name<TokenKind::Period>, port, choice<interface_port<Terminal>, port>>(in);
}

// [ constant_range_expression ]
Parsed<SpecifyInputTerminalDescriptor::range_t> bracketed_range(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(range, constant_range_expression_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return tuple(in.arena, open, range, close);
}

// identifier [ [ constant_range_expression ] ], for either side
template <class Descriptor, auto identifier>
Parsed<Descriptor*> terminal_descriptor(ParserInput& in) {
  KOLVA_TRY(name, identifier(in));
  KOLVA_TRY(range, opt_note<bracketed_range>(in));
  return in.arena.make<Descriptor>(name, range);
}

// descriptor { , descriptor }, for either side
template <class List, class Descriptor, auto descriptor>
Parsed<List*> terminal_list(ParserInput& in) {
  KOLVA_TRY(first, descriptor(in));
  KOLVA_TRY(rest, fold_repeat0_<comma_item<Descriptor*, descriptor>>(in));
  return in.arena.make<List>(first, rest);
}

}  // namespace

// list_of_path_inputs ::= specify_input_terminal_descriptor { , specify_input_terminal_descriptor }
Parsed<ListOfPathInputs*> list_of_path_inputs_parser(ParserInput& in) {
  return terminal_list<ListOfPathInputs, SpecifyInputTerminalDescriptor, specify_input_terminal_descriptor_parser>(in);
}

// list_of_path_outputs ::= specify_output_terminal_descriptor { , specify_output_terminal_descriptor }
Parsed<ListOfPathOutputs*> list_of_path_outputs_parser(ParserInput& in) {
  return terminal_list<ListOfPathOutputs, SpecifyOutputTerminalDescriptor, specify_output_terminal_descriptor_parser>(
      in);
}

// specify_input_terminal_descriptor ::= input_identifier [ [ constant_range_expression ] ]
Parsed<SpecifyInputTerminalDescriptor*> specify_input_terminal_descriptor_parser(ParserInput& in) {
  return terminal_descriptor<SpecifyInputTerminalDescriptor, input_identifier_parser>(in);
}

// specify_output_terminal_descriptor ::= output_identifier [ [ constant_range_expression ] ]
Parsed<SpecifyOutputTerminalDescriptor*> specify_output_terminal_descriptor_parser(ParserInput& in) {
  return terminal_descriptor<SpecifyOutputTerminalDescriptor, output_identifier_parser>(in);
}

// input_identifier ::= input_port_identifier | inout_port_identifier
//   | interface_identifier . port_identifier
Parsed<InputIdentifier*> input_identifier_parser(ParserInput& in) {
  return terminal_identifier<InputIdentifier, lift<InputIdentifier::make_input_port_identifier,
                                                   identifier_as<InputPortIdentifier>>>(in);
}

// output_identifier ::= output_port_identifier | inout_port_identifier
//   | interface_identifier . port_identifier
Parsed<OutputIdentifier*> output_identifier_parser(ParserInput& in) {
  return terminal_identifier<OutputIdentifier, lift<OutputIdentifier::make_output_port_identifier,
                                                    identifier_as<OutputPortIdentifier>>>(in);
}

}  // namespace kolva_parser
