// Type declarations (IEEE 1800 Annex A.2.1.3): data, type, nettype, net, genvar, and package
// import and export declarations.
#pragma once

#include "kolva-parser/src/parser/fast.hpp"
#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::DataDeclaration*> data_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::NettypeDeclaration*> nettype_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::NetDeclaration*> net_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::GenvarDeclaration*> genvar_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::Lifetime*> lifetime_parser(ParserInput& in);
// The kinds of the lifetime keywords.
extern const FirstSet kLifetimeKinds;
// [ lifetime ] where the fast mode does not end it in place, out of line.
Parsed<kolva_syntax::Lifetime*> noted_lifetime(ParserInput& in);
// [ lifetime ], read at every declaration and mostly absent: the fast mode, which notes nothing,
// tests the token in place.
inline Parsed<kolva_syntax::Lifetime*> optional_lifetime(ParserInput& in) {
  if (refuses<unless_first_in<kLifetimeKinds>, noted_lifetime, Refused::Empty>(in)) return nullptr;
  return noted_lifetime(in);
}
Parsed<kolva_syntax::TypeDeclaration*> type_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::ForwardType*> forward_type_parser(ParserInput& in);
Parsed<kolva_syntax::PackageImportDeclaration*> package_import_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::PackageImportItem*> package_import_item_parser(ParserInput& in);
Parsed<kolva_syntax::PackageExportDeclaration*> package_export_declaration_parser(ParserInput& in);

}  // namespace kolva_parser
