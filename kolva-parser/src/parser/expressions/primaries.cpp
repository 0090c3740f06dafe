#include "kolva-parser/src/parser/expressions/primaries.hpp"

#include <array>
#include <type_traits>

#include "kolva-parser/src/parser/behavioral_statements/patterns.hpp"
#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/assertion_declarations.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/net_and_variable_types.hpp"
#include "kolva-parser/src/parser/declarations/let_declarations.hpp"
#include "kolva-parser/src/parser/expressions/concatenations.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/expressions/numbers.hpp"
#include "kolva-parser/src/parser/expressions/strings.hpp"
#include "kolva-parser/src/parser/expressions/subroutine_calls.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/declarations/declaration_data_types/net_and_variable_types.hpp"
#include "kolva-syntax/generated/expressions/expressions.hpp"
#include "kolva-syntax/generated/expressions/numbers.hpp"
#include "kolva-syntax/generated/expressions/primaries.hpp"
#include "kolva-syntax/generated/expressions/strings.hpp"
#include "kolva-syntax/generated/expressions/subroutine_calls.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"

#include "kolva-parser/src/parser/expressions/primaries.fast.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

using C = ConstantPrimary;


// ( constant_mintypmax_expression )
Parsed<ConstantPrimary*> parenthesised_constant_primary(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(expression, constant_mintypmax_expression_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return C::make_mintypmax_expression(in.arena, open, expression, close);
}

Parsed<ConstantPrimary*> constant_assignment_pattern(ParserInput& in) {
  if (refuses<unless_pattern_after_type, constant_assignment_pattern>(in)) return Failure{ParseError::Mode::Backtrack};
  KOLVA_TRY(pattern, assignment_pattern_expression_parser(in));
  return C::make_constant_assignment_pattern_expression(in.arena,
                                                        in.arena.make<ConstantAssignmentPatternExpression>(pattern));
}

// ps_parameter_identifier constant_select
Parsed<ConstantPrimary*> parameter_primary(ParserInput& in) {
  KOLVA_TRY(name, ps_parameter_identifier_parser(in));
  KOLVA_TRY(select, constant_select_parser(in));
  return C::make_ps_parameter(in.arena, name, select);
}

// specparam_identifier [ [ constant_range_expression ] ]
Parsed<ConstantPrimary*> specparam_primary(ParserInput& in) {
  KOLVA_TRY(name, identifier_as<SpecparamIdentifier>(in));
  KOLVA_TRY(range, opt_constant_range(in));
  return C::make_specparam(in.arena, name, range);
}

// [ package_scope | class_scope ] enum_identifier
Parsed<ConstantPrimary*> enum_primary(ParserInput& in) {
  KOLVA_TRY(scope, opt_note<package_or_class_scope_parser>(in));
  KOLVA_TRY(name, identifier_as<EnumIdentifier>(in));
  return C::make_enum(in.arena, scope, name);
}

// constant_concatenation [ [ constant_range_expression ] ]
Parsed<ConstantPrimary*> constant_concatenation_primary(ParserInput& in) {
  KOLVA_TRY(concatenation, constant_concatenation_parser(in));
  KOLVA_TRY(range, opt_constant_range(in));
  return C::make_concatenation(in.arena, concatenation, range);
}

// constant_multiple_concatenation [ [ constant_range_expression ] ]
Parsed<ConstantPrimary*> constant_multiple_concatenation_primary(ParserInput& in) {
  KOLVA_TRY(concatenation, constant_multiple_concatenation_parser(in));
  KOLVA_TRY(range, opt_constant_range(in));
  return C::make_multiple_concatenation(in.arena, concatenation, range);
}

Parsed<ConstantPrimary*> constant_let_expression(ParserInput& in) {
  KOLVA_TRY(let, let_expression_parser(in));
  return C::make_constant_let_expression(in.arena, in.arena.make<ConstantLetExpression>(let));
}

// [ constant_range_expression ]
Parsed<ConstantPrimary::Specparam_1_t> constant_range(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(range, constant_range_expression_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return tuple(in.arena, open, range, close);
}

// Whether a call is a name through a class scope and nothing more, as C#(8)::W.
bool class_scoped_name(const SubroutineCall* call) {
  if (call->alt != SubroutineCall::Alt::TfCall) return false;
  const TfCall* tf_call = call->tf_call;
  return tf_call->name->alt == PsOrHierarchicalTfIdentifier::Alt::ClassScoped && tf_call->attributes.size() == 0 &&
         tf_call->arguments == nullptr;
}

Parsed<ConstantPrimary*> constant_function_call_primary(ParserInput& in) {
  KOLVA_TRY(call, constant_function_call_alternative(in));
  // A name through a class scope is a parameter unless arguments follow it.
  if (class_scoped_name(call->_0->function_subroutine_call->subroutine_call)) return in.fail();
  return C::make_function_call(in.arena, call);
}

// The tries after the cast. A name is read as a function call (no symbol table says otherwise)
// unless a select that is no range follows it; the specparam, genvar and enum forms are reached
// only where the parameter form fails, which it never does after a name.
Parsed<ConstantPrimary*> constant_primary_after_cast(ParserInput& in) {
  return choice<lift<C::make_primary_literal, primary_literal_parser>,
                parenthesised_constant_primary,
                constant_function_call_primary,
                parameter_primary,
                specparam_primary,
                lift<C::make_genvar_identifier, identifier_as<GenvarIdentifier>>,
                enum_primary,
                lift<C::make_empty_unpacked_array_concatenation, empty_unpacked_array_concatenation_parser>,
                constant_concatenation_primary,
                constant_multiple_concatenation_primary,
                constant_let_expression,
                lift<C::make_type_reference, type_reference_parser>>(in);
}

// The casting type and its ' ( of a cast.
struct CastOpening {
  CastingType* casting_type;
  Metadata apostrophe;
  Metadata open;
};

// ps_parameter_identifier constant_select ' (, the casting type a constant primary with selects
Parsed<CastOpening> selected_cast_opening(ParserInput& in) {
  KOLVA_TRY(primary, parameter_primary(in));
  KOLVA_TRY(apostrophe, token(in, TokenKind::Apost));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  return CastOpening{CastingType::make_constant_primary(in.arena, primary), apostrophe, open};
}

// The ' ( after the casting type `type` read from `start`. A name read as a simple type stops
// before its selects, CVA6Cfg.XLEN'(x): there it is read again as a constant primary with
// selects. Out of line, off the stack of every nested cast.
[[gnu::noinline]] Parsed<CastOpening> cast_opening_rest(ParserInput& in, CastingType* type, Cursor start) {
  const Parsed<Metadata> apostrophe = token(in, TokenKind::Apost);
  if (!apostrophe) {
    if (type->alt != CastingType::Alt::SimpleType || in.next_of({TokenKind::Period, TokenKind::Bracket}) == nullptr) {
      return apostrophe.failure();
    }
    KOLVA_TRY(selected, read_further<CastOpening>(in, start, selected_cast_opening));
    if (selected.casting_type == nullptr) return apostrophe.failure();
    return selected;
  }
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  return CastOpening{type, *apostrophe, open};
}

Parsed<CastOpening> cast_opening(ParserInput& in) {
  if (refuses<unless_cast_after_name, cast_opening>(in)) return Failure{ParseError::Mode::Backtrack};
  const Cursor start = in.checkpoint();
  KOLVA_TRY(type, casting_type_parser(in));
  return cast_opening_rest(in, type, start);
}

constexpr char kNumber[] = "a number";

Parsed<PrimaryLiteral*> number_literal(ParserInput& in) {
  return lift<PrimaryLiteral::make_number, labelled<number_parser, kNumber>>(in);
}

// The number of a time literal: one of the two is set.
struct TimeValue {
  FixedPointNumber* fixed_point;
  UnsignedNumber* unsigned_number;
};

Parsed<TimeValue> fixed_point_time_value(ParserInput& in) {
  KOLVA_TRY(number, fixed_point_number_parser(in));
  return TimeValue{number, nullptr};
}

Parsed<TimeValue> unsigned_time_value(ParserInput& in) {
  KOLVA_TRY(number, unsigned_number_parser(in));
  return TimeValue{nullptr, number};
}

struct TimeUnitSpelling {
  std::string_view text;
  TimeUnit* (*make)(Arena&, Metadata);
};

constexpr TimeUnitSpelling kTimeUnits[] = {
    {"s", TimeUnit::make_s},   {"ms", TimeUnit::make_ms}, {"us", TimeUnit::make_us},
    {"ns", TimeUnit::make_ns}, {"ps", TimeUnit::make_ps}, {"fs", TimeUnit::make_fs},
};

using ConstantBitSelectItem = ConstantBitSelect::selects_item;

// [ constant_expression ]
Parsed<ConstantBitSelectItem> constant_bit_select_item(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(index, constant_expression_bp_parser(in, 0));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return ConstantBitSelectItem{open, index, close};
}

}  // namespace

// constant_primary ::= primary_literal | ps_parameter_identifier constant_select
//   | specparam_identifier [ [ constant_range_expression ] ] | genvar_identifier
//   | formal_port_identifier constant_select | [ package_scope | class_scope ] enum_identifier
//   | empty_unpacked_array_concatenation | constant_concatenation [ [ constant_range_expression ] ]
//   | constant_multiple_concatenation [ [ constant_range_expression ] ]
//   | constant_function_call [ [ constant_range_expression ] ] | constant_let_expression
//   | ( constant_mintypmax_expression ) | constant_cast | constant_assignment_pattern_expression
//   | type_reference | null
Parsed<ConstantPrimary*> constant_primary_parser(ParserInput& in) {
  if (ConstantPrimary* lone = lone_reading<lone_constant_primary, constant_primary_parser>(in)) return lone;
  return settled_choice<kConstantPrimaryAfterCastFirst,
                        lift<C::make_null, token_of<TokenKind::Null>>,
                        constant_assignment_pattern,
                        lift<C::make_constant_cast, constant_cast_parser>,
                        constant_primary_after_cast>(in);
}

// constant_cast ::= casting_type ' ( constant_expression )
Parsed<ConstantCast*> constant_cast_parser(ParserInput& in) {
  KOLVA_TRY(opening, cast_opening(in));
  KOLVA_TRY(expression, constant_expression_bp_parser(in, 0));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return in.arena.make<ConstantCast>(opening.casting_type, opening.apostrophe, opening.open, expression, close);
}

// cast ::= casting_type ' ( expression )
Parsed<Cast*> cast_parser(ParserInput& in) {
  KOLVA_TRY(opening, cast_opening(in));
  KOLVA_TRY(expression, expression_bp_parser(in, 0));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return in.arena.make<Cast>(opening.casting_type, opening.apostrophe, opening.open, expression, close);
}

// The constant primary without its cast, for the type of a cast.
Parsed<ConstantPrimary*> constant_primary_no_cast_parser(ParserInput& in) {
  return choice<lift<C::make_null, token_of<TokenKind::Null>>,
                constant_assignment_pattern,
                constant_primary_after_cast>(in);
}

// constant_function_call [ [ constant_range_expression ] ]
Parsed<ConstantPrimary::FunctionCall_t> constant_function_call_alternative(ParserInput& in) {
  KOLVA_TRY(call, subroutine_call_parser(in));
  ConstantFunctionCall* function = in.arena.make<ConstantFunctionCall>(in.arena.make<FunctionSubroutineCall>(call));
  KOLVA_TRY(range, opt_constant_range(in));
  // A select the range did not take makes the name a parameter with selects.
  if (in.next_of({TokenKind::Bracket, TokenKind::Period}) != nullptr) return in.fail();
  return tuple(in.arena, function, range);
}

// [ [ constant_range_expression ] ]
Parsed<ConstantPrimary::Specparam_1_t> opt_constant_range(ParserInput& in) { return opt_note<constant_range>(in); }

bool is_class_scoped_parameter(const ConstantExpression* expression) {
  if (expression->alt != ConstantExpression::Alt::Primary) return false;
  const ConstantPrimary* primary = expression->primary;
  if (primary->alt != ConstantPrimary::Alt::PsParameter) return false;
  const PsParameterIdentifier* name = primary->ps_parameter->_0;
  if (primary->ps_parameter->_1 != &kNoConstantSelect || name->alt != PsParameterIdentifier::Alt::Scoped) return false;
  const PackageOrClassScope* scope = name->scoped->_0;
  return scope != nullptr && scope->alt == PackageOrClassScope::Alt::ClassScope;
}

// primary_literal ::= number | time_literal | unbased_unsized_literal | string_literal
Parsed<PrimaryLiteral*> primary_literal_parser(ParserInput& in) {
  // The time literal first: a number followed by a unit is never a number and a stray name.
  // Mostly no unit follows, and the time literal is refused.
  if (refuses<unless_unit_follows_number, time_literal_parser>(in)) return number_literal(in);
  return choice<lift<PrimaryLiteral::make_time_literal, time_literal_parser>,
                number_literal,
                lift<PrimaryLiteral::make_unbased_unsized_literal, unbased_unsized_literal_parser>,
                lift<PrimaryLiteral::make_string_literal, string_literal_parser>>(in);
}

// time_literal ::= unsigned_number time_unit | fixed_point_number time_unit
Parsed<TimeLiteral*> time_literal_parser(ParserInput& in) {
  // Tried at every number, which mostly has no unit after it.
  if (refuses<unless_unit_follows, time_literal_parser>(in)) return Failure{ParseError::Mode::Backtrack};
  KOLVA_TRY(value, choice<fixed_point_time_value, unsigned_time_value>(in));
  KOLVA_TRY(unit, time_unit_parser(in));
  if (value.fixed_point != nullptr) {
    return TimeLiteral::make_fixed_point(in.arena, value.fixed_point, unit);
  }
  return TimeLiteral::make_unsigned(in.arena, value.unsigned_number, unit);
}

// time_unit ::= s | ms | us | ns | ps | fs
Parsed<TimeUnit*> time_unit_parser(ParserInput& in) {
  // Only a unit written directly after its number makes a time literal: "#1 s" delays the name s.
  const SpannedToken* next = in.next_of(TokenKind::SimpleIdentifier);
  if (next != nullptr && next->touches_number()) {
    for (const TimeUnitSpelling& unit : kTimeUnits) {
      if (next->text() != unit.text) continue;
      in.advance();
      return unit.make(in.arena, Metadata{&next->span});
    }
  }
  return fail_with_label(in, "a time unit");
}

// constant_bit_select ::= { [ constant_expression ] }
Parsed<ConstantBitSelect*> constant_bit_select_parser(ParserInput& in) {
  if (refuses<unless_first<TokenKind::Bracket>, constant_bit_select_parser, Refused::Empty>(in)) {
    return shared_record(kNoConstantBitSelect);
  }
  KOLVA_TRY(selects, fold_repeat0_(in, constant_bit_select_item));
  if (selects.empty()) return shared_record(kNoConstantBitSelect);
  return in.arena.make<ConstantBitSelect>(selects);
}

namespace {


// . member_identifier bit_select, kept only when a further . follows it; `Bits` is the bit
// select of the select's form, constant or not.
template <class Bits, Parsed<Bits*> (*bits)(ParserInput&)>
Parsed<Tuple3<Metadata, MemberIdentifier*, Bits*>> member_select(ParserInput& in) {
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(member, identifier_as<MemberIdentifier>(in));
  KOLVA_TRY(select, bits(in));
  KOLVA_TRY(next_period, peek_token(in, TokenKind::Period));
  return Tuple3<Metadata, MemberIdentifier*, Bits*>{period, member, select};
}

template <class Bits>
using MemberChain = Tuple3<List<Tuple3<Metadata, MemberIdentifier*, Bits*>>, Metadata, MemberIdentifier*>;

// { . member_identifier bit_select } . member_identifier
template <class Bits, Parsed<Bits*> (*bits)(ParserInput&)>
Parsed<MemberChain<Bits>*> member_select_chain(ParserInput& in) {
  KOLVA_TRY(members, fold_repeat0_(in, member_select<Bits, bits>));
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(member, identifier_as<MemberIdentifier>(in));
  return tuple(in.arena, members, period, member);
}

template <class Range>
using PartSelect = Tuple3<Metadata, Range*, Metadata>;

// [ part_select_range ], `Range` the range of the select's form, constant or not
template <class Range, Parsed<Range*> (*range_parser)(ParserInput&)>
Parsed<PartSelect<Range>*> part_select(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(range, range_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return tuple(in.arena, open, range, close);
}

// base t constant_expression, for t one of +: and -:; the base is a constant expression in the
// constant form and an expression otherwise.
template <class Range, class Base, Parsed<Base*> (*base_parser)(ParserInput&), TokenKind t,
          Range* (*make)(Arena&, Tuple3<Base*, Metadata, ConstantExpression*>*)>
Parsed<Range*> indexed_range(ParserInput& in) {
  KOLVA_TRY(base, base_parser(in));
  KOLVA_TRY(op, token(in, t));
  KOLVA_TRY(width, constant_expression_bp_parser(in, 0));
  return make(in.arena, tuple(in.arena, base, op, width));
}

template <TokenKind t, ConstantIndexedRange* (*make)(Arena&, ConstantIndexedRange::Plus_t)>
Parsed<ConstantIndexedRange*> constant_indexed_range(ParserInput& in) {
  return indexed_range<ConstantIndexedRange, ConstantExpression, whole_constant_expression, t, make>(in);
}

template <TokenKind t, IndexedRange* (*make)(Arena&, IndexedRange::Plus_t)>
Parsed<IndexedRange*> expression_indexed_range(ParserInput& in) {
  return indexed_range<IndexedRange, Expression, whole_expression, t, make>(in);
}

using BitSelectItem = BitSelect::selects_item;

// [ expression ]
Parsed<BitSelectItem> bit_select_item(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(index, expression_bp_parser(in, 0));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return BitSelectItem{open, index, close};
}

// constant_range with $ among the operands of its bounds
Parsed<PartSelectRange*> queue_slice_range(ParserInput& in) {
  KOLVA_TRY(left, part_select_bound_parser(in));
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  KOLVA_TRY(right, part_select_bound_parser(in));
  return PartSelectRange::make_constant_range(in.arena, in.arena.make<ConstantRange>(left, colon, right));
}

// The part-select at `start` read again where it failed, a queue's slice with $ in its bounds:
// q[1:$], q[0:$-1]. Undone without a trace where it fails too.
[[gnu::noinline]] Parsed<PartSelectRange*> queue_slice(ParserInput& in, Cursor start) {
  KOLVA_TRY(slice, attempt<PartSelectRange*>(in, start, queue_slice_range));
  if (slice == nullptr) return Failure{ParseError::Mode::Backtrack};
  return slice;
}

// [ class_qualifier | package_scope ] hierarchical_identifier select
Parsed<Primary*> hierarchical_primary(ParserInput& in) {
  KOLVA_TRY(scope, opt_note<class_qualifier_or_package_scope_parser>(in));
  KOLVA_TRY(name, hierarchical_identifier_parser(in));
  KOLVA_TRY(select, select_parser(in));
  // Before one of these tokens the name begins a call, a method call, an assignment pattern or a
  // cast, which other forms read; this one fails at that token, expecting nothing.
  if (primary_reject_followers(in)) return in.fail();
  return Primary::make_hierarchical(in.arena, scope, name, select);
}

// implicit_class_handle .
Parsed<ImplicitClassHandleOrClassScope*> implicit_class_handle_qualifier(ParserInput& in) {
  KOLVA_TRY(handle, implicit_class_handle_parser(in));
  KOLVA_TRY(period, token(in, TokenKind::Period));
  return ImplicitClassHandleOrClassScope::make_implicit_class_handle(in.arena, handle, period);
}

// [ range_expression ]
Parsed<Primary::Concatenation_1_t> range(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(expression, range_expression_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return tuple(in.arena, open, expression, close);
}



// function_subroutine_call [ [ range_expression ] ]
Parsed<Primary*> function_call_primary(ParserInput& in) {
  KOLVA_TRY(call, subroutine_call_parser(in));
  KOLVA_TRY(selected, optional_range_expression(in));
  return Primary::make_function_call(in.arena, in.arena.make<FunctionSubroutineCall>(call), selected);
}

Parsed<ModulePathPrimary*> module_path_call(ParserInput& in) {
  KOLVA_TRY(call, subroutine_call_parser(in));
  return ModulePathPrimary::make_function_subroutine_call(in.arena, in.arena.make<FunctionSubroutineCall>(call));
}

// ( module_path_mintypmax_expression )
Parsed<ModulePathPrimary*> parenthesised_module_path_primary(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(expression, module_path_mintypmax_expression_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return ModulePathPrimary::make_mintypmax_expression(in.arena, open, expression, close);
}

}  // namespace

// ( mintypmax_expression )
Parsed<Primary*> parenthesised_primary(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(expression, mintypmax_expression_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return Primary::make_mintypmax_expression(in.arena, open, expression, close);
}

// concatenation [ [ range_expression ] ]
Parsed<Primary*> concatenation_primary(ParserInput& in) {
  KOLVA_TRY(concatenation, concatenation_parser(in));
  KOLVA_TRY(selected, optional_range_expression(in));
  return Primary::make_concatenation(in.arena, concatenation, selected);
}

// multiple_concatenation [ [ range_expression ] ]
Parsed<Primary*> multiple_concatenation_primary(ParserInput& in) {
  KOLVA_TRY(concatenation, multiple_concatenation_parser(in));
  KOLVA_TRY(selected, optional_range_expression(in));
  return Primary::make_multiple_concatenation(in.arena, concatenation, selected);
}

namespace {

// The tries after the cast.
Parsed<Primary*> primary_after_cast(ParserInput& in) {
  using P = Primary;
  return settled_choice<kParenthesisedPrimaryFirst,
                        lift<P::make_primary_literal, primary_literal_parser>,
                        lift<P::make_empty_unpacked_array_concatenation, empty_unpacked_array_concatenation_parser>,
                        concatenation_primary,
                        multiple_concatenation_primary,
                        function_call_primary,
                        lift<P::make_let_expression, let_expression_parser>,
                        parenthesised_primary,
                        lift<P::make_streaming_concatenation, streaming_concatenation_parser>,
                        lift<P::make_sequence_method_call, sequence_method_call_parser>,
                        lift<P::make_this, token_of<TokenKind::This>>,
                        lift<P::make_dollar, token_of<TokenKind::Dollar>>,
                        lift<P::make_null, token_of<TokenKind::Null>>>(in);
}

}  // namespace

Parsed<Primary*> assignment_pattern_primary(ParserInput& in) {
  if (refuses<unless_pattern_after_type, assignment_pattern_primary>(in)) return Failure{ParseError::Mode::Backtrack};
  return lift<Primary::make_assignment_pattern_expression, assignment_pattern_expression_parser>(in);
}

// primary ::= primary_literal | [ class_qualifier | package_scope ] hierarchical_identifier select
//   | empty_unpacked_array_concatenation | concatenation [ [ range_expression ] ]
//   | multiple_concatenation [ [ range_expression ] ]
//   | function_subroutine_call [ [ range_expression ] ] | let_expression
//   | ( mintypmax_expression ) | cast | assignment_pattern_expression
//   | streaming_concatenation | sequence_method_call | this | $ | null
Parsed<Primary*> primary_parser(ParserInput& in) {
  if (Primary* lone = lone_reading<lone_primary, primary_parser>(in)) return lone;
  // The name first: the forms after it tell themselves apart by what follows a name.
  using P = Primary;
  return settled_choice<kPrimaryAfterCastFirst,
                        hierarchical_primary,
                        assignment_pattern_primary,
                        lift<P::make_cast, cast_parser>,
                        primary_after_cast>(in);
}

// [ [ range_expression ] ]
Parsed<Primary::Concatenation_1_t> optional_range_expression(ParserInput& in) { return opt_note<range>(in); }

// type_reference as an operand
Parsed<Expression*> type_reference_operand_parser(ParserInput& in) {
  KOLVA_TRY(reference, type_reference_parser(in));
  return Expression::make_primary(in.arena, Primary::make_type_reference(in.arena, reference));
}

// range_expression ::= expression | part_select_range
Parsed<RangeExpression*> range_expression_parser(ParserInput& in) {
  // Every part select begins with an expression: the part select first.
  return choice<lift<RangeExpression::make_part_select_range, part_select_range_parser>,
                lift<RangeExpression::make_expression, expression_bp_parser, 0>>(in);
}

// ( . with '; consumes nothing.
bool primary_reject_followers(ParserInput& in) {
  return in.next_of({TokenKind::Paren, TokenKind::Period, TokenKind::With, TokenKind::Apost}) != nullptr;
}

// module_path_primary ::= number | identifier | module_path_concatenation
//   | module_path_multiple_concatenation | function_subroutine_call
//   | ( module_path_mintypmax_expression )
Parsed<ModulePathPrimary*> module_path_primary_parser(ParserInput& in) {
  // The identifier takes a name whatever follows it, so a call is reached only when it begins
  // with something else: a system name, randomize, a keyword scope.
  using M = ModulePathPrimary;
  return choice<lift<M::make_number, labelled<number_parser, kNumber>>,
                lift<M::make_identifier, identifier_parser>,
                lift<M::make_module_path_concatenation, module_path_concatenation_parser>,
                lift<M::make_module_path_multiple_concatenation, module_path_multiple_concatenation_parser>,
                module_path_call,
                parenthesised_module_path_primary>(in);
}

// class_qualifier ::= [ local :: ] [ implicit_class_handle . | class_scope ]
Parsed<ClassQualifier*> class_qualifier_parser(ParserInput& in) {
  // Tried at every name of a primary, which mostly has no class scope: where the fast mode
  // refuses the scope, the qualifier is the empty one.
  if (refuses<unless_after_name<TokenKind::ColonColon, TokenKind::Pound>, class_qualifier_parser, Refused::Empty>(in)) {
    return shared_record(kNoClassQualifier);
  }
  KOLVA_TRY(local, opt_token_pair(in, TokenKind::Local, TokenKind::ColonColon));
  KOLVA_TRY(scope, opt_note<implicit_class_handle_or_class_scope_parser>(in));
  if (local == nullptr && scope == nullptr) return shared_record(kNoClassQualifier);
  return in.arena.make<ClassQualifier>(local, scope);
}

// [ class_qualifier | package_scope ]
Parsed<ClassQualifierOrPackageScope*> class_qualifier_or_package_scope_parser(ParserInput& in) {
  // The class qualifier takes empty input, so the package scope is never reached: p:: is read
  // as a class scope.
  KOLVA_TRY(qualifier, class_qualifier_parser(in));
  if (qualifier == &kNoClassQualifier) return shared_record(kNoClassQualifierOrPackageScope);
  return ClassQualifierOrPackageScope::make_class_qualifier(in.arena, qualifier);
}

// implicit_class_handle . | class_scope
Parsed<ImplicitClassHandleOrClassScope*> implicit_class_handle_or_class_scope_parser(ParserInput& in) {
  return choice<implicit_class_handle_qualifier,
                lift<ImplicitClassHandleOrClassScope::make_class_scope, class_scope_parser>>(in);
}

// select ::= [ { . member_identifier bit_select } . member_identifier ] bit_select
//   [ [ part_select_range ] ]
Parsed<Select*> select_parser(ParserInput& in) {
  // Mostly no part of it begins at the cursor: the select is empty.
  if (refuses<unless_first<TokenKind::Period, TokenKind::Bracket>, select_parser, Refused::Empty>(in)) {
    return shared_record(kNoSelect);
  }
  KOLVA_TRY(members, (opt_note<member_select_chain<BitSelect, bit_select_parser>>(in)));
  KOLVA_TRY(bits, bit_select_parser(in));
  KOLVA_TRY(part, (opt_note<part_select<PartSelectRange, part_select_range_parser>>(in)));
  if (members == nullptr && bits == &kNoBitSelect && part == nullptr) return shared_record(kNoSelect);
  return in.arena.make<Select>(members, bits, part);
}

// nonrange_select ::= [ { . member_identifier bit_select } . member_identifier ] bit_select
Parsed<NonrangeSelect*> nonrange_select_parser(ParserInput& in) {
  KOLVA_TRY(members, (opt_note<member_select_chain<BitSelect, bit_select_parser>>(in)));
  KOLVA_TRY(bits, bit_select_parser(in));
  return in.arena.make<NonrangeSelect>(members, bits);
}

// bit_select ::= { [ expression ] }
Parsed<BitSelect*> bit_select_parser(ParserInput& in) {
  if (refuses<unless_first<TokenKind::Bracket>, bit_select_parser, Refused::Empty>(in)) {
    return shared_record(kNoBitSelect);
  }
  KOLVA_TRY(selects, fold_repeat0_(in, bit_select_item));
  if (selects.empty()) return shared_record(kNoBitSelect);
  return in.arena.make<BitSelect>(selects);
}

// part_select_range ::= constant_range | indexed_range
Parsed<PartSelectRange*> part_select_range_parser(ParserInput& in) {
  using R = PartSelectRange;
  const Cursor start = in.checkpoint();
  const Parsed<R*> range = choice<lift<R::make_constant_range, constant_range_parser>,
                                  lift<R::make_indexed_range, indexed_range_alternatives>>(in);
  if (range || range.is_cut()) return range;
  return queue_slice(in, start);
}

// indexed_range ::= expression +: constant_expression | expression -: constant_expression
Parsed<IndexedRange*> indexed_range_alternatives(ParserInput& in) {
  return choice<expression_indexed_range<TokenKind::PlusColon, IndexedRange::make_plus>,
                expression_indexed_range<TokenKind::MinusColon, IndexedRange::make_minus>>(in);
}

// constant_select ::= [ { . member_identifier constant_bit_select } . member_identifier ]
//   constant_bit_select [ [ constant_part_select_range ] ]
Parsed<ConstantSelect*> constant_select_parser(ParserInput& in) {
  if (refuses<unless_first<TokenKind::Period, TokenKind::Bracket>, constant_select_parser, Refused::Empty>(in)) {
    return shared_record(kNoConstantSelect);
  }
  KOLVA_TRY(members, (opt_note<member_select_chain<ConstantBitSelect, constant_bit_select_parser>>(in)));
  KOLVA_TRY(bits, constant_bit_select_parser(in));
  KOLVA_TRY(part, (opt_note<part_select<ConstantPartSelectRange, constant_part_select_range_parser>>(in)));
  if (members == nullptr && bits == &kNoConstantBitSelect && part == nullptr) return shared_record(kNoConstantSelect);
  return in.arena.make<ConstantSelect>(members, bits, part);
}

// constant_part_select_range ::= constant_range | constant_indexed_range
Parsed<ConstantPartSelectRange*> constant_part_select_range_parser(ParserInput& in) {
  return choice<lift<ConstantPartSelectRange::make_constant_range, constant_range_parser>,
                lift<ConstantPartSelectRange::make_constant_indexed_range, constant_indexed_range_alternatives>>(in);
}

// constant_indexed_range ::= constant_expression +: constant_expression
//   | constant_expression -: constant_expression
Parsed<ConstantIndexedRange*> constant_indexed_range_alternatives(ParserInput& in) {
  return choice<constant_indexed_range<TokenKind::PlusColon, ConstantIndexedRange::make_plus>,
                constant_indexed_range<TokenKind::MinusColon, ConstantIndexedRange::make_minus>>(in);
}

}  // namespace kolva_parser
