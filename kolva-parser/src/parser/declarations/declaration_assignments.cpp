#include "kolva-parser/src/parser/declarations/declaration_assignments.hpp"

#include <algorithm>
#include <string_view>

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/net_and_variable_types.hpp"
#include "kolva-parser/src/parser/declarations/declaration_ranges.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/expressions/primaries.hpp"
#include "kolva-parser/src/parser/expressions/subroutine_calls.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/memo.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/declarations/declaration_assignments.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"

#include "kolva-parser/src/parser/declarations/declaration_assignments.fast.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

constexpr char kPathpulsePathLabel[] = "PATHPULSE path";

// variable_identifier { variable_dimension } [ = expression ]
Parsed<VariableDeclAssignment*> variable_with_expression(ParserInput& in) {
  KOLVA_TRY(name, identifier_as<VariableIdentifier>(in));
  KOLVA_TRY(dimensions, variable_dimension_repeat0(in));
  KOLVA_TRY(initializer, opt_token_expression(in, TokenKind::Eq));
  // An = left over begins an allocation, which the later forms read; so does a :: after the
  // initializer, which read the class of Packet::new as a call of Packet.
  if (initializer == nullptr) {
    if (in.next_of(TokenKind::Eq) != nullptr) return in.fail();
  } else if (in.next_of(TokenKind::ColonColon) != nullptr) {
    return in.fail();
  }
  return VariableDeclAssignment::make_variable(in.arena, name, dimensions, initializer);
}

// A name of the productions that name a variable: the identifier wrapped twice.
template <class Wrapper>
Parsed<Wrapper*> variable_identifier_as(ParserInput& in) {
  KOLVA_TRY(name, identifier_as<VariableIdentifier>(in));
  return in.arena.make<Wrapper>(name);
}

// dynamic_array_variable_identifier unsized_dimension { variable_dimension } [ = dynamic_array_new ]
Parsed<VariableDeclAssignment*> dynamic_array_allocation(ParserInput& in) {
  KOLVA_TRY(name, variable_identifier_as<DynamicArrayVariableIdentifier>(in));
  KOLVA_TRY(unsized, unsized_dimension_parser(in));
  KOLVA_TRY(dimensions, variable_dimension_repeat0(in));
  KOLVA_TRY(allocation, opt_token_item(in, TokenKind::Eq, dynamic_array_new_parser));
  return VariableDeclAssignment::make_dynamic_array(in.arena, name, unsized, dimensions, allocation);
}

// class_variable_identifier [ = class_new ]
Parsed<VariableDeclAssignment*> class_allocation(ParserInput& in) {
  KOLVA_TRY(name, variable_identifier_as<ClassVariableIdentifier>(in));
  KOLVA_TRY(allocation, opt_token_item(in, TokenKind::Eq, class_new_parser));
  return VariableDeclAssignment::make_class(in.arena, name, allocation);
}

// [ class_scope ] new [ ( list_of_arguments ) ]; when neither part is there and an expression
// follows, the copy form takes it.
Parsed<ClassNew*> class_construction(ParserInput& in) {
  KOLVA_TRY(scope, opt_note<class_scope_parser>(in));
  KOLVA_TRY(new_, token(in, TokenKind::New));
  KOLVA_TRY(arguments, opt_list_of_arguments_parser(in));
  if (scope == nullptr && arguments == nullptr) {
    KOLVA_TRY(not_copied, not_followed_by<whole_expression>(in));
  }
  return ClassNew::make_new(in.arena, scope, new_, arguments);
}

// new expression
Parsed<ClassNew*> class_copy(ParserInput& in) {
  KOLVA_TRY(new_, token(in, TokenKind::New));
  KOLVA_TRY(copied, whole_expression(in));
  return ClassNew::make_copy(in.arena, new_, copied);
}

// ( expression ): the array whose elements initialise a new dynamic array
Parsed<DynamicArrayNew::initializer_t> dynamic_array_initializer(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(elements, whole_expression(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return tuple(in.arena, open, elements, close);
}

// specparam_identifier = constant_mintypmax_expression
Parsed<SpecparamAssignment*> plain_specparam_assignment(ParserInput& in) {
  if (refuses<unless_plain_specparam, plain_specparam_assignment>(in)) return Failure{ParseError::Mode::Backtrack};
  KOLVA_TRY(name, identifier_as<SpecparamIdentifier>(in));
  KOLVA_TRY(eq, token(in, TokenKind::Eq));
  KOLVA_TRY(value, constant_mintypmax_expression_parser(in));
  return SpecparamAssignment::make_plain(in.arena, name, eq, value);
}

Parsed<LimitValue*> limit_value(ParserInput& in) {
  KOLVA_TRY(value, constant_mintypmax_expression_parser(in));
  return in.arena.make<LimitValue>(value);
}

// , error_limit_value
Parsed<PulseControlSpecparam::AllPaths_4_t> error_limit(ParserInput& in) {
  KOLVA_TRY(comma, token(in, TokenKind::Comma));
  KOLVA_TRY(value, limit_value(in));
  return tuple(in.arena, comma, in.arena.make<ErrorLimitValue>(value));
}

// name = ( reject_limit_value [ , error_limit_value ] ): the two forms differ in their name only.
template <class Form, PulseControlSpecparam* (*make)(Arena&, Form), auto name_parser>
Parsed<PulseControlSpecparam*> pulse_limits(ParserInput& in) {
  KOLVA_TRY(name, name_parser(in));
  KOLVA_TRY(eq, token(in, TokenKind::Eq));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(reject, limit_value(in));
  KOLVA_TRY(error, opt_note<error_limit>(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return make(in.arena, tuple(in.arena, name, eq, open, in.arena.make<RejectLimitValue>(reject), error, close));
}

// PATHPULSE$ followed by the input and the output terminal, one more $ between them.
bool names_a_path(std::string_view text) {
  constexpr std::string_view kPrefix = "PATHPULSE$";
  return text.starts_with(kPrefix) && std::count(text.begin(), text.end(), '$') == 2;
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
  return choice<variable_with_expression, dynamic_array_allocation, class_allocation>(in);
}

// Remembered: a data type is kept only where a declaration assignment follows it, and the list
// of them then reads the same first one again.
Parsed<VariableDeclAssignment*> first_variable_decl_assignment_parser(ParserInput& in) {
  return remembered<variable_decl_assignment_parser>(in);
}

// class_new ::= [ class_scope ] new [ ( list_of_arguments ) ] | new expression
Parsed<ClassNew*> class_new_parser(ParserInput& in) { return choice<class_construction, class_copy>(in); }

// dynamic_array_new ::= new [ expression ] [ ( expression ) ]
Parsed<DynamicArrayNew*> dynamic_array_new_parser(ParserInput& in) {
  KOLVA_TRY(new_, token(in, TokenKind::New));
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(size, whole_expression(in));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  KOLVA_TRY(initializer, opt_note<dynamic_array_initializer>(in));
  return in.arena.make<DynamicArrayNew>(new_, open, size, close, initializer);
}

// net_decl_assignment ::= net_identifier { unpacked_dimension } [ = expression ]
Parsed<NetDeclAssignment*> net_decl_assignment_parser(ParserInput& in) {
  KOLVA_TRY(name, identifier_as<NetIdentifier>(in));
  KOLVA_TRY(dimensions, unpacked_dimension_repeat0(in));
  KOLVA_TRY(value, opt_token_expression(in, TokenKind::Eq));
  return in.arena.make<NetDeclAssignment>(name, dimensions, value);
}

// defparam_assignment ::= hierarchical_parameter_identifier = constant_mintypmax_expression
Parsed<DefparamAssignment*> defparam_assignment_parser(ParserInput& in) {
  KOLVA_TRY(name, hierarchical_identifier_as<HierarchicalParameterIdentifier>(in));
  KOLVA_TRY(eq, token(in, TokenKind::Eq));
  KOLVA_TRY(value, constant_mintypmax_expression_parser(in));
  return in.arena.make<DefparamAssignment>(name, eq, value);
}

// specparam_assignment ::= specparam_identifier = constant_mintypmax_expression
//   | pulse_control_specparam
// A path-specific name whose value is one constant is a plain assignment.
Parsed<SpecparamAssignment*> specparam_assignment_parser(ParserInput& in) {
  return choice<plain_specparam_assignment,
                lift<SpecparamAssignment::make_pulse_control_specparam, pulse_control_specparam_parser>>(in);
}

// pulse_control_specparam ::= PATHPULSE$ = ( reject_limit_value [ , error_limit_value ] )
//   | PATHPULSE$specify_input_terminal_descriptor$specify_output_terminal_descriptor
//     = ( reject_limit_value [ , error_limit_value ] )
Parsed<PulseControlSpecparam*> pulse_control_specparam_parser(ParserInput& in) {
  using P = PulseControlSpecparam;
  return choice<pulse_limits<P::AllPaths_t, P::make_all_paths, token_of<TokenKind::PathpulseDollar>>,
                pulse_limits<P::PathSpecific_t, P::make_path_specific, pathpulse_pathspecific_path_parser>>(in);
}

// PATHPULSE$specify_input_terminal_descriptor$specify_output_terminal_descriptor: one simple
// identifier, whose terminals stay in its text.
Parsed<Identifier*> pathpulse_pathspecific_path_parser(ParserInput& in) {
  const SpannedToken* next = in.next_of(kNameKinds);
  if (next != nullptr && next->kind() == TokenKind::SimpleIdentifier && names_a_path(next->text())) {
    return identifier_parser(in);
  }
  const Parsed<Identifier*> refused = next != nullptr ? Parsed<Identifier*>(in.fail()) : identifier_parser(in);
  return with_expected_label(in, refused, kPathpulsePathLabel);
}

Parsed<VariableDeclAssignment::Variable_2_t> opt_token_expression(ParserInput& in, TokenKind t) {
  return opt_token_item(in, t, whole_expression);
}

}  // namespace kolva_parser
