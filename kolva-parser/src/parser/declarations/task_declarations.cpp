/*
 * Parses task declarations and prototypes, together with the port lists, port declarations,
 * override specifiers and scope prefixes that make up their headers and bodies. A declaration
 * reads its keyword, specifiers and lifetime, then hands over to one of two body forms: ports
 * declared among the items of the body, or ports listed in parentheses. Most pieces are optional,
 * so much of the work lies in deciding whether a name is a scope, a type or the thing being
 * declared. This is done by trying a form, checking the token after it and going back if it does
 * not fit. The port list depends on each item stopping in front of its comma or closing
 * parenthesis.
 */
#include "kolva-parser/src/parser/declarations/task_declarations.hpp"

#include "kolva-parser/src/parser/behavioral_statements/parallel_and_sequential_blocks.hpp"
#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/block_item_declarations.hpp"
#include "kolva-parser/src/parser/declarations/declaration_assignments.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/net_and_variable_types.hpp"
#include "kolva-parser/src/parser/declarations/declaration_ranges.hpp"
#include "kolva-parser/src/parser/declarations/declaration_types/type_declarations.hpp"
#include "kolva-parser/src/parser/declarations/function_declarations.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/general/attributes.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/source_text/module_parameters_and_ports.hpp"
#include "kolva-parser/src/parser/source_text/system_verilog_source_text.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/declarations/declaration_lists.hpp"
#include "kolva-syntax/generated/declarations/task_declarations.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

using PortName = Tuple3<PortIdentifier*, List<VariableDimension*>, Tuple2<Metadata, Expression*>*>;

// Fixes the separator to a period, which gives the scope parser the single-argument shape that
// `opt_note` takes.
Parsed<InterfaceIdentifierOrClassScope*> subroutine_scope(ParserInput& in) {
  return interface_identifier_or_class_scope_parser(in, TokenKind::Period);
}

// [ interface_identifier . | class_scope ] task_identifier ; { tf_item_declaration }
//   { statement_or_null } endtask [ : task_identifier ]
Parsed<TaskBodyDeclaration*> nonansi_task_body(ParserInput& in) {
  // In `task t;` the name `t` is first tried as a scope, fails for want of a period or ::, and is
  // then read again as the task name. Qualified names such as `C::t` keep `C::` as the scope.
  KOLVA_TRY(scope, opt_note<subroutine_scope>(in));
  KOLVA_TRY(name, identifier_as<TaskIdentifier>(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  // Declarations must all come before statements: the item repeat ends at the first thing that is
  // not a declaration, and a port declaration after that point is not tried again.
  KOLVA_TRY(items, tf_item_declaration_repeat(in));
  KOLVA_TRY(statements, statement_or_null_repeat(in));
  KOLVA_TRY(endtask, token(in, TokenKind::Endtask));
  // The end label is optional and is only stored. It is not compared with the task name here, so
  // `task a; endtask : b` still yields a node.
  KOLVA_TRY(label, optional_end_label_as<TaskIdentifier>(in, TokenKind::Colon));
  return TaskBodyDeclaration::make_nonansi(
      in.arena, tuple(in.arena, scope, name, semicolon, items, statements, endtask, label));
}

// [ interface_identifier . | class_scope ] task_identifier ( [ tf_port_list ] ) ;
//   { block_item_declaration } { statement_or_null } endtask [ : task_identifier ]
Parsed<TaskBodyDeclaration*> ansi_task_body(ParserInput& in) {
  KOLVA_TRY(scope, opt_note<subroutine_scope>(in));
  KOLVA_TRY(name, identifier_as<TaskIdentifier>(in));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  // An empty `()` does not give a null port list: the list parser accepts an empty place as an
  // item, so the result is a list with one empty item.
  KOLVA_TRY(ports, opt_note<tf_port_list_parser>(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  // Only block items are read here, unlike in the other form, since the ports already stand in the
  // header. A line such as `input a;` is therefore not taken as a port declaration in this body.
  KOLVA_TRY(items, block_item_declaration_repeat(in));
  KOLVA_TRY(statements, statement_or_null_repeat(in));
  KOLVA_TRY(endtask, token(in, TokenKind::Endtask));
  KOLVA_TRY(label, optional_end_label_as<TaskIdentifier>(in, TokenKind::Colon));
  return TaskBodyDeclaration::make_ansi(
      in.arena, tuple(in.arena, scope, name, open, ports, close, semicolon, items, statements, endtask, label));
}

// port_identifier { variable_dimension } [ = expression ], absent when no name stands here
Parsed<PortName*> port_name_group(ParserInput& in) {
  // There are three outcomes: a cut is passed on as a failure, an ordinary mismatch is noted and
  // becomes a successful null, and a name leads on to its dimensions and default. Callers must
  // treat null as "no name", not as an error. Once a name has been read, `a[3] = 5` gives one
  // dimension and the default `= 5`.
  const Parsed<PortIdentifier*> name = identifier_as<PortIdentifier>(in);
  if (!name) {
    if (name.is_cut()) return name.failure();
    in.note_failure();
    return nullptr;
  }
  KOLVA_TRY(dimensions, variable_dimension_repeat0(in));
  KOLVA_TRY(default_value, opt_token_expression(in, TokenKind::Eq));
  return tuple(in.arena, *name, dimensions, default_value);
}

// What must follow the type of a port item: its name group, then , or ).
Parsed<bool> port_item_follows(ParserInput& in) {
  // The values read are dropped, as only success matters. Since the name group may be null, `int)`
  // passes as a type with no port name just as `int a)` does, while `int a b` is refused because
  // `b` is neither a comma nor a closing parenthesis.
  KOLVA_TRY(name, port_name_group(in));
  KOLVA_TRY(end, token_either(in, TokenKind::Comma, TokenKind::EParen));
  return true;
}

// The port item's name group where , or ) follows it, which is left in place: the rest of the
// item after its type, read as port_item_follows reads it.
Parsed<PortName*> port_name_group_before_end(ParserInput& in) {
  // This must accept exactly what `port_item_follows` accepts; if the two drift apart, a type
  // could be chosen whose remainder cannot be read.
  KOLVA_TRY(name, port_name_group(in));
  // The position is saved before the comma or parenthesis is tested, so that the token stays for
  // the port list, which needs the comma to start its next item and leaves the parenthesis to its
  // caller.
  const Cursor end = in.checkpoint();
  KOLVA_TRY(follows, token_either(in, TokenKind::Comma, TokenKind::EParen));
  in.reset(end);
  return name;
}

// [ const ] ref [ static ], given way to the plain direction when neither keyword is there
Parsed<TfPortDirection*> reference_direction(ParserInput& in) {
  // An absent optional token has a null span. For a plain `ref` both spans are null, so the parser
  // fails on purpose after reading `ref`, and the direction is read again as an ordinary port
  // direction. `const ref` and `ref static` each have one span set and stay here; `const` without
  // `ref` fails at the second step.
  KOLVA_TRY(const_, optional_token(in, TokenKind::Const));
  KOLVA_TRY(ref, token(in, TokenKind::Ref));
  KOLVA_TRY(static_, optional_token(in, TokenKind::Static));
  if (const_.span == nullptr && static_.span == nullptr) return in.fail();
  return TfPortDirection::make_ref(in.arena, tuple(in.arena, const_, ref, static_));
}

// port_identifier { variable_dimension } [ = expression ] after a comma
using TfVariable = Tuple4<Metadata, PortIdentifier*, List<VariableDimension*>, Tuple2<Metadata, Expression*>*>;
// The comma and the name belong together: a comma with no name after it does not count as another
// variable, so in `input a, ;` the list ends after `a` and the declaration fails where it wants
// its semicolon.
Parsed<TfVariable> further_tf_variable(ParserInput& in) {
  KOLVA_TRY(comma, token(in, TokenKind::Comma));
  KOLVA_TRY(name, identifier_as<PortIdentifier>(in));
  KOLVA_TRY(dimensions, variable_dimension_repeat0(in));
  KOLVA_TRY(default_value, opt_token_expression(in, TokenKind::Eq));
  return TfVariable{comma, name, dimensions, default_value};
}

// The first name is required here, whereas a port in a parenthesised list may go without one.
Parsed<ListOfTfVariableIdentifiers*> list_of_tf_variable_identifiers(ParserInput& in) {
  KOLVA_TRY(name, identifier_as<PortIdentifier>(in));
  KOLVA_TRY(dimensions, variable_dimension_repeat0(in));
  KOLVA_TRY(default_value, opt_token_expression(in, TokenKind::Eq));
  KOLVA_TRY(rest, fold_repeat0_<further_tf_variable>(in));
  return in.arena.make<ListOfTfVariableIdentifiers>(name, dimensions, default_value, rest);
}

// A port declaration always names something, so an identifier is demanded after the type. In
// `input a;` the type is therefore an empty implicit one and `a` remains as the name.
Parsed<DataTypeOrImplicit*> type_before_identifier(ParserInput& in) {
  return data_type_or_implicit_parser(in, identifier_follows);
}

// : initial | : extends, each read from the same place
Parsed<InitialOrExtendsSpecifier*> initial_specifier(ParserInput& in) {
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  KOLVA_TRY(initial, token(in, TokenKind::Initial));
  return InitialOrExtendsSpecifier::make_initial(in.arena, tuple(in.arena, colon, initial));
}

Parsed<InitialOrExtendsSpecifier*> extends_specifier(ParserInput& in) {
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  KOLVA_TRY(extends, token(in, TokenKind::Extends));
  return InitialOrExtendsSpecifier::make_extends(in.arena, tuple(in.arena, colon, extends));
}

// interface_identifier separator
Parsed<InterfaceIdentifierOrClassScope*> interface_scope(ParserInput& in, TokenKind separator) {
  // The separator is what makes the name a scope. In `bus.t` it is the period, so `t` is left for
  // the task name; without it this form fails and the name is free to be read as something else.
  KOLVA_TRY(name, identifier_as<InterfaceIdentifier>(in));
  KOLVA_TRY(period, token(in, separator));
  return InterfaceIdentifierOrClassScope::make_interface_identifier(in.arena, tuple(in.arena, name, period));
}

}  // namespace

// task_declaration ::= task [ dynamic_override_specifiers ] [ lifetime ] task_body_declaration
Parsed<TaskDeclaration*> task_declaration_parser(ParserInput& in) {
  KOLVA_TRY(task, token(in, TokenKind::Task));
  // The order is fixed: specifiers, then lifetime, then body. `task : extends automatic t;` gives
  // an extends specifier, an automatic lifetime and a body that starts at `t`. Missing specifiers
  // are stored as null.
  KOLVA_TRY(specifiers, opt_dynamic_override_specifiers_parser(in));
  KOLVA_TRY(lifetime, optional_lifetime(in));
  KOLVA_TRY(body, task_body_declaration_parser(in));
  return in.arena.make<TaskDeclaration>(task, specifiers, lifetime, body);
}

// task_body_declaration ::= [ interface_identifier . | class_scope ] task_identifier ;
//     { tf_item_declaration } { statement_or_null } endtask [ : task_identifier ]
//   | [ interface_identifier . | class_scope ] task_identifier ( [ tf_port_list ] ) ;
//     { block_item_declaration } { statement_or_null } endtask [ : task_identifier ]
Parsed<TaskBodyDeclaration*> task_body_declaration_parser(ParserInput& in) {
  // The token after the name decides: ; goes on in the first form, ( in the second.
  return choice<nonansi_task_body, ansi_task_body>(in);
}

// task_prototype ::= task [ dynamic_override_specifiers ] task_identifier [ ( [ tf_port_list ] ) ]
Parsed<TaskPrototype*> task_prototype_parser(ParserInput& in) {
  // A prototype takes neither a lifetime nor a scope before the name, and it ends after the
  // optional port list. A following semicolon is left to the caller.
  KOLVA_TRY(task, token(in, TokenKind::Task));
  KOLVA_TRY(specifiers, opt_dynamic_override_specifiers_parser(in));
  KOLVA_TRY(name, identifier_as<TaskIdentifier>(in));
  KOLVA_TRY(ports, optional_paren_tf_port_list(in, TokenKind::Paren, TokenKind::EParen));
  return in.arena.make<TaskPrototype>(task, specifiers, name, ports);
}

// tf_port_list ::= tf_port_item { , tf_port_item }
Parsed<TfPortList*> tf_port_list_parser(ParserInput& in) {
  // An item can succeed without consuming anything, so it is the comma demanded before each
  // further item that moves the repeat forward. In `int a, int b` the first item is `int a` and
  // the rest holds `, int b`.
  KOLVA_TRY(first, tf_port_item_parser(in));
  KOLVA_TRY(rest, fold_repeat0_<comma_item<TfPortItem*, tf_port_item_parser>>(in));
  return in.arena.make<TfPortList>(first, rest);
}

// tf_port_item ::= { attribute_instance } [ tf_port_direction ] [ var ] data_type_or_implicit
//   [ port_identifier { variable_dimension } [ = expression ] ]
Parsed<TfPortItem*> tf_port_item_parser(ParserInput& in) {
  // Each part may be missing, and what is missing is stored as missing: a port without a direction
  // gets a null one, and nothing is carried over from the port before it. Code that reads the tree
  // has to apply any such inheritance itself.
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(direction, opt_note<tf_port_direction_parser>(in));
  KOLVA_TRY(var, optional_token(in, TokenKind::Var));
  // A lone name passes as a class type with no port name after it.
  KOLVA_TRY(typed, (typed_rest<PortName*, port_name_group_before_end, port_item_follows>(in)));
  return in.arena.make<TfPortItem>(attributes, direction, var, typed.type, typed.rest);
}

// tf_port_direction ::= port_direction | [ const ] ref [ static ]
Parsed<TfPortDirection*> tf_port_direction_parser(ParserInput& in) {
  // The reference form first, but a bare ref is a plain port direction.
  return choice<reference_direction, lift<TfPortDirection::make_port_direction, port_direction_parser>>(in);
}

// tf_port_declaration ::= { attribute_instance } tf_port_direction [ var ] data_type_or_implicit
//   list_of_tf_variable_identifiers ;
Parsed<TfPortDeclaration*> tf_port_declaration_parser(ParserInput& in) {
  // The direction is required here, unlike in a port list item, and it is what marks the line as a
  // port declaration. One direction and one type serve all names: `input int a, b = 1;` makes a
  // single node with two variables, the second with a default.
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(direction, tf_port_direction_parser(in));
  KOLVA_TRY(var, optional_token(in, TokenKind::Var));
  KOLVA_TRY(type, type_before_identifier(in));
  KOLVA_TRY(names, list_of_tf_variable_identifiers(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return in.arena.make<TfPortDeclaration>(attributes, direction, var, type, names, semicolon);
}

// tf_item_declaration ::= block_item_declaration | tf_port_declaration
Parsed<TfItemDeclaration*> tf_item_declaration_parser(ParserInput& in) {
  // Both forms may begin with attributes, so when the block item fails the second form starts over
  // from the first attribute, not from the token where the first one stopped.
  return choice<lift<TfItemDeclaration::make_block_item_declaration, block_item_declaration_parser>,
                lift<TfItemDeclaration::make_tf_port_declaration, tf_port_declaration_parser>>(in);
}

// { tf_item_declaration }
Parsed<List<TfItemDeclaration*>> tf_item_declaration_repeat(ParserInput& in) {
  return fold_repeat0_<tf_item_declaration_parser>(in);
}

// dynamic_override_specifiers ::= [ initial_or_extends_specifier ] [ final_specifier ]
Parsed<DynamicOverrideSpecifiers*> opt_dynamic_override_specifiers_parser(ParserInput& in) {
  // Both specifiers begin with a colon, so for `: final` the first attempt reads the colon, fails
  // on `final` and must give the colon back to the second. The order is also fixed: in `: final :
  // extends` only `: final` is taken.
  KOLVA_TRY(initial_or_extends, opt_note<initial_or_extends_specifier_parser>(in));
  KOLVA_TRY(final_, opt_note<final_specifier_parser>(in));
  // With neither present the result is a successful null instead of an empty node, so callers can
  // test for specifiers with one pointer check.
  if (initial_or_extends == nullptr && final_ == nullptr) return nullptr;
  return in.arena.make<DynamicOverrideSpecifiers>(initial_or_extends, final_);
}

// initial_or_extends_specifier ::= : initial | : extends
Parsed<InitialOrExtendsSpecifier*> initial_or_extends_specifier_parser(ParserInput& in) {
  // The word after the colon decides. For `: extends` the first form fails at `extends`, and the
  // second begins again at the colon.
  return choice<initial_specifier, extends_specifier>(in);
}

// final_specifier ::= : final
Parsed<FinalSpecifier*> final_specifier_parser(ParserInput& in) {
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  KOLVA_TRY(final_, token(in, TokenKind::Final));
  return in.arena.make<FinalSpecifier>(colon, final_);
}

// interface_identifier_or_class_scope ::= interface_identifier . | class_scope
Parsed<InterfaceIdentifierOrClassScope*> interface_identifier_or_class_scope_parser(ParserInput& in,
                                                                                    TokenKind separator) {
  // The interface form is tried first and the class scope only if that does not settle the matter.
  // In `C::t` the first try reads `C`, finds :: instead of the separator, and the class scope then
  // reads `C::` from the start. `separator` affects only the interface form; a class scope ends
  // with :: whatever is passed.
  Alternatives forms(in);
  const Parsed<InterfaceIdentifierOrClassScope*> interface = interface_scope(in, separator);
  if (forms.end(interface)) return interface;
  return forms.last(lift<InterfaceIdentifierOrClassScope::make_class_scope, class_scope_parser>(in));
}

}  // namespace kolva_parser
