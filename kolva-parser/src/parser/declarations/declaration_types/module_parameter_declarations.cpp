/*
 * Reads parameter, localparam, type parameter and specparam declarations. The templates take the
 * node type, the keyword and the parser of the assignment list, so the plain and the port list
 * variants differ only in that list parser. A declaration is tried as a value parameter first and
 * as a type parameter second, and both forms read the keyword for themselves. The parameter and
 * localparam forms stop before any semicolon and leave it to the caller, whereas a specparam
 * declaration reads its own.
 */
#include "kolva-parser/src/parser/declarations/declaration_types/module_parameter_declarations.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_assignments.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/net_and_variable_types.hpp"
#include "kolva-parser/src/parser/declarations/declaration_lists.hpp"
#include "kolva-parser/src/parser/declarations/declaration_ranges.hpp"
#include "kolva-parser/src/parser/declarations/declaration_types/type_declarations.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/declarations/declaration_types/module_parameter_declarations.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// The test typed_rest uses to tell a type from the first declared name. In `parameter W = 8` the
// text after W is no assignment, so W is the name and the type is implicit. In `parameter T W = 8`
// the text after T is one, so T is the type.
Parsed<bool> param_assignment_follows(ParserInput& in) {
  return parses<ParamAssignment*, param_assignment_parser>(in);
}

using ParamAssignments = Parsed<ListOfParamAssignments*> (*)(ParserInput&);

// keyword data_type_or_implicit list_of_param_assignments, the list read by `assignments`
template <class Declaration, ParamAssignments assignments>
Parsed<Declaration*> value_parameter_declaration(ParserInput& in, TokenKind keyword) {
  KOLVA_TRY(introducer, token(in, keyword));
  // The outer parentheses keep the commas of the template arguments from splitting the macro's own
  // arguments.
  KOLVA_TRY(typed, (typed_rest<ListOfParamAssignments*, assignments, param_assignment_follows>(in)));
  return Declaration::make_value(in.arena, introducer, typed.type, typed.rest);
}

// keyword type_parameter_declaration
template <class Declaration>
Parsed<Declaration*> type_parameter_form(ParserInput& in, TokenKind keyword) {
  KOLVA_TRY(introducer, token(in, keyword));
  KOLVA_TRY(declaration, type_parameter_declaration_parser(in));
  return Declaration::make_type(in.arena, introducer, declaration);
}

// keyword data_type_or_implicit list_of_param_assignments | keyword type_parameter_declaration
template <class Declaration, ParamAssignments assignments>
Parsed<Declaration*> value_or_type_parameter(ParserInput& in, TokenKind keyword) {
  // The word type can open either form. In `parameter type(x) y = 0` it belongs to the type of a
  // value parameter, while `parameter type T = int` fails as a value and is then read by the
  // second form. The keyword is handed on to both.
  return ordered_choice<value_parameter_declaration<Declaration, assignments>, type_parameter_form<Declaration>>(
      in, keyword);
}

}  // namespace

// parameter_declaration ::= parameter data_type_or_implicit list_of_param_assignments
//   | parameter type_parameter_declaration
// local_parameter_declaration ::= localparam data_type_or_implicit list_of_param_assignments
//   | localparam type_parameter_declaration
template <class Declaration>
Parsed<Declaration*> parameter_declaration_parser(ParserInput& in, TokenKind keyword) {
  return value_or_type_parameter<Declaration, list_of_param_assignments_parser>(in, keyword);
}

// The template's body is visible only in this source file, so other sources link against these two
// instantiations. A further declaration type needs its own line here.
template Parsed<ParameterDeclaration*> parameter_declaration_parser(ParserInput&, TokenKind);
template Parsed<LocalParameterDeclaration*> parameter_declaration_parser(ParserInput&, TokenKind);

Parsed<ParameterDeclaration*> parameter_keyword_declaration(ParserInput& in) {
  return parameter_declaration_parser<ParameterDeclaration>(in, TokenKind::Parameter);
}

Parsed<LocalParameterDeclaration*> localparam_keyword_declaration(ParserInput& in) {
  return parameter_declaration_parser<LocalParameterDeclaration>(in, TokenKind::Localparam);
}

// In `parameter A = 1, T B = 2` the T after the comma could pass for an assignment without a
// value. B follows it instead of a , or ), so the list ends after A = 1 and the comma is left for
// the port list.
Parsed<ParameterDeclaration*> parameter_port_keyword_declaration(ParserInput& in) {
  return value_or_type_parameter<ParameterDeclaration, parameter_port_assignments_parser>(in, TokenKind::Parameter);
}

Parsed<LocalParameterDeclaration*> localparam_port_keyword_declaration(ParserInput& in) {
  return value_or_type_parameter<LocalParameterDeclaration, parameter_port_assignments_parser>(
      in, TokenKind::Localparam);
}

// type_parameter_declaration ::= type [ forward_type ] list_of_type_assignments
Parsed<TypeParameterDeclaration*> type_parameter_declaration_parser(ParserInput& in) {
  KOLVA_TRY(type, token(in, TokenKind::Type));
  // In `type T = int` there is no forward type and T begins the list; in `type class C = D` the
  // word class is kept as the restriction on C.
  KOLVA_TRY(forward, opt_note<forward_type_parser>(in));
  KOLVA_TRY(assignments, list_of_type_assignments_parser(in));
  return in.arena.make<TypeParameterDeclaration>(type, forward, assignments);
}

// specparam_declaration ::= specparam [ packed_dimension ] list_of_specparam_assignments ;
Parsed<SpecparamDeclaration*> specparam_declaration_parser(ParserInput& in) {
  KOLVA_TRY(specparam, token(in, TokenKind::Specparam));
  // At most one dimension is read, and it may be absent: `specparam t = 5;` goes straight on to
  // the assignments.
  KOLVA_TRY(dimension, opt_note<packed_dimension_parser>(in));
  KOLVA_TRY(assignments, list_of_specparam_assignments_parser(in));
  KOLVA_TRY(semicolon, token(in, TokenKind::SColon));
  return in.arena.make<SpecparamDeclaration>(specparam, dimension, assignments, semicolon);
}

}  // namespace kolva_parser
