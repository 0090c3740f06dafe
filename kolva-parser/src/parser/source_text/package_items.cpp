/*
 * Parses the items of a package body, and the anonymous program that may stand among them, into
 * arena-allocated nodes. A package item is tried first as one of the declarations shared with
 * generate blocks, then as an anonymous program, a package export or a time units declaration. The
 * anonymous program has a shorter list of items, read until one fails, and then needs endprogram.
 * In both lists a lone ; is an item, and the order of the alternatives decides where two of them
 * fit.
 */
#include "kolva-parser/src/parser/source_text/package_items.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/assertion_declarations.hpp"
#include "kolva-parser/src/parser/declarations/covergroup_declarations.hpp"
#include "kolva-parser/src/parser/declarations/declaration_types/module_parameter_declarations.hpp"
#include "kolva-parser/src/parser/declarations/declaration_types/type_declarations.hpp"
#include "kolva-parser/src/parser/declarations/function_declarations.hpp"
#include "kolva-parser/src/parser/declarations/task_declarations.hpp"
#include "kolva-parser/src/parser/source_text/class_items.hpp"
#include "kolva-parser/src/parser/source_text/constraints.hpp"
#include "kolva-parser/src/parser/source_text/system_verilog_source_text.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/source_text/package_items.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// local_parameter_declaration ;
Parsed<PackageOrGenerateItemDeclaration*> local_parameter_item_declaration(ParserInput& in) {
  // The same function reads the localparam entries of a parameter port list, which have no ; of
  // their own, so the ; is read here. Without it the item fails.
  KOLVA_TRY(declaration, localparam_keyword_declaration(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return PackageOrGenerateItemDeclaration::make_local_parameter_declaration(in.arena, declaration, semicolon);
}

// parameter_declaration ;
Parsed<PackageOrGenerateItemDeclaration*> parameter_item_declaration(ParserInput& in) {
  // The greedy list is enough here, as no entry with a new type can follow a comma: parameter A =
  // 1, B = 2; is one declaration with two assignments.
  KOLVA_TRY(declaration, parameter_keyword_declaration(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return PackageOrGenerateItemDeclaration::make_parameter_declaration(in.arena, declaration, semicolon);
}

}  // namespace

// package_item ::= package_or_generate_item_declaration | anonymous_program
//   | package_export_declaration | timeunits_declaration
Parsed<PackageItem*> package_item_parser(ParserInput& in) {
  // By the standard, export starts both a DPI export and a package export. The DPI form belongs to
  // the first alternative and needs a string after the keyword, so export p::*; falls through to
  // the package export.
  return choice<lift<PackageItem::make_package_or_generate_item_declaration, package_or_generate_item_declaration_parser>,
                lift<PackageItem::make_anonymous_program, anonymous_program_parser>,
                lift<PackageItem::make_package_export_declaration, package_export_declaration_parser>,
                lift<PackageItem::make_timeunits_declaration, timeunits_declaration_parser>>(in);
}

// package_or_generate_item_declaration ::= net_declaration | data_declaration | ...
//   | checker_declaration | ... | local_parameter_declaration ; | parameter_declaration ;
//   | covergroup_declaration | assertion_item_declaration | ;
Parsed<PackageOrGenerateItemDeclaration*> package_or_generate_item_declaration_parser(ParserInput& in) {
  // By the standard, my_t x; can be a net declaration with a user-defined net type or a data
  // declaration, so swapping the first two may change the node that is built. In function
  // C::new(); the keyword new is no function name, so the function declaration refuses it and the
  // constructor alternative takes it.
  return choice<lift<PackageOrGenerateItemDeclaration::make_net_declaration, net_declaration_parser>,
                lift<PackageOrGenerateItemDeclaration::make_data_declaration, data_declaration_parser>,
                lift<PackageOrGenerateItemDeclaration::make_task_declaration, task_declaration_parser>,
                lift<PackageOrGenerateItemDeclaration::make_function_declaration, function_declaration_parser>,
                lift<PackageOrGenerateItemDeclaration::make_checker_declaration, checker_declaration_parser>,
                lift<PackageOrGenerateItemDeclaration::make_dpi_import_export, dpi_import_export_parser>,
                lift<PackageOrGenerateItemDeclaration::make_extern_constraint_declaration,
                     extern_constraint_declaration_parser>,
                lift<PackageOrGenerateItemDeclaration::make_class_declaration, class_declaration_parser>,
                lift<PackageOrGenerateItemDeclaration::make_interface_class_declaration,
                     interface_class_declaration_parser>,
                lift<PackageOrGenerateItemDeclaration::make_class_constructor_declaration,
                     class_constructor_declaration_parser>,
                local_parameter_item_declaration,
                parameter_item_declaration,
                lift<PackageOrGenerateItemDeclaration::make_covergroup_declaration, covergroup_declaration_parser>,
                lift<PackageOrGenerateItemDeclaration::make_assertion_item_declaration, assertion_item_declaration_parser>,
                lift<PackageOrGenerateItemDeclaration::make_null, token_of<TokenKind::SColon>>>(in);
}

// anonymous_program ::= program ; { anonymous_program_item } endprogram
Parsed<AnonymousProgram*> anonymous_program_parser(ParserInput& in) {
  KOLVA_TRY(program, token(in, TokenKind::Program));
  // The ; must follow program directly, so a named program p; fails here at p.
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  KOLVA_TRY(items, anonymous_program_item_repeat(in));
  // The items may be none, as in program; endprogram. An item that cannot be read ends the
  // repetition and nothing is skipped, so the failure comes up here.
  KOLVA_TRY(endprogram, token(in, TokenKind::Endprogram));
  return in.arena.make<AnonymousProgram>(program, semicolon, items, endprogram);
}

// { anonymous_program_item }
Parsed<List<AnonymousProgramItem*>> anonymous_program_item_repeat(ParserInput& in) {
  return fold_repeat0_<anonymous_program_item_parser>(in);
}

// anonymous_program_item ::= task_declaration | function_declaration | class_declaration
//   | interface_class_declaration | covergroup_declaration | class_constructor_declaration | ;
Parsed<AnonymousProgramItem*> anonymous_program_item_parser(ParserInput& in) {
  using A = AnonymousProgramItem;
  // Narrower than the package declarations: nets, data, parameters and checkers have no
  // alternative here. None starts with endprogram, so that token ends the repetition and is left
  // for anonymous_program_parser.
  return choice<lift<A::make_task_declaration, task_declaration_parser>,
                lift<A::make_function_declaration, function_declaration_parser>,
                lift<A::make_class_declaration, class_declaration_parser>,
                lift<A::make_interface_class_declaration, interface_class_declaration_parser>,
                lift<A::make_covergroup_declaration, covergroup_declaration_parser>,
                lift<A::make_class_constructor_declaration, class_constructor_declaration_parser>,
                lift<A::make_null, token_of<TokenKind::SColon>>>(in);
}

}  // namespace kolva_parser
