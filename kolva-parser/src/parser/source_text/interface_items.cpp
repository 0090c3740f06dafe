/*
 * Turns the body of an interface into syntax nodes by trying ordered alternatives at each item.
 * The repetitions collect items; an item goes first to the port form, then to the non-port form,
 * whose last alternative reads attributes followed by a common module item or an extern subroutine
 * declaration. All these steps share one ParserInput, which supplies the tokens and the arena that
 * holds the nodes. Order matters because the first alternative to match wins.
 */
#include "kolva-parser/src/parser/source_text/interface_items.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/interface_declarations.hpp"
#include "kolva-parser/src/parser/declarations/task_declarations.hpp"
#include "kolva-parser/src/parser/instantiations/generated_instantiation.hpp"
#include "kolva-parser/src/parser/source_text/class_items.hpp"
#include "kolva-parser/src/parser/general/attributes.hpp"
#include "kolva-parser/src/parser/source_text/module_items.hpp"
#include "kolva-parser/src/parser/source_text/module_parameters_and_ports.hpp"
#include "kolva-parser/src/parser/source_text/system_verilog_source_text.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/source_text/interface_items.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// port_declaration ;
Parsed<InterfaceItem*> port_declaration_interface_item(ParserInput& in) {
  // The semicolon belongs to the item, not to port_declaration_parser, so a port declaration
  // without one fails this whole alternative.
  KOLVA_TRY(declaration, port_declaration_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return InterfaceItem::make_port_declaration(in.arena, declaration, semicolon);
}

// { attribute_instance } module_common_item
Parsed<InterfaceOrGenerateItem*> common_interface_or_generate_item(ParserInput& in) {
  // For `(* keep *) extern task t();` the attributes are read here, and once
  // module_common_item_parser refuses `extern task`, the extern alternative reads them again from
  // the start.
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(item, module_common_item_parser(in));
  return InterfaceOrGenerateItem::make_module_common_item(in.arena, attributes, item);
}

// { attribute_instance } extern_tf_declaration
Parsed<InterfaceOrGenerateItem*> extern_interface_or_generate_item(ParserInput& in) {
  // This alternative starts at the same token as the common one and receives nothing from it;
  // without this read, an attributed extern declaration would stop at its first attribute.
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(item, extern_tf_declaration_parser(in));
  return InterfaceOrGenerateItem::make_extern_tf_declaration(in.arena, attributes, item);
}

// extern forkjoin task_prototype ;
Parsed<ExternTfDeclaration*> forkjoin_extern_tf_declaration(ParserInput& in) {
  KOLVA_TRY(extern_, token(in, TokenKind::Extern));
  KOLVA_TRY(forkjoin, token(in, TokenKind::Forkjoin));
  // Only a task prototype may follow `forkjoin`, so `extern forkjoin function` is refused;
  // functions go through the method form.
  KOLVA_TRY(prototype, task_prototype_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return ExternTfDeclaration::make_forkjoin(in.arena, extern_, forkjoin, prototype, semicolon);
}

// extern method_prototype ;
Parsed<ExternTfDeclaration*> method_extern_tf_declaration(ParserInput& in) {
  KOLVA_TRY(extern_, token(in, TokenKind::Extern));
  KOLVA_TRY(prototype, method_prototype_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return ExternTfDeclaration::make_method(in.arena, extern_, prototype, semicolon);
}

}  // namespace

// { interface_item }
Parsed<List<InterfaceItem*>> interface_item_repeat(ParserInput& in) {
  // Zero items are accepted, so an empty interface body gives an empty list and not a failure.
  return unit_item_repeat0_<interface_item_parser>(in);
}

// { non_port_interface_item }
Parsed<List<NonPortInterfaceItem*>> non_port_interface_item_repeat(ParserInput& in) {
  // Built on the parser that has no `port_declaration ;` alternative, for bodies where that item
  // is not allowed.
  return unit_item_repeat0_<non_port_interface_item_parser>(in);
}

// interface_item ::= port_declaration ; | non_port_interface_item
Parsed<InterfaceItem*> interface_item_parser(ParserInput& in) {
  // Whatever the port form accepts never reaches the non-port parser; lift wraps that parser's
  // node in an InterfaceItem.
  return choice<port_declaration_interface_item,
                lift<InterfaceItem::make_non_port_interface_item, non_port_interface_item_parser>>(in);
}

// non_port_interface_item ::= generate_region | interface_or_generate_item | program_declaration
//   | modport_declaration | interface_declaration | timeunits_declaration
Parsed<NonPortInterfaceItem*> non_port_interface_item_parser(ParserInput& in) {
  // The keyword-led items before the interface-or-generate item, which takes any leading name;
  // generate regions just before it.
  return choice<lift<NonPortInterfaceItem::make_program_declaration, program_declaration_parser>,
                lift<NonPortInterfaceItem::make_modport_declaration, modport_declaration_parser>,
                lift<NonPortInterfaceItem::make_interface_declaration, interface_declaration_parser>,
                lift<NonPortInterfaceItem::make_timeunits_declaration, timeunits_declaration_parser>,
                lift<NonPortInterfaceItem::make_generate_region, generate_region_parser>,
                lift<NonPortInterfaceItem::make_interface_or_generate_item, interface_or_generate_item_parser>>(in);
}

// interface_or_generate_item ::= { attribute_instance } module_common_item
//   | { attribute_instance } extern_tf_declaration
Parsed<InterfaceOrGenerateItem*> interface_or_generate_item_parser(ParserInput& in) {
  // Each alternative reads the attribute instances itself.
  return choice<common_interface_or_generate_item, extern_interface_or_generate_item>(in);
}

// extern_tf_declaration ::= extern method_prototype ; | extern forkjoin task_prototype ;
Parsed<ExternTfDeclaration*> extern_tf_declaration_parser(ParserInput& in) {
  // Both forms begin with `extern`, so the second token decides: `extern task t();` fails the
  // first form at `forkjoin`, and the method form then reads `extern` again.
  return choice<forkjoin_extern_tf_declaration, method_extern_tf_declaration>(in);
}

}  // namespace kolva_parser
