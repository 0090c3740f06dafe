/*
 * Reads a whole user-defined primitive declaration, from its attributes or `extern` to its closing
 * label, into one arena node. Five forms are tried in turn from the same token, and each reads its
 * parts strictly in source order, giving up at the first that fails. The two forms with a port
 * list share one header reader with their `extern` counterparts, while the `.*` form reads its
 * header itself. The state table is left to the body parser, which stops after `endtable`, so
 * `endprimitive` and the label are taken here.
 */
#include "kolva-parser/src/parser/udp_declaration_and_instantiation/udp_declaration.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/general/attributes.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/source_text/system_verilog_source_text.hpp"
#include "kolva-parser/src/parser/udp_declaration_and_instantiation/udp_body.hpp"
#include "kolva-parser/src/parser/udp_declaration_and_instantiation/udp_ports.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"
#include "kolva-syntax/generated/udp_declaration_and_instantiation/udp_declaration.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// { attribute_instance } primitive udp_identifier ( ports ) ;
template <class Header, class Ports, Parsed<Ports*> (*ports)(ParserInput&)>
Parsed<Header*> udp_header(ParserInput& in) {
  // Attributes are read inside the header, so in an extern form they stand after `extern`; ahead
  // of it they match none of the five forms.
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(primitive, token(in, TokenKind::Primitive));
  KOLVA_TRY(name, identifier_as<UdpIdentifier>(in));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  // The one step in which the two headers differ: `(q, a, b)` suits the plain port list, `(output
  // q, input a)` the list of declarations. The wrong list fails the header here, and the next form
  // starts over.
  KOLVA_TRY(list, ports(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return in.arena.make<Header>(attributes, primitive, name, open, list, close, semicolon);
}

// udp_nonansi_declaration udp_port_declaration { udp_port_declaration } udp_body endprimitive
//   [ : udp_identifier ]
Parsed<UdpDeclaration*> nonansi_udp(ParserInput& in) {
  KOLVA_TRY(header, udp_nonansi_declaration_parser(in));
  // At least one port declaration must follow this header, since its list gives only names;
  // keeping the first apart from the rest lets the node show that.
  KOLVA_TRY(first, udp_port_declaration_parser(in));
  KOLVA_TRY(rest, udp_port_declaration_repeat(in));
  KOLVA_TRY(body, udp_body_parser(in));
  KOLVA_TRY(endprimitive, token(in, TokenKind::Endprimitive));
  // The label is read without the header's name at hand, so a label that differs from that name
  // still parses.
  KOLVA_TRY(label, optional_end_label_as<UdpIdentifier>(in, TokenKind::Colon));
  return UdpDeclaration::make_nonansi(in.arena, header, first, rest, body, endprimitive, label);
}

// udp_ansi_declaration udp_body endprimitive [ : udp_identifier ]
Parsed<UdpDeclaration*> ansi_udp(ParserInput& in) {
  KOLVA_TRY(header, udp_ansi_declaration_parser(in));
  // The ports were declared in the header, so the body comes at once: a separate `input a;` here
  // fails, as a body opens with `initial` or `table`.
  KOLVA_TRY(body, udp_body_parser(in));
  KOLVA_TRY(endprimitive, token(in, TokenKind::Endprimitive));
  KOLVA_TRY(label, optional_end_label_as<UdpIdentifier>(in, TokenKind::Colon));
  return UdpDeclaration::make_ansi(in.arena, header, body, endprimitive, label);
}

// extern udp_nonansi_declaration
Parsed<UdpDeclaration*> extern_nonansi_udp(ParserInput& in) {
  KOLVA_TRY(extern_, token(in, TokenKind::Extern));
  // The header takes its own semicolon, which ends the declaration: `extern primitive p (q, a);`
  // is complete, with no body, `endprimitive` or label.
  KOLVA_TRY(header, udp_nonansi_declaration_parser(in));
  return UdpDeclaration::make_extern_nonansi(in.arena, extern_, header);
}

// extern udp_ansi_declaration
Parsed<UdpDeclaration*> extern_ansi_udp(ParserInput& in) {
  KOLVA_TRY(extern_, token(in, TokenKind::Extern));
  KOLVA_TRY(header, udp_ansi_declaration_parser(in));
  return UdpDeclaration::make_extern_ansi(in.arena, extern_, header);
}

// { attribute_instance } primitive udp_identifier ( .* ) ; { udp_port_declaration } udp_body
//   endprimitive [ : udp_identifier ]
Parsed<UdpDeclaration*> wildcard_udp(ParserInput& in) {
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(primitive, token(in, TokenKind::Primitive));
  KOLVA_TRY(name, identifier_as<UdpIdentifier>(in));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  // `.*` arrives as two tokens, and the node keeps both in place of a port list, which is why the
  // shared header reader does not serve here.
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(star, token(in, TokenKind::Star));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  // Unlike the form with a list of names, this one accepts no port declarations at all, and the
  // list is then empty.
  KOLVA_TRY(ports, udp_port_declaration_repeat(in));
  KOLVA_TRY(body, udp_body_parser(in));
  KOLVA_TRY(endprimitive, token(in, TokenKind::Endprimitive));
  KOLVA_TRY(label, optional_end_label_as<UdpIdentifier>(in, TokenKind::Colon));
  return UdpDeclaration::make_wildcard(in.arena, attributes, primitive, name, open, period, star, close, semicolon,
                                       ports, body, endprimitive, label);
}

}  // namespace

// udp_nonansi_declaration ::= { attribute_instance } primitive udp_identifier ( udp_port_list ) ;
Parsed<UdpNonansiDeclaration*> udp_nonansi_declaration_parser(ParserInput& in) {
  return udp_header<UdpNonansiDeclaration, UdpPortList, udp_port_list_parser>(in);
}

// udp_ansi_declaration ::= { attribute_instance } primitive udp_identifier
//   ( udp_declaration_port_list ) ;
Parsed<UdpAnsiDeclaration*> udp_ansi_declaration_parser(ParserInput& in) {
  return udp_header<UdpAnsiDeclaration, UdpDeclarationPortList, udp_declaration_port_list_parser>(in);
}

// udp_declaration ::= udp_nonansi_declaration udp_port_declaration { udp_port_declaration }
//   udp_body endprimitive [ : udp_identifier ] | udp_ansi_declaration udp_body endprimitive
//   [ : udp_identifier ] | extern udp_nonansi_declaration | extern udp_ansi_declaration
//   | { attribute_instance } primitive udp_identifier ( .* ) ; { udp_port_declaration } udp_body
//   endprimitive [ : udp_identifier ]
Parsed<UdpDeclaration*> udp_declaration_parser(ParserInput& in) {
  // The headers part at the first token inside the parentheses (a name, an output declaration
  // or `.`), so at most one form gets past its header.
  return choice<nonansi_udp, ansi_udp, extern_nonansi_udp, extern_ansi_udp, wildcard_udp>(in);
}

}  // namespace kolva_parser
