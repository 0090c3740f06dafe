// The top of the grammar and the design units (IEEE 1800 Annex A.1.2): source text,
// descriptions, time units, and the module, interface, program, checker and package
// declarations.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/source_text/system_verilog_source_text.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/generated/tuples.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::SourceText*> source_text_parser(ParserInput& in);

// The [ timeunits_declaration ] that source text begins with.
Parsed<kolva_syntax::TimeunitsDeclaration*> source_text_head(ParserInput& in);
// One of the descriptions of source text. The memo is dropped after it, so that the next one
// begins as though the text began there without a head: with nothing remembered, at no depth of
// nesting, its reading depends on nothing but the tokens from there on.
Parsed<kolva_syntax::Description*> source_text_description(ParserInput& in);

Parsed<kolva_syntax::Description*> description_parser(ParserInput& in);
Parsed<kolva_syntax::TimeunitsDeclaration*> timeunits_declaration_parser(ParserInput& in);

Parsed<kolva_syntax::ModuleDeclaration*> module_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::ModuleDeclarationNonansi*> module_declaration_nonansi_parser(ParserInput& in);
Parsed<kolva_syntax::ModuleDeclarationAnsi*> module_declaration_ansi_parser(ParserInput& in);
Parsed<kolva_syntax::ModuleDeclarationWildcard*> module_declaration_wildcard_parser(ParserInput& in);
Parsed<kolva_syntax::ModuleDeclarationExternNonansi*> module_declaration_extern_nonansi_parser(ParserInput& in);
Parsed<kolva_syntax::ModuleDeclarationExternAnsi*> module_declaration_extern_ansi_parser(ParserInput& in);
Parsed<kolva_syntax::ModuleNonansiHeader*> module_nonansi_header_parser(ParserInput& in);
Parsed<kolva_syntax::ModuleAnsiHeader*> module_ansi_header_parser(ParserInput& in);
Parsed<kolva_syntax::ModuleKeyword*> module_keyword_parser(ParserInput& in);

Parsed<kolva_syntax::InterfaceDeclaration*> interface_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::InterfaceDeclarationNonansi*> interface_declaration_nonansi_parser(ParserInput& in);
Parsed<kolva_syntax::InterfaceDeclarationAnsi*> interface_declaration_ansi_parser(ParserInput& in);
Parsed<kolva_syntax::InterfaceDeclarationWildcard*> interface_declaration_wildcard_parser(ParserInput& in);
Parsed<kolva_syntax::InterfaceDeclarationExternNonansi*> interface_declaration_extern_nonansi_parser(
    ParserInput& in);
Parsed<kolva_syntax::InterfaceDeclarationExternAnsi*> interface_declaration_extern_ansi_parser(ParserInput& in);
Parsed<kolva_syntax::InterfaceNonansiHeader*> interface_nonansi_header_parser(ParserInput& in);
Parsed<kolva_syntax::InterfaceAnsiHeader*> interface_ansi_header_parser(ParserInput& in);

Parsed<kolva_syntax::ProgramDeclaration*> program_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::ProgramDeclarationNonansi*> program_declaration_nonansi_parser(ParserInput& in);
Parsed<kolva_syntax::ProgramDeclarationAnsi*> program_declaration_ansi_parser(ParserInput& in);
Parsed<kolva_syntax::ProgramDeclarationWildcard*> program_declaration_wildcard_parser(ParserInput& in);
Parsed<kolva_syntax::ProgramDeclarationExternNonansi*> program_declaration_extern_nonansi_parser(ParserInput& in);
Parsed<kolva_syntax::ProgramDeclarationExternAnsi*> program_declaration_extern_ansi_parser(ParserInput& in);
Parsed<kolva_syntax::ProgramNonansiHeader*> program_nonansi_header_parser(ParserInput& in);
Parsed<kolva_syntax::ProgramAnsiHeader*> program_ansi_header_parser(ParserInput& in);

Parsed<kolva_syntax::CheckerDeclaration*> checker_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::PackageDeclaration*> package_declaration_parser(ParserInput& in);

Parsed<kolva_syntax::ClassDeclaration*> class_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::ClassDeclarationExtensionArguments*> class_declaration_extension_arguments_parser(
    ParserInput& in);
Parsed<kolva_syntax::InterfaceClassDeclaration*> interface_class_declaration_parser(ParserInput& in);

// { , interface_class_type }: never backtracks.
Parsed<kolva_syntax::List<kolva_syntax::Tuple2<kolva_syntax::Metadata, kolva_syntax::InterfaceClassType*>>>
interface_class_type_repeat(ParserInput& in);

// { { attribute_instance } package_item }: never backtracks.
Parsed<kolva_syntax::List<kolva_syntax::PackageDeclaration::items_item>>
package_item_repeat(ParserInput& in);

// [ t identifier ] after an end keyword (every caller gives `:`): null when absent, the
// failure noted; a `:` without a name is left to the caller. The label is never compared with
// the name it repeats.
Parsed<kolva_syntax::Tuple2<kolva_syntax::Metadata, kolva_syntax::Identifier*>*> optional_end_label(ParserInput& in,
                                                                                                  TokenKind t);

// The optional end label, its identifier wrapped as the `Name` of the construct it labels.
template <class Name>
Parsed<kolva_syntax::Tuple2<kolva_syntax::Metadata, Name*>*> optional_end_label_as(ParserInput& in, TokenKind t) {
  KOLVA_TRY(label, optional_end_label(in, t));
  if (label == nullptr) return nullptr;
  return tuple(in.arena, label->_0, in.arena.make<Name>(label->_1));
}

}  // namespace kolva_parser
