/*
 * Reads the declarations of variables, nets, nettypes, genvars and typedefs, and package imports
 * and exports, into arena nodes. Where a rule has several alternatives, each is a function of its
 * own, and a choice tries them in the order listed; each starts at the declaration's first token,
 * which is why the leading keyword is read anew in every one. Where the type of a net or variable
 * may be left out, a follow test decides whether a name is the type or already the first declared
 * name. Optional parts that are absent do not fail, but a missing semicolon fails the whole
 * alternative.
 */
#include "kolva-parser/src/parser/declarations/declaration_types/type_declarations.hpp"

#include "kolva-parser/src/parser/behavioral_statements/timing_control_statements.hpp"
#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_assignments.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/delays.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/net_and_variable_types.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/strengths.hpp"
#include "kolva-parser/src/parser/declarations/declaration_lists.hpp"
#include "kolva-parser/src/parser/declarations/declaration_ranges.hpp"
#include "kolva-parser/src/parser/expressions/primaries.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/declarations/declaration_data_types/net_and_variable_types.hpp"
#include "kolva-syntax/generated/declarations/declaration_lists.hpp"
#include "kolva-syntax/generated/declarations/declaration_types/type_declarations.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// Each entry pairs a token with the function that builds its node, and token_alternatives picks
// the entry by the token it meets. The set kLifetimeKinds is derived from this table too.
constexpr TokenAlternative<Lifetime> kLifetimes[] = {
    {TokenKind::Static, Lifetime::make_static},
    {TokenKind::Automatic, Lifetime::make_automatic},
};

constexpr TokenAlternative<VectoredOrScalared> kVectoredOrScalared[] = {
    {TokenKind::Vectored, VectoredOrScalared::make_vectored},
    {TokenKind::Scalared, VectoredOrScalared::make_scalared},
};

// Tells a type from the first declared name: in `T x = 1;` an assignment follows T, so T is the
// type. In `x = 1;` none follows x, so x is the name and the type is implicit.
Parsed<bool> variable_decl_assignment_follows(ParserInput& in) {
  return parses<VariableDeclAssignment*, first_variable_decl_assignment_parser>(in);
}

// [ delay3 ] net_decl_assignment: what must follow the type of a net.
Parsed<bool> net_decl_assignment_follows(ParserInput& in) {
  // The delay is read only to step over it, since it stands between the type and the first net: in
  // `wire T #3 a;` the test on T has to look past #3 to find a. Its value is dropped here, and the
  // declaration reads the delay again for its node.
  KOLVA_TRY(delay, opt_note<delay3_parser>(in));
  return parses<NetDeclAssignment*, net_decl_assignment_parser>(in);
}

// drive_strength | charge_strength
Parsed<DriveOrChargeStrength*> drive_or_charge_strength(ParserInput& in) {
  // Both open with a parenthesis, so the words inside decide: (strong0, pull1) is a drive
  // strength, while (medium) fails as one and is read again as a charge strength. The choice does
  // not look at the net type before it.
  return choice<lift<DriveOrChargeStrength::make_drive_strength, drive_strength_parser>,
                lift<DriveOrChargeStrength::make_charge_strength, charge_strength_parser>>(in);
}

Parsed<VectoredOrScalared*> vectored_or_scalared(ParserInput& in) {
  return token_alternatives(in, kVectoredOrScalared);
}

// net_type [ drive_strength | charge_strength ] [ vectored | scalared ] data_type_or_implicit
//   [ delay3 ] list_of_net_decl_assignments ;
Parsed<NetDeclaration*> net_type_net_declaration(ParserInput& in) {
  KOLVA_TRY(net_type, net_type_parser(in));
  KOLVA_TRY(strength, opt_note<drive_or_charge_strength>(in));
  KOLVA_TRY(kind, opt_note<vectored_or_scalared>(in));
  // In `wire w;` no assignment follows w, so the type is left implicit and w remains for the list
  // of nets. Without the follow test w could be taken as the type, and the list would find only
  // the semicolon.
  KOLVA_TRY(type, data_type_or_implicit_parser(in, net_decl_assignment_follows));
  KOLVA_TRY(delay, opt_note<delay3_parser>(in));
  KOLVA_TRY(nets, list_of_net_decl_assignments_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return NetDeclaration::make_net_type(in.arena, net_type, strength, kind, type, delay, nets, semicolon);
}

// nettype_identifier [ delay_control ] list_of_net_decl_assignments ;
// Any name is taken as the nettype, so where this form is tried before a data declaration a
// plain type name before the declared names makes a net.
Parsed<NetDeclaration*> nettype_net_declaration(ParserInput& in) {
  KOLVA_TRY(nettype, identifier_as<NettypeIdentifier>(in));
  // A nettype takes a delay_control, with a single delay, where a built-in net type takes a delay3
  // of up to three values.
  KOLVA_TRY(delay, opt_note<delay_control_parser>(in));
  KOLVA_TRY(nets, list_of_net_decl_assignments_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return NetDeclaration::make_nettype(in.arena, nettype, delay, nets, semicolon);
}

// , net_identifier { unpacked_dimension }: at most one further name
Parsed<NetDeclaration::Interconnect_5_t> second_interconnect_net(ParserInput& in) {
  KOLVA_TRY(comma, token(in, TokenKind::Comma));
  KOLVA_TRY(name, identifier_as<NetIdentifier>(in));
  KOLVA_TRY(dimensions, unpacked_dimension_repeat0(in));
  return tuple(in.arena, comma, name, dimensions);
}

// interconnect implicit_data_type [ # delay_value ] net_identifier { unpacked_dimension }
//   [ , net_identifier { unpacked_dimension } ] ;
Parsed<NetDeclaration*> interconnect_net_declaration(ParserInput& in) {
  KOLVA_TRY(interconnect, token(in, TokenKind::Interconnect));
  // An implicit type may be empty, so this succeeds without reading anything in `interconnect a;`.
  KOLVA_TRY(type, implicit_data_type_parser(in));
  KOLVA_TRY(delay, opt_token_item(in, TokenKind::Pound, delay_value_parser));
  KOLVA_TRY(name, identifier_as<NetIdentifier>(in));
  KOLVA_TRY(dimensions, unpacked_dimension_repeat0(in));
  // The further name is optional and not repeated. `interconnect a, b;` is read whole, while
  // `interconnect a, b, c;` fails at the second comma, where the semicolon must stand.
  KOLVA_TRY(second, opt_note<second_interconnect_net>(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return NetDeclaration::make_interconnect(in.arena, interconnect, type, delay, name, dimensions, second, semicolon);
}

// with [ package_scope | class_scope ] tf_identifier
Parsed<NettypeDeclaration::DataType_3_t> resolution_function(ParserInput& in) {
  KOLVA_TRY(with, token(in, TokenKind::With));
  // The scope includes its ::, so `with pkg::resolve` gives the scope pkg:: and the function
  // resolve, and `with resolve` gives the function alone.
  KOLVA_TRY(scope, opt_note<package_or_class_scope_parser>(in));
  KOLVA_TRY(function, identifier_as<TfIdentifier>(in));
  return tuple(in.arena, with, scope, function);
}

// nettype data_type nettype_identifier [ with [ package_scope | class_scope ] tf_identifier ] ;
Parsed<NettypeDeclaration*> data_type_nettype_declaration(ParserInput& in) {
  KOLVA_TRY(nettype, token(in, TokenKind::Nettype));
  KOLVA_TRY(type, data_type_parser(in));
  KOLVA_TRY(name, identifier_as<NettypeIdentifier>(in));
  KOLVA_TRY(with, opt_note<resolution_function>(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return NettypeDeclaration::make_data_type(in.arena, nettype, type, name, with, semicolon);
}

// nettype [ package_scope | class_scope ] nettype_identifier nettype_identifier ;
Parsed<NettypeDeclaration*> alias_nettype_declaration(ParserInput& in) {
  KOLVA_TRY(nettype, token(in, TokenKind::Nettype));
  KOLVA_TRY(scope, opt_note<package_or_class_scope_parser>(in));
  // The existing nettype comes first and the new name second: `nettype pkg::old_t new_t;` makes
  // new_t another name for old_t.
  KOLVA_TRY(existing, identifier_as<NettypeIdentifier>(in));
  KOLVA_TRY(name, identifier_as<NettypeIdentifier>(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return NettypeDeclaration::make_alias(in.arena, nettype, scope, existing, name, semicolon);
}

// [ const ] [ var ] [ lifetime ] data_type_or_implicit list_of_variable_decl_assignments ;
Parsed<DataDeclaration*> variable_data_declaration(ParserInput& in) {
  // Kept for the refusal at the end. By then the whole declaration up to its semicolon has been
  // read, and the failure has to be placed at the first token instead of behind it.
  const Cursor start = in.checkpoint();
  KOLVA_TRY(const_, optional_token(in, TokenKind::Const));
  KOLVA_TRY(var, optional_token(in, TokenKind::Var));
  KOLVA_TRY(lifetime, optional_lifetime(in));
  // Reads the type and the assignments together, because where the type ends depends on whether an
  // assignment follows it.
  KOLVA_TRY(typed, (typed_rest<ListOfVariableDeclAssignments*, list_of_variable_decl_assignments_parser,
                                variable_decl_assignment_follows>(in)));
  const auto [type, assignments] = typed;
  // The test below runs once the text has proved to be a complete declaration. `var x = 1;` passes
  // it, as var may stand before an implicit type. `x = 1;` and `const x = 1;` are both refused,
  // since const does not take the place of var. An absent optional token shows as a null span.
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  // Without var, an implicit type would make every assignment such as `x = 1;` a declaration.
  if (var.span == nullptr && type->alt == DataTypeOrImplicit::Alt::ImplicitDataType) return in.fail_at(start);
  return DataDeclaration::make_variable(in.arena, const_, var, lifetime, type, assignments, semicolon);
}

// typedef data_type_or_incomplete_class_scoped_type type_identifier { variable_dimension } ;
Parsed<TypeDeclaration*> data_type_type_declaration(ParserInput& in) {
  KOLVA_TRY(typedef_, token(in, TokenKind::Typedef));
  KOLVA_TRY(type, data_type_or_incomplete_class_scoped_type_parser(in));
  KOLVA_TRY(name, identifier_as<TypeIdentifier>(in));
  // These are variable dimensions, not just unpacked ones, so a typedef can name a queue or an
  // associative array, as `typedef int q_t [$];` does.
  KOLVA_TRY(dimensions, variable_dimension_repeat0(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return TypeDeclaration::make_data_type(in.arena, typedef_, type, name, dimensions, semicolon);
}

// typedef interface_port_identifier constant_bit_select . type_identifier type_identifier ;
Parsed<TypeDeclaration*> interface_type_declaration(ParserInput& in) {
  KOLVA_TRY(typedef_, token(in, TokenKind::Typedef));
  KOLVA_TRY(port, identifier_as<InterfacePortIdentifier>(in));
  // The select may be empty and still succeeds, so `typedef p.t u;` and `typedef p[0].t u;` are
  // both read here. The period after it is what marks this form.
  KOLVA_TRY(select, constant_bit_select_parser(in));
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(type, identifier_as<TypeIdentifier>(in));
  KOLVA_TRY(name, identifier_as<TypeIdentifier>(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return TypeDeclaration::make_interface_type(in.arena, typedef_, port, select, period, type, name, semicolon);
}

// typedef [ forward_type ] type_identifier ;
Parsed<TypeDeclaration*> forward_type_declaration(ParserInput& in) {
  KOLVA_TRY(typedef_, token(in, TokenKind::Typedef));
  KOLVA_TRY(forward, opt_note<forward_type_parser>(in));
  KOLVA_TRY(name, identifier_as<TypeIdentifier>(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return TypeDeclaration::make_forward(in.arena, typedef_, forward, name, semicolon);
}

// interface class
Parsed<ForwardType*> interface_class_forward_type(ParserInput& in) {
  // Both words are needed: interface alone is no forward type.
  KOLVA_TRY(interface, token(in, TokenKind::Interface));
  KOLVA_TRY(class_, token(in, TokenKind::Class));
  return ForwardType::make_interface_class(in.arena, interface, class_);
}

// package_identifier :: identifier
Parsed<PackageImportItem*> named_import_item(ParserInput& in) {
  KOLVA_TRY(package, identifier_as<PackageIdentifier>(in));
  KOLVA_TRY(colons, token(in, TokenKind::ColonColon));
  KOLVA_TRY(name, identifier_parser(in));
  return PackageImportItem::make_identifier(in.arena, package, colons, name);
}

// package_identifier :: *
Parsed<PackageImportItem*> star_import_item(ParserInput& in) {
  KOLVA_TRY(package, identifier_as<PackageIdentifier>(in));
  KOLVA_TRY(colons, token(in, TokenKind::ColonColon));
  KOLVA_TRY(star, token(in, TokenKind::Star));
  return PackageImportItem::make_star(in.arena, package, colons, star);
}

// Imports and exports share this repetition. Its element type is named after the import node, yet
// the list also goes to PackageExportDeclaration::make_items, so the items of both nodes must keep
// the same shape. Each element holds its comma together with the item behind it.
Parsed<List<PackageImportDeclaration::package_import_items_item>> package_import_item_repeat(ParserInput& in) {
  return fold_repeat0_<comma_item<PackageImportItem*, package_import_item_parser>>(in);
}

// export package_import_item { , package_import_item } ;
Parsed<PackageExportDeclaration*> items_export_declaration(ParserInput& in) {
  KOLVA_TRY(export_, token(in, TokenKind::Export));
  KOLVA_TRY(item, package_import_item_parser(in));
  KOLVA_TRY(items, package_import_item_repeat(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return PackageExportDeclaration::make_items(in.arena, export_, item, items, semicolon);
}

// export *::* ;
Parsed<PackageExportDeclaration*> star_export_declaration(ParserInput& in) {
  KOLVA_TRY(export_, token(in, TokenKind::Export));
  KOLVA_TRY(package_star, token(in, TokenKind::Star));
  KOLVA_TRY(colons, token(in, TokenKind::ColonColon));
  KOLVA_TRY(item_star, token(in, TokenKind::Star));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return PackageExportDeclaration::make_star(in.arena, export_, package_star, colons, item_star, semicolon);
}

}  // namespace

// data_declaration ::= [ const ] [ var ] [ lifetime ] data_type_or_implicit
//   list_of_variable_decl_assignments ; | type_declaration | package_import_declaration
//   | nettype_declaration
Parsed<DataDeclaration*> data_declaration_parser(ParserInput& in) {
  // Variables can safely be tried first: typedef, import and nettype are keywords that begin no
  // data type, so such text fails there and reaches its own alternative. The refusal of implicit
  // types without var also keeps a plain assignment from being accepted here.
  return choice<variable_data_declaration,
                lift<DataDeclaration::make_type_declaration, type_declaration_parser>,
                lift<DataDeclaration::make_package_import_declaration, package_import_declaration_parser>,
                lift<DataDeclaration::make_nettype_declaration, nettype_declaration_parser>>(in);
}

// nettype_declaration ::= nettype data_type nettype_identifier
//     [ with [ package_scope | class_scope ] tf_identifier ] ;
//   | nettype [ package_scope | class_scope ] nettype_identifier nettype_identifier ;
Parsed<NettypeDeclaration*> nettype_declaration_parser(ParserInput& in) {
  // Two plain names, as `nettype a b;`, fit both forms as far as the grammar goes, because a name
  // alone can be a data type. The data type form stands first and is offered them first.
  return choice<data_type_nettype_declaration, alias_nettype_declaration>(in);
}

// net_declaration ::= net_type [ drive_strength | charge_strength ] [ vectored | scalared ]
//     data_type_or_implicit [ delay3 ] list_of_net_decl_assignments ;
//   | nettype_identifier [ delay_control ] list_of_net_decl_assignments ;
//   | interconnect implicit_data_type [ # delay_value ] net_identifier { unpacked_dimension }
//     [ , net_identifier { unpacked_dimension } ] ;
Parsed<NetDeclaration*> net_declaration_parser(ParserInput& in) {
  // The forms open with different tokens, namely a net type keyword, a plain name and the keyword
  // interconnect, so no more than one gets past its first step.
  return choice<net_type_net_declaration, nettype_net_declaration, interconnect_net_declaration>(in);
}

// genvar_declaration ::= genvar list_of_genvar_identifiers ;
Parsed<GenvarDeclaration*> genvar_declaration_parser(ParserInput& in) {
  KOLVA_TRY(genvar, token(in, TokenKind::Genvar));
  KOLVA_TRY(first, identifier_as<GenvarIdentifier>(in));
  KOLVA_TRY(rest, fold_repeat0_<comma_item<GenvarIdentifier*, identifier_as<GenvarIdentifier>>>(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  // The list of genvars has no parser of its own; its node is put together here from the first
  // name and the comma items, once the semicolon has been found.
  return in.arena.make<GenvarDeclaration>(genvar, in.arena.make<ListOfGenvarIdentifiers>(first, rest), semicolon);
}

// lifetime ::= static | automatic
Parsed<Lifetime*> lifetime_parser(ParserInput& in) { return token_alternatives(in, kLifetimes); }

// The token kinds that can begin a lifetime. They are computed from the table lifetime_parser
// uses, so an entry added there reaches both.
constexpr FirstSet kLifetimeKinds = kinds_of(kLifetimes);

// Succeeds without a lifetime, whereas lifetime_parser fails unless static or automatic is next.
Parsed<Lifetime*> noted_lifetime(ParserInput& in) { return opt_note<lifetime_parser>(in); }

// type_declaration ::= typedef data_type_or_incomplete_class_scoped_type type_identifier
//   { variable_dimension } ; | typedef interface_port_identifier constant_bit_select .
//   type_identifier type_identifier ; | typedef [ forward_type ] type_identifier ;
Parsed<TypeDeclaration*> type_declaration_parser(ParserInput& in) {
  // `typedef T;` fails in the first form for want of a second name and in the second for want of a
  // period, and so ends up as a forward declaration. `typedef struct s;` gets there too, as a
  // struct type needs its body. `typedef T u;` is settled by the first form.
  return choice<data_type_type_declaration, interface_type_declaration, forward_type_declaration>(in);
}

// forward_type ::= enum | struct | union | class | interface class
Parsed<ForwardType*> forward_type_parser(ParserInput& in) {
  // The first four are single keywords, each wrapped directly into its node. The last takes two
  // tokens and therefore needs a function of its own.
  return choice<lift<ForwardType::make_enum, token_of<TokenKind::Enum>>,
                lift<ForwardType::make_struct, token_of<TokenKind::Struct>>,
                lift<ForwardType::make_union, token_of<TokenKind::Union>>,
                lift<ForwardType::make_class, token_of<TokenKind::Class>>,
                interface_class_forward_type>(in);
}

// package_import_declaration ::= import package_import_item { , package_import_item } ;
Parsed<PackageImportDeclaration*> package_import_declaration_parser(ParserInput& in) {
  KOLVA_TRY(import, token(in, TokenKind::Import));
  KOLVA_TRY(item, package_import_item_parser(in));
  KOLVA_TRY(items, package_import_item_repeat(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return in.arena.make<PackageImportDeclaration>(import, item, items, semicolon);
}

// package_import_item ::= package_identifier :: identifier | package_identifier :: *
Parsed<PackageImportItem*> package_import_item_parser(ParserInput& in) {
  // Both alternatives read the package name and the ::, and the token after them decides: `pkg::a`
  // matches the first, while `pkg::*` fails there and is read again from pkg.
  return choice<named_import_item, star_import_item>(in);
}

// package_export_declaration ::= export *::* ; | export package_import_item
//   { , package_import_item } ;
Parsed<PackageExportDeclaration*> package_export_declaration_parser(ParserInput& in) {
  // The two cannot both match: after export, the first needs a package name and the second a star.
  // In `export *::*;` the item form therefore fails at the first star.
  return choice<items_export_declaration, star_export_declaration>(in);
}

}  // namespace kolva_parser
