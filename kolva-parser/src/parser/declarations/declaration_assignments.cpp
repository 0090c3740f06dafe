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

// = constant_param_expression
Parsed<Tuple2<Metadata, ConstantParamExpression*>*> param_value(ParserInput& in) {
  KOLVA_TRY(eq, token(in, TokenKind::Eq));
  KOLVA_TRY(value, constant_param_expression_parser(in));
  return tuple(in.arena, eq, value);
}

// = data_type_or_incomplete_class_scoped_type
Parsed<Tuple2<Metadata, DataTypeOrIncompleteClassScopedType*>*> type_value(ParserInput& in) {
  KOLVA_TRY(eq, token(in, TokenKind::Eq));
  KOLVA_TRY(value, data_type_or_incomplete_class_scoped_type_parser(in));
  return tuple(in.arena, eq, value);
}

// variable_identifier { variable_dimension } [ = expression ]
Parsed<VariableDeclAssignment*> variable_with_expression(ParserInput& in) {
  KOLVA_TRY(name, identifier_as<VariableIdentifier>(in));
  KOLVA_TRY(dimensions, variable_dimension_repeat0(in));
  KOLVA_TRY(initializer, opt_token_expression(in, TokenKind::Eq));
  // An = left over begins an allocation, which the later forms read.
  if (initializer == nullptr) {
    const SpannedToken* next = in.current();
    if (next != nullptr && next->token.kind == TokenKind::Eq) return in.fail();
  }
  return VariableDeclAssignment::make_variable(in.arena, tuple(in.arena, name, dimensions, initializer));
}

}  // namespace

// param_assignment ::= parameter_identifier { variable_dimension } [ = constant_param_expression ]
Parsed<ParamAssignment*> param_assignment_parser(ParserInput& in) {
  KOLVA_TRY(name, identifier_as<ParameterIdentifier>(in));
  KOLVA_TRY(dimensions, variable_dimension_repeat0(in));
  KOLVA_TRY(value, opt_note(in, param_value));
  return in.arena.make<ParamAssignment>(name, dimensions, value);
}

// type_assignment ::= type_identifier [ = data_type_or_incomplete_class_scoped_type ]
Parsed<TypeAssignment*> type_assignment_parser(ParserInput& in) {
  KOLVA_TRY(name, identifier_as<TypeIdentifier>(in));
  KOLVA_TRY(value, opt_note(in, type_value));
  return in.arena.make<TypeAssignment>(name, value);
}

// variable_decl_assignment ::= variable_identifier { variable_dimension } [ = expression ]
//   | dynamic_array_variable_identifier unsized_dimension { variable_dimension }
//     [ = dynamic_array_new ] | class_variable_identifier [ = class_new ]
Parsed<VariableDeclAssignment*> variable_decl_assignment_parser(ParserInput& in) {
  return choice(in, {variable_with_expression});
}

Parsed<Tuple2<Metadata, Expression*>*> opt_token_expression(ParserInput& in, TokenKind t) {
  const Cursor start = in.checkpoint();
  const Parsed<Metadata> introducer = token(in, t);
  const Parsed<Expression*> value = introducer ? expression_bp_parser(in, 0) : Parsed<Expression*>(introducer.failure());
  if (value) return tuple(in.arena, *introducer, *value);
  if (value.is_cut()) return value.failure();
  in.reset(start);
  in.note_failure();
  return nullptr;
}

}  // namespace kolva_parser
