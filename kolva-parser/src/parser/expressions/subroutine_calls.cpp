#include "kolva-parser/src/parser/expressions/subroutine_calls.hpp"

#include "kolva-parser/src/parser/behavioral_statements/patterns.hpp"
#include "kolva-parser/src/parser/behavioral_statements/timing_control_statements.hpp"
#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/assertion_declarations.hpp"
#include "kolva-parser/src/parser/declarations/declaration_assignments.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/net_and_variable_types.hpp"
#include "kolva-parser/src/parser/declarations/let_declarations.hpp"
#include "kolva-parser/src/parser/expressions/concatenations.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/expressions/primaries.hpp"
#include "kolva-parser/src/parser/general/attributes.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/source_text/constraints.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/expressions/primaries.hpp"

#include "kolva-parser/src/parser/expressions/subroutine_calls.fast.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

using Ordered = ListOfArguments::Ordered_t;
using NamedArgument = ListOfArguments::Ordered_2_item;

// [ expression ], an argument that may be left empty
Parsed<Expression*> optional_argument(ParserInput& in) { return opt_note<whole_expression>(in); }

// , . identifier ( [ expression ] )
Parsed<NamedArgument> named_argument(ParserInput& in) {
  KOLVA_TRY(comma, token(in, TokenKind::Comma));
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(name, identifier_parser(in));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(argument, optional_argument(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return NamedArgument{comma, period, name, open, argument, close};
}

// , [ expression ], refused where a named argument begins after the comma
Parsed<ListOfArguments::Ordered_1_item> positional_argument(ParserInput& in) {
  KOLVA_TRY(comma, token(in, TokenKind::Comma));
  if (in.next_of(TokenKind::Period) != nullptr) return in.fail();
  KOLVA_TRY(argument, optional_argument(in));
  return ListOfArguments::Ordered_1_item{comma, argument};
}

// . identifier ( [ expression ] ) { , . identifier ( [ expression ] ) }
Parsed<ListOfArguments*> named_arguments(ParserInput& in) {
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(name, identifier_parser(in));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(argument, optional_argument(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  KOLVA_TRY(further, fold_repeat0_(in, named_argument));
  return ListOfArguments::make_named(in.arena, period, name, open, argument, close, further);
}

// [ expression ] { , [ expression ] } { , . identifier ( [ expression ] ) }
Parsed<ListOfArguments*> ordered_arguments(ParserInput& in) {
  KOLVA_TRY(first, optional_argument(in));
  KOLVA_TRY(positional, fold_repeat0_(in, positional_argument));
  KOLVA_TRY(named, fold_repeat0_(in, named_argument));
  return ListOfArguments::make_ordered(in.arena, first, positional, named);
}

// ( list_of_arguments )
Parsed<TfCall::arguments_t> bracketed_arguments(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(arguments, list_of_arguments_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return tuple(in.arena, open, arguments, close);
}

// [ std :: ] randomize_call
Parsed<SubroutineCall*> randomize_subroutine_call(ParserInput& in) {
  KOLVA_TRY(scope, opt_token_pair(in, TokenKind::Std, TokenKind::ColonColon));
  KOLVA_TRY(call, randomize_call_parser(in));
  return SubroutineCall::make_randomize(in.arena, scope, call);
}

constexpr char kSystemName[] = "a system tf identifier";

Parsed<SystemTfIdentifier*> system_name(ParserInput& in) {
  return labelled<system_tf_identifier_parser, kSystemName>(in);
}

// system_tf_identifier [ ( list_of_arguments ) ]: brackets, when they stand there, must close
// the list, so that a data type or a clocking event in them is left to the other forms.
Parsed<SystemTfCall*> system_call_with_arguments(ParserInput& in) {
  KOLVA_TRY(name, system_name(in));
  const Parsed<Metadata> open = token(in, TokenKind::Paren);
  if (!open) {
    in.note_failure();
    return SystemTfCall::make_arguments(in.arena, name, nullptr);
  }
  KOLVA_TRY(arguments, list_of_arguments_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return SystemTfCall::make_arguments(in.arena, name, tuple(in.arena, *open, arguments, close));
}

// system_tf_identifier ( data_type [ , expression ] )
Parsed<SystemTfCall*> system_call_with_data_type(ParserInput& in) {
  KOLVA_TRY(name, system_name(in));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(type, data_type_parser(in));
  KOLVA_TRY(expression, opt_token_expression(in, TokenKind::Comma));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return SystemTfCall::make_data_type(in.arena, name, open, type, expression, close);
}

// , [ expression ], refused where a clocking event follows the comma: that one ends the list
Parsed<SystemTfCall::Expressions_3_item> further_system_argument(ParserInput& in) {
  KOLVA_TRY(comma, token(in, TokenKind::Comma));
  KOLVA_TRY(no_event, not_followed_by<clocking_event_parser>(in));
  KOLVA_TRY(argument, optional_argument(in));
  return SystemTfCall::Expressions_3_item{comma, argument};
}

// , [ clocking_event ]
Parsed<SystemTfCall::Expressions_4_t> trailing_clocking_event(ParserInput& in) {
  KOLVA_TRY(comma, token(in, TokenKind::Comma));
  KOLVA_TRY(event, opt_note<clocking_event_parser>(in));
  return tuple(in.arena, comma, event);
}

// system_tf_identifier ( expression { , [ expression ] } [ , [ clocking_event ] ] )
Parsed<SystemTfCall*> system_call_with_expressions(ParserInput& in) {
  KOLVA_TRY(name, system_name(in));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(first, expression_bp_parser(in, 0));
  KOLVA_TRY(further, fold_repeat0_(in, further_system_argument));
  KOLVA_TRY(event, opt_note<trailing_clocking_event>(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return SystemTfCall::make_expressions(in.arena, name, open, first, further, event, close);
}

Parsed<Metadata> period_or_bracket(ParserInput& in) { return token_either(in, TokenKind::Period, TokenKind::Bracket); }

using PathStep = HierarchicalIdentifier::path_item;

// What must follow the . of a receiver's path step for the step to be taken.
using StepFollows = Parsed<bool> (*)(ParserInput&);

// A name and another .: a receiver's path takes no name that a select follows.
constexpr StepFollows kNameThenPeriod = followed_by<identifier_parser, token_of<TokenKind::Period>>;
// A name, its bit selects and another .: a receiver's path read again past such names.
constexpr StepFollows kSelectedNameThenPeriod =
    followed_by<identifier_parser, constant_bit_select_parser, token_of<TokenKind::Period>>;

// identifier constant_bit_select ., taken only when `next` follows, so that the last name of the
// path before the method is left for the select or the method.
template <StepFollows next>
Parsed<PathStep> method_root_path_step(ParserInput& in) {
  if (refuses<unless_second<TokenKind::Bracket, TokenKind::Period>, method_root_path_step<next>>(in)) {
    return Failure{ParseError::Mode::Backtrack};
  }
  KOLVA_TRY(name, identifier_parser(in));
  const Cursor indexed = in.checkpoint();
  KOLVA_TRY(select, constant_bit_select_parser(in));
  // An index with an inside is the select's after the name, which has always read it.
  if (holds_constant_inside(in, indexed, Node(select))) return in.fail_at(indexed);
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(following, next(in));
  return PathStep{name, select, period};
}

// [ $root . ] { identifier constant_bit_select . } identifier, stopping before the method name
template <StepFollows next>
Parsed<HierarchicalIdentifier*> hierarchical_identifier_parser_method_root(ParserInput& in) {
  KOLVA_TRY(root, opt_token_pair(in, TokenKind::DollarRoot, TokenKind::Period));
  KOLVA_TRY(path, fold_repeat0_(in, method_root_path_step<next>));
  KOLVA_TRY(name, identifier_parser(in));
  return in.arena.make<HierarchicalIdentifier>(root, path, name);
}

using MemberItem = Select::member_chain_0_item;

// . member_identifier bit_select, taken only when another member and a . or [ follow it
Parsed<MemberItem> method_root_member_select(ParserInput& in) {
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(member, identifier_as<MemberIdentifier>(in));
  KOLVA_TRY(bits, bit_select_parser(in));
  KOLVA_TRY(next, (followed_by<token_of<TokenKind::Period>, identifier_parser, period_or_bracket>(in)));
  return MemberItem{period, member, bits};
}

// { . member_identifier bit_select } . member_identifier, the last member kept only when a . or
// [ follows it: a member followed by anything else is the method's name.
Parsed<Select::member_chain_t> member_select_chain_method_root(ParserInput& in) {
  KOLVA_TRY(members, fold_repeat0_(in, method_root_member_select));
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(member, identifier_as<MemberIdentifier>(in));
  KOLVA_TRY(next, followed_by<period_or_bracket>(in));
  return tuple(in.arena, members, period, member);
}

// [ part_select_range ]
Parsed<Select::part_select_t> part_select(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(range, part_select_range_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return tuple(in.arena, open, range, close);
}

// select, stopping before the method name
Parsed<Select*> select_parser_method_root(ParserInput& in) {
  KOLVA_TRY(members, opt_note<member_select_chain_method_root>(in));
  KOLVA_TRY(bits, bit_select_parser(in));
  KOLVA_TRY(part, opt_note<part_select>(in));
  return in.arena.make<Select>(members, bits, part);
}

// [ class_qualifier | package_scope ] hierarchical_identifier select, refused before ( : a
// receiver is no call, whose result takes its methods after it.
template <StepFollows next>
Parsed<Primary*> method_call_root_hierarchical_alternative(ParserInput& in) {
  KOLVA_TRY(scope, opt_note<class_qualifier_or_package_scope_parser>(in));
  KOLVA_TRY(name, hierarchical_identifier_parser_method_root<next>(in));
  KOLVA_TRY(select, select_parser_method_root(in));
  if (in.next_of(TokenKind::Paren) != nullptr) return in.fail();
  return Primary::make_hierarchical(in.arena, scope, name, select);
}

// method_identifier { attribute_instance } [ ( list_of_arguments ) ], refused before with,
// which makes the call an array manipulation with its with clause
Parsed<MethodCallBody*> named_method_body(ParserInput& in) {
  KOLVA_TRY(name, identifier_as<MethodIdentifier>(in));
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(arguments, opt_list_of_arguments_parser(in));
  if (in.next_of(TokenKind::With) != nullptr) return in.fail();
  return MethodCallBody::make_named(in.arena, name, attributes, arguments);
}

// with ( expression )
Parsed<ArrayManipulationCall::with_t> with_expression(ParserInput& in) {
  KOLVA_TRY(with, token(in, TokenKind::With));
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(expression, expression_bp_parser(in, 0));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return tuple(in.arena, with, open, expression, close);
}

// ( [ variable_identifier_list | null ] )
Parsed<RandomizeCall::arguments_t> randomize_arguments(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(variables, opt_note<variable_identifier_list_or_null_parser>(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return tuple(in.arena, open, variables, close);
}

// identifier_list ::= identifier { , identifier }
Parsed<IdentifierList*> identifier_list(ParserInput& in) {
  KOLVA_TRY(first, identifier_parser(in));
  KOLVA_TRY(rest, separated_tail(in, TokenKind::Comma, identifier_parser));
  return in.arena.make<IdentifierList>(first, rest);
}

// variable_identifier_list ::= variable_identifier { , variable_identifier }
Parsed<VariableIdentifierListOrNull*> variable_identifier_list(ParserInput& in) {
  KOLVA_TRY(first, identifier_as<VariableIdentifier>(in));
  KOLVA_TRY(rest, separated_tail(in, TokenKind::Comma, identifier_as<VariableIdentifier>));
  return VariableIdentifierListOrNull::make_variable_identifier_list(in.arena,
                                                                    in.arena.make<VariableIdentifierList>(first, rest));
}

// ( [ identifier_list ] )
Parsed<RandomizeCall::with_1_t> constrained_names(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(names, opt_note<identifier_list>(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return tuple(in.arena, open, names, close);
}

// with [ ( [ identifier_list ] ) ] constraint_block
Parsed<RandomizeCall::with_t> inline_constraints(ParserInput& in) {
  KOLVA_TRY(with, token(in, TokenKind::With));
  KOLVA_TRY(names, opt_note<constrained_names>(in));
  KOLVA_TRY(block, constraint_block_parser(in));
  return tuple(in.arena, with, names, block);
}

using AMN = ArrayMethodName;

}  // namespace

// subroutine_call ::= tf_call | system_tf_call | method_call | [ std :: ] randomize_call
Parsed<SubroutineCall*> subroutine_call_parser(ParserInput& in) {
  // The method call before the task call, which would take its receiver as the task's name.
  using S = SubroutineCall;
  return choice<randomize_subroutine_call,
                lift<S::make_method_call, method_call_parser>,
                lift<S::make_tf_call, tf_call_parser>,
                lift<S::make_system_tf_call, system_tf_call_parser>>(in);
}

// tf_call ::= ps_or_hierarchical_tf_identifier { attribute_instance } [ ( list_of_arguments ) ]
Parsed<TfCall*> tf_call_parser(ParserInput& in) {
  KOLVA_TRY(name, ps_or_hierarchical_tf_identifier_parser(in));
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(arguments, opt_list_of_arguments_parser(in));
  return in.arena.make<TfCall>(name, attributes, arguments);
}

// system_tf_call ::= system_tf_identifier [ ( list_of_arguments ) ]
//   | system_tf_identifier ( data_type [ , expression ] )
//   | system_tf_identifier ( expression { , [ expression ] } [ , [ clocking_event ] ] )
Parsed<SystemTfCall*> system_tf_call_parser(ParserInput& in) {
  // The argument list first: a call whose brackets hold one is never another form, also where its
  // first argument names a type.
  return choice<system_call_with_arguments, system_call_with_data_type, system_call_with_expressions>(in);
}

// list_of_arguments ::= [ expression ] { , [ expression ] } { , . identifier ( [ expression ] ) }
//   | . identifier ( [ expression ] ) { , . identifier ( [ expression ] ) }
Parsed<ListOfArguments*> list_of_arguments_parser(ParserInput& in) {
  // The named form first: the ordered form takes any text, the named list's first . included.
  return choice<named_arguments, ordered_arguments>(in);
}

// [ ( list_of_arguments ) ]
Parsed<TfCall::arguments_t> opt_list_of_arguments_parser(ParserInput& in) { return opt_note<bracketed_arguments>(in); }

// method_call_root ::= primary | implicit_class_handle
Parsed<MethodCallRoot*> method_call_root_parser(ParserInput& in) {
  return choice<lift<MethodCallRoot::make_primary, method_call_root_primary_parser>,
                lift<MethodCallRoot::make_implicit_class_handle, implicit_class_handle_parser>>(in);
}

namespace {

// this . name, qualified as a hierarchical form, where a . follows it for the method: the
// receiver of this.q.push_back(x) is the member q, not this, whose method q would leave the
// rest of the call unread. Where no . follows, nothing is kept, not even what it noted, so the
// tree and errors are those of this alone.
Parsed<Primary*> member_of_this(ParserInput& in) {
  if (in.next_of(TokenKind::This) == nullptr) return in.fail();
  return read_kept_where<Primary*>(in, method_call_root_hierarchical_alternative<kNameThenPeriod>,
                                   [](ParserInput& input) { return input.next_of(TokenKind::Period) != nullptr; });
}

}  // namespace

// The primary of a method call root
Parsed<Primary*> method_call_root_primary_parser(ParserInput& in) {
  // The keywords first, so that this.m() is called on this and not on a qualified name.
  using P = Primary;
  return choice<lift<P::make_dollar, token_of<TokenKind::Dollar>>,
                lift<P::make_null, token_of<TokenKind::Null>>,
                member_of_this,
                lift<P::make_this, token_of<TokenKind::This>>,
                assignment_pattern_primary,
                lift<P::make_primary_literal, primary_literal_parser>,
                method_call_root_hierarchical_alternative<kNameThenPeriod>,
                lift<P::make_empty_unpacked_array_concatenation, empty_unpacked_array_concatenation_parser>,
                concatenation_primary,
                multiple_concatenation_primary,
                lift<P::make_let_expression, let_expression_parser>,
                parenthesised_primary,
                lift<P::make_streaming_concatenation, streaming_concatenation_parser>,
                lift<P::make_sequence_method_call, sequence_method_call_parser>>(in);
}

namespace {

// . method_call_body, a method called on `receiver`
Parsed<MethodCall*> method_call_on(ParserInput& in, Primary* receiver) {
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(body, method_call_body_parser(in));
  return in.arena.make<MethodCall>(MethodCallRoot::make_primary(in.arena, receiver), period, body);
}

// The primary of a call's result with the range the result may take
Primary* call_result(Arena& arena, MethodCall* call, Primary::FunctionCall_1_t range) {
  FunctionSubroutineCall* function = arena.make<FunctionSubroutineCall>(SubroutineCall::make_method_call(arena, call));
  return Primary::make_function_call(arena, function, range);
}

// [ [ range_expression ] ] . method_call_body, a method called on the result of `call`
Parsed<MethodCall*> method_call_on_result(ParserInput& in, MethodCall* call) {
  KOLVA_TRY(range, optional_range_expression(in));
  return method_call_on(in, call_result(in.arena, call, range));
}

// The methods called in turn on the result of `call`: q[i].f().g(). Each is read where the parse
// would stop before it, and undone without a trace where it fails.
Parsed<MethodCall*> calls_on_result(ParserInput& in, MethodCall* call) {
  while (in.next_of({TokenKind::Period, TokenKind::Bracket}) != nullptr) {
    KOLVA_TRY(further, attempt<MethodCall*>(in, [call](ParserInput& input) {
      return method_call_on_result(input, call);
    }));
    if (further == nullptr) break;
    call = further;
  }
  return call;
}

// method_call_root . method_call_body, the receiver a name whose path goes on over names with bit
// selects: a[0].b[1].randomize().
Parsed<MethodCall*> method_call_on_selected_path(ParserInput& in) {
  KOLVA_TRY(receiver, method_call_root_hierarchical_alternative<kSelectedNameThenPeriod>(in));
  return method_call_on(in, receiver);
}

// What follows the method call `call` read from `start`. Where a [ follows, the receiver stopped
// before a name with bit selects, whose name the call took for the method: the call is read
// again with that name in the receiver's path. Then the methods called on its result. Out of
// line, off the stack of every nested call.
[[gnu::noinline]] Parsed<MethodCall*> further_method_calls(ParserInput& in, Cursor start, MethodCall* call) {
  if (in.next_of(TokenKind::Bracket) != nullptr) {
    KOLVA_TRY(selected, read_further<MethodCall*>(in, start, method_call_on_selected_path));
    if (selected != nullptr) call = selected;
  }
  return calls_on_result(in, call);
}

}  // namespace

// method_call ::= method_call_root . method_call_body
Parsed<MethodCall*> method_call_parser(ParserInput& in) {
  if (refuses<unless_method_receiver, method_call_parser>(in)) return Failure{ParseError::Mode::Backtrack};
  const Cursor start = in.checkpoint();
  KOLVA_TRY(root, method_call_root_parser(in));
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(body, method_call_body_parser(in));
  MethodCall* call = in.arena.make<MethodCall>(root, period, body);
  if (in.next_of({TokenKind::Period, TokenKind::Bracket}) == nullptr) return call;
  return further_method_calls(in, start, call);
}

// primary . method_call_body { [ [ range_expression ] ] . method_call_body } [ [ range_expression ] ],
// the methods called on a primary and then on each result, as the primary of the last call
Parsed<Primary*> methods_called_on(ParserInput& in, Primary* receiver) {
  KOLVA_TRY(first, method_call_on(in, receiver));
  KOLVA_TRY(last, calls_on_result(in, first));
  KOLVA_TRY(range, optional_range_expression(in));
  return call_result(in.arena, last, range);
}

// method_call_body ::= method_identifier { attribute_instance } [ ( list_of_arguments ) ]
//   | built_in_method_call
Parsed<MethodCallBody*> method_call_body_parser(ParserInput& in) {
  return choice<named_method_body, lift<MethodCallBody::make_built_in_method_call, built_in_method_call_parser>>(in);
}

// built_in_method_call ::= array_manipulation_call | randomize_call
Parsed<BuiltInMethodCall*> built_in_method_call_parser(ParserInput& in) {
  using B = BuiltInMethodCall;
  return choice<lift<B::make_array_manipulation_call, array_manipulation_call_parser>,
                lift<B::make_randomize_call, randomize_call_parser>>(in);
}

// array_manipulation_call ::= array_method_name { attribute_instance } [ ( list_of_arguments ) ]
//   [ with ( expression ) ]
Parsed<ArrayManipulationCall*> array_manipulation_call_parser(ParserInput& in) {
  KOLVA_TRY(name, array_method_name_parser(in));
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(arguments, opt_list_of_arguments_parser(in));
  KOLVA_TRY(with, opt_note<with_expression>(in));
  return in.arena.make<ArrayManipulationCall>(name, attributes, arguments, with);
}

// array_method_name ::= method_identifier | unique | and | or | xor
Parsed<ArrayMethodName*> array_method_name_parser(ParserInput& in) {
  return choice<lift<AMN::make_method_identifier, identifier_as<MethodIdentifier>>,
                lift<AMN::make_unique, token_of<TokenKind::Unique>>,
                lift<AMN::make_and, token_of<TokenKind::And>>,
                lift<AMN::make_or, token_of<TokenKind::Or>>,
                lift<AMN::make_xor, token_of<TokenKind::Xor>>>(in);
}

// randomize_call ::= randomize { attribute_instance } [ ( [ variable_identifier_list | null ] ) ]
//   [ with [ ( [ identifier_list ] ) ] constraint_block ]
Parsed<RandomizeCall*> randomize_call_parser(ParserInput& in) {
  KOLVA_TRY(randomize, token(in, TokenKind::Randomize));
  KOLVA_TRY(attributes, attribute_instance_repeat(in));
  KOLVA_TRY(arguments, opt_note<randomize_arguments>(in));
  KOLVA_TRY(with, opt_note<inline_constraints>(in));
  return in.arena.make<RandomizeCall>(randomize, attributes, arguments, with);
}

// variable_identifier_list | null
Parsed<VariableIdentifierListOrNull*> variable_identifier_list_or_null_parser(ParserInput& in) {
  return choice<variable_identifier_list, lift<VariableIdentifierListOrNull::make_null, token_of<TokenKind::Null>>>(in);
}

}  // namespace kolva_parser
