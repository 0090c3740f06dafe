#include "kolva-parser/src/parser/source_text/package_items.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/module_parameter_declarations.hpp"
#include "kolva-parser/src/parser/declarations/type_declarations.hpp"
#include "kolva-parser/src/parser/source_text/system_verilog_source_text.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/source_text/package_items.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

Parsed<PackageItem*> declaration_package_item(ParserInput& in) {
  return alternative(in, package_or_generate_item_declaration_parser(in),
                     PackageItem::make_package_or_generate_item_declaration);
}

Parsed<PackageItem*> anonymous_program_package_item(ParserInput& in) {
  return alternative(in, anonymous_program_parser(in), PackageItem::make_anonymous_program);
}

Parsed<PackageItem*> export_package_item(ParserInput& in) {
  return alternative(in, package_export_declaration_parser(in), PackageItem::make_package_export_declaration);
}

Parsed<PackageItem*> timeunits_package_item(ParserInput& in) {
  return alternative(in, timeunits_declaration_parser(in), PackageItem::make_timeunits_declaration);
}

Parsed<PackageOrGenerateItemDeclaration*> data_item_declaration(ParserInput& in) {
  return alternative(in, data_declaration_parser(in), PackageOrGenerateItemDeclaration::make_data_declaration);
}

Parsed<PackageOrGenerateItemDeclaration*> checker_item_declaration(ParserInput& in) {
  return alternative(in, checker_declaration_parser(in), PackageOrGenerateItemDeclaration::make_checker_declaration);
}

// local_parameter_declaration ;
Parsed<PackageOrGenerateItemDeclaration*> local_parameter_item_declaration(ParserInput& in) {
  KOLVA_TRY(declaration, localparam_keyword_declaration(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return PackageOrGenerateItemDeclaration::make_local_parameter_declaration(in.arena,
                                                                           tuple(in.arena, declaration, semicolon));
}

// parameter_declaration ;
Parsed<PackageOrGenerateItemDeclaration*> parameter_item_declaration(ParserInput& in) {
  KOLVA_TRY(declaration, parameter_keyword_declaration(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return PackageOrGenerateItemDeclaration::make_parameter_declaration(in.arena,
                                                                     tuple(in.arena, declaration, semicolon));
}

Parsed<PackageOrGenerateItemDeclaration*> null_item_declaration(ParserInput& in) {
  return alternative(in, token(in, TokenKind::SColon), PackageOrGenerateItemDeclaration::make_null);
}

Parsed<AnonymousProgramItem*> null_anonymous_program_item(ParserInput& in) {
  return alternative(in, token(in, TokenKind::SColon), AnonymousProgramItem::make_null);
}

}  // namespace

// package_item ::= package_or_generate_item_declaration | anonymous_program
//   | package_export_declaration | timeunits_declaration
Parsed<PackageItem*> package_item_parser(ParserInput& in) {
  return choice(in, {declaration_package_item, anonymous_program_package_item, export_package_item,
                     timeunits_package_item});
}

// package_or_generate_item_declaration ::= net_declaration | data_declaration | ...
//   | checker_declaration | ... | local_parameter_declaration ; | parameter_declaration ; | ... | ;
Parsed<PackageOrGenerateItemDeclaration*> package_or_generate_item_declaration_parser(ParserInput& in) {
  return choice(in, {data_item_declaration, checker_item_declaration, local_parameter_item_declaration,
                     parameter_item_declaration, null_item_declaration});
}

// anonymous_program ::= program ; { anonymous_program_item } endprogram
Parsed<AnonymousProgram*> anonymous_program_parser(ParserInput& in) {
  KOLVA_TRY(program, token(in, TokenKind::Program));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  KOLVA_TRY(items, anonymous_program_item_repeat(in));
  KOLVA_TRY(endprogram, token(in, TokenKind::Endprogram));
  return in.arena.make<AnonymousProgram>(program, semicolon, items, endprogram);
}

// { anonymous_program_item }
Parsed<List<AnonymousProgramItem*>> anonymous_program_item_repeat(ParserInput& in) {
  return fold_repeat0_(in, anonymous_program_item_parser);
}

// anonymous_program_item ::= task_declaration | function_declaration | class_declaration
//   | interface_class_declaration | covergroup_declaration | class_constructor_declaration | ;
Parsed<AnonymousProgramItem*> anonymous_program_item_parser(ParserInput& in) {
  return choice(in, {null_anonymous_program_item});
}

}  // namespace kolva_parser
