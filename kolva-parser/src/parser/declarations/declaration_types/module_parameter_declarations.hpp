// Module parameter declarations (IEEE 1800 Annex A.2.1.1): value and type parameters, and
// specparams.
#pragma once

#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes_fwd.hpp"

namespace kolva_parser {

// One parser builds both declarations; the caller's keyword, parameter or localparam, stands
// at the front of each form.
template <class Declaration>
Parsed<Declaration*> parameter_declaration_parser(ParserInput& in, TokenKind keyword);
extern template Parsed<kolva_syntax::ParameterDeclaration*> parameter_declaration_parser(ParserInput&, TokenKind);
extern template Parsed<kolva_syntax::LocalParameterDeclaration*> parameter_declaration_parser(ParserInput&,
                                                                                             TokenKind);

// The two keywords' declarations, for the choices that list them as alternatives.
Parsed<kolva_syntax::ParameterDeclaration*> parameter_keyword_declaration(ParserInput& in);
Parsed<kolva_syntax::LocalParameterDeclaration*> localparam_keyword_declaration(ParserInput& in);
// The same as a parameter port list reads them where the plain lists fail, their assignments read
// by parameter_port_assignments_parser.
Parsed<kolva_syntax::ParameterDeclaration*> parameter_port_keyword_declaration(ParserInput& in);
Parsed<kolva_syntax::LocalParameterDeclaration*> localparam_port_keyword_declaration(ParserInput& in);

Parsed<kolva_syntax::TypeParameterDeclaration*> type_parameter_declaration_parser(ParserInput& in);
Parsed<kolva_syntax::SpecparamDeclaration*> specparam_declaration_parser(ParserInput& in);

}  // namespace kolva_parser
