#include "kolva-parser/src/parser/declarations/function_declarations.hpp"

#include "kolva-parser/src/parser/behavioral_statements/statements.hpp"
#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/block_item_declarations.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/net_and_variable_types.hpp"
#include "kolva-parser/src/parser/declarations/declaration_types/type_declarations.hpp"
#include "kolva-parser/src/parser/declarations/task_declarations.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/memo.hpp"
#include "kolva-parser/src/parser/source_text/system_verilog_source_text.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/declarations/function_declarations.hpp"
#include "kolva-syntax/generated/declarations/task_declarations.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

Parsed<InterfaceIdentifierOrClassScope*> subroutine_scope(ParserInput& in) {
  return interface_identifier_or_class_scope_parser(in, TokenKind::Period);
}

// [ interface_identifier . | class_scope ] function_identifier
Parsed<bool> function_name(ParserInput& in) {
  KOLVA_TRY(scope, opt_note<subroutine_scope>(in));
  KOLVA_TRY(name, identifier_parser(in));
  return true;
}

// Whether a function name follows, possibly scoped; the cursor stays where it was.
Parsed<bool> function_name_follows(ParserInput& in) { return followed_by<function_name>(in); }

Parsed<FunctionDataTypeOrImplicit*> explicit_return_type(ParserInput& in) {
  KOLVA_TRY(type, data_type_or_void_parser(in));
  KOLVA_TRY(follows, function_name_follows(in));
  return FunctionDataTypeOrImplicit::make_data_type_or_void(in.arena, type);
}

Parsed<FunctionDataTypeOrImplicit*> implicit_return_type(ParserInput& in) {
  KOLVA_TRY(type, implicit_data_type_parser(in));
  KOLVA_TRY(follows, function_name_follows(in));
  return FunctionDataTypeOrImplicit::make_implicit_data_type(in.arena, type);
}

// function_data_type_or_implicit [ interface_identifier . | class_scope ] function_identifier ;
//   { tf_item_declaration } { function_statement_or_null } endfunction [ : function_identifier ]
Parsed<FunctionBodyDeclaration*> nonansi_function_body(ParserInput& in) {
  KOLVA_TRY(type, function_data_type_or_implicit_parser(in));
  KOLVA_TRY(scope, opt_note<subroutine_scope>(in));
  KOLVA_TRY(name, identifier_as<FunctionIdentifier>(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  KOLVA_TRY(items, tf_item_declaration_repeat(in));
  KOLVA_TRY(statements, function_statement_or_null_repeat(in));
  KOLVA_TRY(endfunction, token(in, TokenKind::Endfunction));
  KOLVA_TRY(label, optional_end_label_as<FunctionIdentifier>(in, TokenKind::Colon));
  return FunctionBodyDeclaration::make_nonansi(
      in.arena, tuple(in.arena, type, scope, name, semicolon, items, statements, endfunction, label));
}

// function_data_type_or_implicit [ interface_identifier . | class_scope ] function_identifier
//   ( [ tf_port_list ] ) ; { block_item_declaration } { function_statement_or_null }
//   endfunction [ : function_identifier ]
Parsed<FunctionBodyDeclaration*> ansi_function_body(ParserInput& in) {
  KOLVA_TRY(type, function_data_type_or_implicit_parser(in));
  KOLVA_TRY(scope, opt_note<subroutine_scope>(in));
  KOLVA_TRY(name, identifier_as<FunctionIdentifier>(in));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(ports, opt_note<tf_port_list_parser>(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  KOLVA_TRY(items, block_item_declaration_repeat(in));
  KOLVA_TRY(statements, function_statement_or_null_repeat(in));
  KOLVA_TRY(endfunction, token(in, TokenKind::Endfunction));
  KOLVA_TRY(label, optional_end_label_as<FunctionIdentifier>(in, TokenKind::Colon));
  return FunctionBodyDeclaration::make_ansi(in.arena, tuple(in.arena, type, scope, name, open, ports, close,
                                                             semicolon, items, statements, endfunction, label));
}

// c_identifier, or the escaped identifier of a C name that is a keyword here, as in
// import "DPI-C" \begin = function void f();
Parsed<CIdentifier*> linkage_name(ParserInput& in) {
  const SpannedToken* escaped = in.next_of(TokenKind::EscapedIdentifier);
  if (escaped == nullptr) return c_identifier_parser(in);
  in.advance();
  return in.arena.make<CIdentifier>(lexeme_of(*escaped));
}

// [ c_identifier = ]: the name is taken only with its =.
Parsed<Tuple2<CIdentifier*, Metadata>*> c_name(ParserInput& in) {
  KOLVA_TRY(name, linkage_name(in));
  KOLVA_TRY(eq, token(in, TokenKind::Eq));
  return tuple(in.arena, name, eq);
}

constexpr TokenAlternative<DpiFunctionImportProperty> kFunctionImportProperties[] = {
    {TokenKind::Context, DpiFunctionImportProperty::make_context},
    {TokenKind::Pure, DpiFunctionImportProperty::make_pure},
};

Parsed<DpiFunctionImportProperty*> dpi_function_import_property(ParserInput& in) {
  return token_alternatives(in, kFunctionImportProperties);
}

// import dpi_spec_string [ dpi_function_import_property ] [ c_identifier = ] dpi_function_proto ;
Parsed<DpiImportExport*> import_function(ParserInput& in) {
  KOLVA_TRY(import, token(in, TokenKind::Import));
  KOLVA_TRY(spec, dpi_spec_string_parser(in));
  KOLVA_TRY(property, opt_note<dpi_function_import_property>(in));
  KOLVA_TRY(name, opt_note<c_name>(in));
  KOLVA_TRY(prototype, function_prototype_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return DpiImportExport::make_import_function(
      in.arena, import, spec, property, name, in.arena.make<DpiFunctionProto>(prototype), semicolon);
}

// import dpi_spec_string [ dpi_task_import_property ] [ c_identifier = ] dpi_task_proto ;
Parsed<DpiImportExport*> import_task(ParserInput& in) {
  KOLVA_TRY(import, token(in, TokenKind::Import));
  KOLVA_TRY(spec, dpi_spec_string_parser(in));
  KOLVA_TRY(property, opt_note<dpi_task_import_property_parser>(in));
  KOLVA_TRY(name, opt_note<c_name>(in));
  KOLVA_TRY(prototype, task_prototype_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return DpiImportExport::make_import_task(
      in.arena, import, spec, property, name, in.arena.make<DpiTaskProto>(prototype), semicolon);
}

// export dpi_spec_string [ c_identifier = ] function function_identifier ;
Parsed<DpiImportExport*> export_function(ParserInput& in) {
  KOLVA_TRY(export_, token(in, TokenKind::Export));
  KOLVA_TRY(spec, dpi_spec_string_parser(in));
  KOLVA_TRY(name, opt_note<c_name>(in));
  KOLVA_TRY(function, token(in, TokenKind::Function));
  KOLVA_TRY(function_name, identifier_as<FunctionIdentifier>(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return DpiImportExport::make_export_function(
      in.arena, tuple(in.arena, export_, spec, name, function, function_name, semicolon));
}

// export dpi_spec_string [ c_identifier = ] task task_identifier ;
Parsed<DpiImportExport*> export_task(ParserInput& in) {
  KOLVA_TRY(export_, token(in, TokenKind::Export));
  KOLVA_TRY(spec, dpi_spec_string_parser(in));
  KOLVA_TRY(name, opt_note<c_name>(in));
  KOLVA_TRY(task, token(in, TokenKind::Task));
  KOLVA_TRY(task_name, identifier_as<TaskIdentifier>(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return DpiImportExport::make_export_task(in.arena,
                                           tuple(in.arena, export_, spec, name, task, task_name, semicolon));
}

// ( [ tf_port_list ] ) with the caller's brackets
Parsed<ParenTfPortList*> paren_tf_port_list(ParserInput& in, TokenKind open, TokenKind close) {
  KOLVA_TRY(opening, token(in, open));
  KOLVA_TRY(ports, opt_note<tf_port_list_parser>(in));
  KOLVA_TRY(closing, token(in, close));
  return tuple(in.arena, opening, ports, closing);
}

Parsed<FunctionDataTypeOrImplicit*> function_data_type_or_implicit(ParserInput& in) {
  // A type name is a class type: kept only when a function name follows it, else read again as
  // the scope or the name.
  return choice<explicit_return_type, implicit_return_type>(in);
}

}  // namespace

// function_data_type_or_implicit ::= data_type_or_void | implicit_data_type
// Remembered: the non-ANSI body reads the return type before its ; refuses the ANSI ports, and
// the ANSI body reads it again.
Parsed<FunctionDataTypeOrImplicit*> function_data_type_or_implicit_parser(ParserInput& in) {
  return remembered<function_data_type_or_implicit>(in);
}

// function_declaration ::= function [ dynamic_override_specifiers ] [ lifetime ]
//   function_body_declaration
Parsed<FunctionDeclaration*> function_declaration_parser(ParserInput& in) {
  KOLVA_TRY(function, token(in, TokenKind::Function));
  KOLVA_TRY(specifiers, opt_dynamic_override_specifiers_parser(in));
  KOLVA_TRY(lifetime, optional_lifetime(in));
  KOLVA_TRY(body, function_body_declaration_parser(in));
  return in.arena.make<FunctionDeclaration>(function, specifiers, lifetime, body);
}

// function_body_declaration ::= function_data_type_or_implicit
//     [ interface_identifier . | class_scope ] function_identifier ;
//     { tf_item_declaration } { function_statement_or_null } endfunction [ : function_identifier ]
//   | function_data_type_or_implicit
//     [ interface_identifier . | class_scope ] function_identifier ( [ tf_port_list ] ) ;
//     { block_item_declaration } { function_statement_or_null } endfunction [ : function_identifier ]
Parsed<FunctionBodyDeclaration*> function_body_declaration_parser(ParserInput& in) {
  // The token after the name decides: ; goes on in the first form, ( in the second.
  return choice<nonansi_function_body, ansi_function_body>(in);
}

// function_prototype ::= function [ dynamic_override_specifiers ] data_type_or_void
//   function_identifier [ ( [ tf_port_list ] ) ]
Parsed<FunctionPrototype*> function_prototype_parser(ParserInput& in) {
  KOLVA_TRY(function, token(in, TokenKind::Function));
  KOLVA_TRY(specifiers, opt_dynamic_override_specifiers_parser(in));
  KOLVA_TRY(type, data_type_or_void_parser(in));
  KOLVA_TRY(name, identifier_as<FunctionIdentifier>(in));
  KOLVA_TRY(ports, optional_paren_tf_port_list(in, TokenKind::Paren, TokenKind::EParen));
  return in.arena.make<FunctionPrototype>(function, specifiers, type, name, ports);
}

Parsed<ParenTfPortList*> optional_paren_tf_port_list(ParserInput& in, TokenKind open, TokenKind close) {
  return opt_note(in, paren_tf_port_list, open, close);
}

// { function_statement_or_null }
Parsed<List<FunctionStatementOrNull*>> function_statement_or_null_repeat(ParserInput& in) {
  return fold_repeat0_<function_statement_or_null_parser>(in);
}

// dpi_import_export ::= import dpi_spec_string [ dpi_function_import_property ]
//     [ c_identifier = ] dpi_function_proto ;
//   | import dpi_spec_string [ dpi_task_import_property ] [ c_identifier = ] dpi_task_proto ;
//   | export dpi_spec_string [ c_identifier = ] function function_identifier ;
//   | export dpi_spec_string [ c_identifier = ] task task_identifier ;
Parsed<DpiImportExport*> dpi_import_export_parser(ParserInput& in) {
  // A task import runs through the function form first, which fails at `task`.
  return choice<import_function, import_task, export_function, export_task>(in);
}

// dpi_spec_string ::= "DPI-C" | "DPI"
Parsed<DpiSpecString*> dpi_spec_string_parser(ParserInput& in) {
  const SpannedToken* string = in.next_of(TokenKind::StringLiteral);
  if (string != nullptr) {
    const std::string_view text = string->text();
    if (text == "DPI-C" || text == "DPI") {
      in.advance();
      const Metadata spec{&string->span};
      return text == "DPI" ? DpiSpecString::make_dpi(in.arena, spec) : DpiSpecString::make_dpi_c(in.arena, spec);
    }
  }
  return in.fail();
}

// dpi_task_import_property ::= context
Parsed<DpiTaskImportProperty*> dpi_task_import_property_parser(ParserInput& in) {
  return lift<DpiTaskImportProperty::make_context, token_of<TokenKind::Context>>(in);
}

}  // namespace kolva_parser
