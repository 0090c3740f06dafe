#include "kolva-parser/src/parser/declarations/declaration_assignments.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_ranges.hpp"
#include "kolva-parser/src/parser/declarations/net_and_variable_types.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/declarations/declaration_assignments.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

// variable_identifier { variable_dimension } [ = expression ]
Parsed<VariableDeclAssignment*> variable_with_expression(ParserInput& in) {
  KOLVA_TRY(name, identifier_as<VariableIdentifier>(in));
  KOLVA_TRY(dimensions, variable_dimension_repeat0(in));
  KOLVA_TRY(initializer, opt_token_expression(in, TokenKind::Eq));
  // An = left over begins an allocation, which the later forms read.
  if (initializer == nullptr) {
    if (in.next_of(TokenKind::Eq) != nullptr) return in.fail();
  }
  return VariableDeclAssignment::make_variable(in.arena, name, dimensions, initializer);
}

}  // namespace

// param_assignment ::= parameter_identifier { variable_dimension } [ = constant_param_expression ]
Parsed<ParamAssignment*> param_assignment_parser(ParserInput& in) {
  KOLVA_TRY(name, identifier_as<ParameterIdentifier>(in));
  KOLVA_TRY(dimensions, variable_dimension_repeat0(in));
  KOLVA_TRY(value, opt_token_item(in, TokenKind::Eq, constant_param_expression_parser));
  return in.arena.make<ParamAssignment>(name, dimensions, value);
}

// type_assignment ::= type_identifier [ = data_type_or_incomplete_class_scoped_type ]
Parsed<TypeAssignment*> type_assignment_parser(ParserInput& in) {
  KOLVA_TRY(name, identifier_as<TypeIdentifier>(in));
  KOLVA_TRY(value, opt_token_item(in, TokenKind::Eq, data_type_or_incomplete_class_scoped_type_parser));
  return in.arena.make<TypeAssignment>(name, value);
}

// variable_decl_assignment ::= variable_identifier { variable_dimension } [ = expression ]
//   | dynamic_array_variable_identifier unsized_dimension { variable_dimension }
//     [ = dynamic_array_new ] | class_variable_identifier [ = class_new ]
Parsed<VariableDeclAssignment*> variable_decl_assignment_parser(ParserInput& in) {
  return choice<variable_with_expression>(in);
}

Parsed<VariableDeclAssignment::Variable_2_t> opt_token_expression(ParserInput& in, TokenKind t) {
  return opt_token_item(in, t, whole_expression);
}

}  // namespace kolva_parser
