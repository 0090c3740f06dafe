// Function declarations (IEEE 1800 Annex A.2.6, with the override specifiers of 1800-2023):
// functions and their prototypes, and the DPI import and export declarations.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"
#include "kolva-syntax/generated/tuples.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser {

Parsed<kolva_syntax::FunctionDeclaration*> function_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::FunctionBodyDeclaration*> function_body_declaration_parser(ParserInput& in);
// A data type or void is the return type only when a function name, possibly scoped, follows.
Parsed<kolva_syntax::FunctionDataTypeOrImplicit*> function_data_type_or_implicit_parser(ParserInput& in);
Parsed<kolva_syntax::FunctionPrototype*> function_prototype_parser(ParserInput& in);

// [ open [ tf_port_list ] close ]: never backtracks; a group that cannot be closed is left in
// the input.
using ParenTfPortList = kolva_syntax::Tuple3<kolva_syntax::Metadata, kolva_syntax::TfPortList*, kolva_syntax::Metadata>;
Parsed<ParenTfPortList*> optional_paren_tf_port_list(ParserInput& in, TokenKind open, TokenKind close);

// Never backtracks: the statements up to the first that fails, whose failure is noted.
Parsed<kolva_syntax::List<kolva_syntax::FunctionStatementOrNull*>> function_statement_or_null_repeat(ParserInput& in);

Parsed<kolva_syntax::DpiImportExport*> dpi_import_export_parser(ParserInput& in);
// "DPI-C" or "DPI", by the exact text between the quotes; any other token fails with nothing
// expected.
Parsed<kolva_syntax::DpiSpecString*> dpi_spec_string_parser(ParserInput& in);
Parsed<kolva_syntax::DpiTaskImportProperty*> dpi_task_import_property_parser(ParserInput& in);

}  // namespace kolva_parser
