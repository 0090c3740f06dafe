/*
 * Reads modports by recursive descent: a declaration reads items, an item reads port groups, and a
 * group takes its attributes and then one of three forms, which are ports with a direction,
 * imported or exported subroutines, or a clocking block. Each parser takes tokens from the one
 * ParserInput in order, stops at the first required piece that fails, and otherwise builds its
 * node in the input's arena. Comma lists nest two deep inside an item's parentheses, so an inner
 * repeat has to leave a comma it cannot use to the list around it.
 */
#include "kolva-parser/src/parser/declarations/interface_declarations.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/general/attributes.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/source_text/class_items.hpp"
#include "kolva-parser/src/parser/source_text/module_parameters_and_ports.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/declarations/interface_declarations.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// Each row pairs a keyword with the factory for its node; import_export accepts the kinds listed
// here and no others.
constexpr TokenAlternative<ImportExport> kImportExport[] = {
    {TokenKind::Import, ImportExport::make_import},
    {TokenKind::Export, ImportExport::make_export},
};

Parsed<ImportExport*> import_export(ParserInput& in) { return token_alternatives(in, kImportExport); }

// . port_identifier ( [ expression ] )
Parsed<ModportSimplePort*> named_simple_port(ParserInput& in) {
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(name, identifier_as<PortIdentifier>(in));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  // The expression may be absent, so `.p()` parses, but both parentheses are required.
  KOLVA_TRY(expression, opt_note<whole_expression>(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return ModportSimplePort::make_named(in.arena, tuple(in.arena, period, name, open, expression, close));
}

// The attributes arrive already read by modport_ports_declaration_parser; this only reads the
// declaration and stores the two as a pair. tf_ports and clocking_ports have the same signature
// because choice_with hands one argument list to whichever form it tries.
Parsed<ModportPortsDeclaration*> simple_ports(ParserInput& in, List<AttributeInstance*> attributes) {
  KOLVA_TRY(declaration, modport_simple_ports_declaration_parser(in));
  return ModportPortsDeclaration::make_modport_simple_ports_declaration(in.arena,
                                                                        tuple(in.arena, attributes, declaration));
}

Parsed<ModportPortsDeclaration*> tf_ports(ParserInput& in, List<AttributeInstance*> attributes) {
  KOLVA_TRY(declaration, modport_tf_ports_declaration_parser(in));
  return ModportPortsDeclaration::make_modport_tf_ports_declaration(in.arena,
                                                                    tuple(in.arena, attributes, declaration));
}

Parsed<ModportPortsDeclaration*> clocking_ports(ParserInput& in, List<AttributeInstance*> attributes) {
  KOLVA_TRY(declaration, modport_clocking_declaration_parser(in));
  return ModportPortsDeclaration::make_modport_clocking_declaration(in.arena,
                                                                    tuple(in.arena, attributes, declaration));
}

}  // namespace

// modport_declaration ::= modport modport_item { , modport_item } ;
Parsed<ModportDeclaration*> modport_declaration_parser(ParserInput& in) {
  KOLVA_TRY(modport, token(in, TokenKind::Modport));
  KOLVA_TRY(first, modport_item_parser(in));
  // The first item is kept apart from the later ones, which are read together with their commas:
  // `modport a(input x), b(output x);` gives a as first and one entry, b, in rest.
  KOLVA_TRY(rest, fold_repeat0_<comma_item<ModportItem*, modport_item_parser>>(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return in.arena.make<ModportDeclaration>(modport, first, rest, semicolon);
}

// modport_item ::= modport_identifier ( modport_ports_declaration { , modport_ports_declaration } )
Parsed<ModportItem*> modport_item_parser(ParserInput& in) {
  KOLVA_TRY(name, identifier_as<ModportIdentifier>(in));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(first, modport_ports_declaration_parser(in));
  // In `(input a, b, output c)` the inner port list takes `, b`, then fails on `output` after the
  // next comma and leaves that comma here. The item thus holds two groups, first and one entry in
  // rest, not three.
  KOLVA_TRY(rest, fold_repeat0_<comma_item<ModportPortsDeclaration*, modport_ports_declaration_parser>>(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return in.arena.make<ModportItem>(name, open, first, rest, close);
}

// modport_ports_declaration ::= { attribute_instance } modport_simple_ports_declaration
//   | { attribute_instance } modport_tf_ports_declaration
//   | { attribute_instance } modport_clocking_declaration
Parsed<ModportPortsDeclaration*> modport_ports_declaration_parser(ParserInput& in) {
  // The attribute instances are read once and belong to whichever declaration follows them.
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  // The forms begin with different tokens (a port direction, import or export, clocking), so at
  // most one gets past its first token. If none does, the group fails even when attributes were
  // read.
  return choice_with<simple_ports, tf_ports, clocking_ports>(in, attributes);
}

// modport_simple_ports_declaration ::= port_direction modport_simple_port { , modport_simple_port }
Parsed<ModportSimplePortsDeclaration*> modport_simple_ports_declaration_parser(ParserInput& in) {
  KOLVA_TRY(direction, port_direction_parser(in));
  KOLVA_TRY(first, modport_simple_port_parser(in));
  KOLVA_TRY(rest, fold_repeat0_<comma_item<ModportSimplePort*, modport_simple_port_parser>>(in));
  return in.arena.make<ModportSimplePortsDeclaration>(direction, first, rest);
}

// modport_tf_ports_declaration ::= import_export modport_tf_port { , modport_tf_port }
Parsed<ModportTfPortsDeclaration*> modport_tf_ports_declaration_parser(ParserInput& in) {
  KOLVA_TRY(direction, import_export(in));
  // The keyword is read once and covers the whole list: `import f, g` is one declaration with two
  // ports.
  KOLVA_TRY(first, modport_tf_port_parser(in));
  KOLVA_TRY(rest, fold_repeat0_<comma_item<ModportTfPort*, modport_tf_port_parser>>(in));
  return in.arena.make<ModportTfPortsDeclaration>(direction, first, rest);
}

// modport_clocking_declaration ::= clocking clocking_identifier
Parsed<ModportClockingDeclaration*> modport_clocking_declaration_parser(ParserInput& in) {
  KOLVA_TRY(clocking, token(in, TokenKind::Clocking));
  // One name and no list: in `clocking cb, input a` the comma is left for the repeat in
  // modport_item_parser.
  KOLVA_TRY(name, identifier_as<ClockingIdentifier>(in));
  return in.arena.make<ModportClockingDeclaration>(clocking, name);
}

// modport_simple_port ::= port_identifier | . port_identifier ( [ expression ] )
Parsed<ModportSimplePort*> modport_simple_port_parser(ParserInput& in) {
  // The two forms cannot both match, since one starts with an identifier and the other with a
  // period.
  return choice<lift<ModportSimplePort::make_port_identifier, identifier_as<PortIdentifier>>, named_simple_port>(in);
}

// modport_tf_port ::= method_prototype | tf_identifier
Parsed<ModportTfPort*> modport_tf_port_parser(ParserInput& in) {
  // A prototype starts with `task` or `function`, so a bare name fails the first form and is read
  // by the second. The choice is made anew for each port, so `import task t(), g` may mix both.
  return choice<lift<ModportTfPort::make_method_prototype, method_prototype_parser>,
                lift<ModportTfPort::make_tf_identifier, identifier_as<TfIdentifier>>>(in);
}

}  // namespace kolva_parser
