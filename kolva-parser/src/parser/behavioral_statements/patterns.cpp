#include "kolva-parser/src/parser/behavioral_statements/patterns.hpp"

#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/net_and_variable_types.hpp"
#include "kolva-parser/src/parser/expressions/expression_left_side_values.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/fast.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/utils.hpp"
#include "kolva-syntax/generated/general/identifiers.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

Parsed<Pattern*> enclosed_pattern(ParserInput& in);

// ( pattern )
Parsed<Pattern*> parenthesised_pattern(ParserInput& in, uint8_t) {
  KOLVA_TRY(open, token(in, TokenKind::Paren));
  KOLVA_TRY(inner, enclosed_pattern(in));
  KOLVA_TRY(close, token(in, TokenKind::EParen));
  return Pattern::make_parenthesized(in.arena, open, inner, close);
}

// . variable_identifier
Parsed<Pattern*> binding_pattern(ParserInput& in, uint8_t) {
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(name, identifier_as<VariableIdentifier>(in));
  return Pattern::make_binding(in.arena, period, name);
}

// .*, two tokens
Parsed<Pattern*> wildcard_pattern(ParserInput& in, uint8_t) {
  KOLVA_TRY(period, token(in, TokenKind::Period));
  KOLVA_TRY(star, token(in, TokenKind::Star));
  return Pattern::make_wildcard(in.arena, period, star);
}

Parsed<Pattern*> constant_pattern(ParserInput& in, uint8_t min_binding_power) {
  KOLVA_TRY(expression, constant_expression_bp_parser(in, min_binding_power));
  return Pattern::make_constant_expression(in.arena, expression);
}

// tagged member_identifier [ pattern ]
Parsed<Pattern*> tagged_pattern(ParserInput& in, uint8_t) {
  KOLVA_TRY(tagged, token(in, TokenKind::Tagged));
  KOLVA_TRY(member, identifier_as<MemberIdentifier>(in));
  KOLVA_TRY(inner, opt_note<enclosed_pattern>(in));
  return Pattern::make_tagged(in.arena, tagged, member, inner);
}

// { , pattern }
Parsed<Pattern::List_3_t> pattern_repeat(ParserInput& in) {
  return fold_repeat0_<comma_item<Pattern*, pattern_parser>>(in);
}

// '{ pattern { , pattern } }
Parsed<Pattern*> positional_list_pattern(ParserInput& in, uint8_t) {
  KOLVA_TRY(apostrophe, token(in, TokenKind::Apost));
  KOLVA_TRY(open, token(in, TokenKind::Brace));
  KOLVA_TRY(first, pattern_parser(in));
  KOLVA_TRY(rest, pattern_repeat(in));
  KOLVA_TRY(close, token(in, TokenKind::EBrace));
  return Pattern::make_list(in.arena, apostrophe, open, first, rest, close);
}

// , member_identifier : pattern
Parsed<Pattern::Members_5_item> member_pattern(ParserInput& in) {
  KOLVA_TRY(comma, token(in, TokenKind::Comma));
  KOLVA_TRY(member, identifier_as<MemberIdentifier>(in));
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  KOLVA_TRY(value, pattern_parser(in));
  return Pattern::Members_5_item{comma, member, colon, value};
}

// { , member_identifier : pattern }
Parsed<Pattern::Members_5_t> member_pattern_repeat(ParserInput& in) { return fold_repeat0_<member_pattern>(in); }

// '{ member_identifier : pattern { , member_identifier : pattern } }
Parsed<Pattern*> member_list_pattern(ParserInput& in, uint8_t) {
  KOLVA_TRY(apostrophe, token(in, TokenKind::Apost));
  KOLVA_TRY(open, token(in, TokenKind::Brace));
  KOLVA_TRY(member, identifier_as<MemberIdentifier>(in));
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  KOLVA_TRY(value, pattern_parser(in));
  KOLVA_TRY(rest, member_pattern_repeat(in));
  KOLVA_TRY(close, token(in, TokenKind::EBrace));
  return Pattern::make_members(in.arena, apostrophe, open, member, colon, value, rest, close);
}

Parsed<Expression*> element(ParserInput& in) { return expression_bp_parser(in, 0); }

// '{ expression { , expression } }
Parsed<AssignmentPattern*> list_pattern(ParserInput& in) {
  KOLVA_TRY(apostrophe, token(in, TokenKind::Apost));
  KOLVA_TRY(open, token(in, TokenKind::Brace));
  KOLVA_TRY(first, element(in));
  KOLVA_TRY(rest, expression_repeat(in));
  KOLVA_TRY(close, token(in, TokenKind::EBrace));
  return AssignmentPattern::make_list(in.arena, apostrophe, open, first, rest, close);
}

// , key : expression, for the keys of one form
template <class Key, Parsed<Key*> (*key_parser)(ParserInput&), class Item>
Parsed<Item> keyed_element(ParserInput& in) {
  KOLVA_TRY(comma, token(in, TokenKind::Comma));
  KOLVA_TRY(key, key_parser(in));
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  KOLVA_TRY(value, element(in));
  return Item{comma, key, colon, value};
}

// { , structure_pattern_key : expression }
Parsed<AssignmentPattern::Structure_5_t> structure_pattern_pair_repeat(ParserInput& in) {
  return fold_repeat0_(
      in, keyed_element<StructurePatternKey, structure_pattern_key_parser, AssignmentPattern::Structure_5_item>);
}

// { , array_pattern_key : expression }
Parsed<AssignmentPattern::Array_5_t> array_pattern_pair_repeat(ParserInput& in) {
  return fold_repeat0_<keyed_element<ArrayPatternKey, array_pattern_key_parser, AssignmentPattern::Array_5_item>>(in);
}

// '{ key : expression { , key : expression } }, for the structure and the array keys
template <class Key, Parsed<Key*> (*key_parser)(ParserInput&), class Item,
          Parsed<List<Item>> (*pair_repeat)(ParserInput&),
          AssignmentPattern* (*make)(Arena&, Metadata, Metadata, Key*, Metadata, Expression*, List<Item>, Metadata)>
Parsed<AssignmentPattern*> keyed_pattern(ParserInput& in) {
  KOLVA_TRY(apostrophe, token(in, TokenKind::Apost));
  KOLVA_TRY(open, token(in, TokenKind::Brace));
  KOLVA_TRY(key, key_parser(in));
  KOLVA_TRY(colon, token(in, TokenKind::Colon));
  KOLVA_TRY(value, element(in));
  KOLVA_TRY(rest, pair_repeat(in));
  KOLVA_TRY(close, token(in, TokenKind::EBrace));
  return make(in.arena, apostrophe, open, key, colon, value, rest, close);
}

// '{ constant_expression { expression { , expression } } }
Parsed<AssignmentPattern*> replication_pattern(ParserInput& in) {
  KOLVA_TRY(apostrophe, token(in, TokenKind::Apost));
  KOLVA_TRY(open, token(in, TokenKind::Brace));
  KOLVA_TRY(count, constant_expression_bp_parser(in, 0));
  KOLVA_TRY(inner_open, token(in, TokenKind::Brace));
  KOLVA_TRY(first, element(in));
  KOLVA_TRY(rest, expression_repeat(in));
  KOLVA_TRY(inner_close, token(in, TokenKind::EBrace));
  KOLVA_TRY(close, token(in, TokenKind::EBrace));
  return AssignmentPattern::make_replication(in.arena, apostrophe, open, count, inner_open, first, rest, inner_close,
                                             close);
}

// '{ }
Parsed<AssignmentPattern*> empty_pattern(ParserInput& in) {
  KOLVA_TRY(apostrophe, token(in, TokenKind::Apost));
  KOLVA_TRY(open, token(in, TokenKind::Brace));
  KOLVA_TRY(close, token(in, TokenKind::EBrace));
  return AssignmentPattern::make_empty(in.arena, apostrophe, open, close);
}

using A = AssignmentPattern;

Parsed<AssignmentPatternKey*> default_key(ParserInput& in) {
  KOLVA_TRY(key, token(in, TokenKind::Default));
  return AssignmentPatternKey::make_default(in.arena, key);
}

Parsed<Pattern*> pattern_choice(ParserInput& in, uint8_t min_binding_power) {
  // The parenthesised pattern before the constant expression, which would read it as a
  // parenthesis; the lists after it, so that a list of constants is a constant pattern.
  const NestingGuard nesting(in);
  if (nesting.too_deep<pattern_parser>()) return nesting.fail();
  return choice_with<parenthesised_pattern, binding_pattern, wildcard_pattern, constant_pattern, tagged_pattern,
                     positional_list_pattern, member_list_pattern>(in, min_binding_power);
}

// The pattern in parentheses or after a tagged member, read in the grammar's order alone: there
// a parenthesised pattern followed by an operator has another reading, ((a) + 1) the constant
// expression around it, and x matches tagged T (a) ? 1 : 0 the conditional after it.
Parsed<Pattern*> enclosed_pattern(ParserInput& in) { return pattern_choice(in, 0); }

}  // namespace

// pattern ::= ( pattern ) | . variable_identifier | .* | constant_expression
//   | tagged member_identifier [ pattern ] | '{ pattern { , pattern } }
//   | '{ member_identifier : pattern { , member_identifier : pattern } }
Parsed<Pattern*> pattern_bp_parser(ParserInput& in, uint8_t min_binding_power) {
  // A parenthesised pattern that an operator follows, as in x matches (a) + 1, begins a constant
  // expression: where the pattern stands alone, whatever holds it fails at that operator.
  const Cursor start = in.checkpoint();
  KOLVA_TRY(pattern, pattern_choice(in, min_binding_power));
  if (pattern->alt != Pattern::Alt::Parenthesized || !constant_operator_follows(in, min_binding_power)) {
    return pattern;
  }
  KOLVA_TRY(whole, read_further<Pattern*>(in, start, [min_binding_power](ParserInput& input) {
    return constant_pattern(input, min_binding_power);
  }));
  return whole != nullptr ? whole : pattern;
}

Parsed<Pattern*> pattern_parser(ParserInput& in) { return pattern_bp_parser(in, 0); }

// assignment_pattern_expression ::= [ assignment_pattern_expression_type ] assignment_pattern
Parsed<AssignmentPatternExpression*> assignment_pattern_expression_parser(ParserInput& in) {
  // A type that begins with a name is a type name, which a scope's :: or # or the ' of the
  // pattern follows.
  if (refuses<unless_after_name<TokenKind::ColonColon, TokenKind::Pound, TokenKind::Apost>, assignment_pattern_expression_parser>(in)) {
    return Failure{ParseError::Mode::Backtrack};
  }
  KOLVA_TRY(type, opt_note<assignment_pattern_expression_type_parser>(in));
  KOLVA_TRY(pattern, assignment_pattern_parser(in));
  return in.arena.make<AssignmentPatternExpression>(type, pattern);
}

// assignment_pattern_expression_type ::= ps_type_identifier | ps_parameter_identifier
//   | integer_atom_type | type_reference
Parsed<AssignmentPatternExpressionType*> assignment_pattern_expression_type_parser(ParserInput& in) {
  // The type identifier takes every name the parameter identifier would, so the second is built
  // only where the first fails.
  using T = AssignmentPatternExpressionType;
  return choice<lift<T::make_ps_type_identifier, ps_type_identifier_parser>,
                lift<T::make_ps_parameter_identifier, ps_parameter_identifier_parser>,
                lift<T::make_integer_atom_type, integer_atom_type_parser>,
                lift<T::make_type_reference, type_reference_parser>>(in);
}

// assignment_pattern ::= '{ expression { , expression } }
//   | '{ structure_pattern_key : expression { , structure_pattern_key : expression } }
//   | '{ array_pattern_key : expression { , array_pattern_key : expression } }
//   | '{ constant_expression { expression { , expression } } } | '{ }
Parsed<AssignmentPattern*> assignment_pattern_parser(ParserInput& in) {
  // The structure keys before the array keys: a name key is a member unless another key is no
  // structure key, when the array form reads every key again as a constant expression.
  return choice<list_pattern,
                keyed_pattern<StructurePatternKey, structure_pattern_key_parser, A::Structure_5_item,
                              structure_pattern_pair_repeat, A::make_structure>,
                keyed_pattern<ArrayPatternKey, array_pattern_key_parser, A::Array_5_item, array_pattern_pair_repeat,
                              A::make_array>,
                replication_pattern, empty_pattern>(in);
}

// structure_pattern_key ::= member_identifier | assignment_pattern_key
Parsed<StructurePatternKey*> structure_pattern_key_parser(ParserInput& in) {
  using K = StructurePatternKey;
  return choice<lift<K::make_member_identifier, identifier_as<MemberIdentifier>>,
                lift<K::make_assignment_pattern_key, assignment_pattern_key_parser>>(in);
}

// array_pattern_key ::= constant_expression | assignment_pattern_key
Parsed<ArrayPatternKey*> array_pattern_key_parser(ParserInput& in) {
  using K = ArrayPatternKey;
  return choice<lift<K::make_constant_expression, constant_expression_bp_parser, 0>,
                lift<K::make_assignment_pattern_key, assignment_pattern_key_parser>>(in);
}

// assignment_pattern_key ::= simple_type | default
Parsed<AssignmentPatternKey*> assignment_pattern_key_parser(ParserInput& in) {
  // default first: it is a keyword, never a type.
  return choice<default_key, lift<AssignmentPatternKey::make_simple_type, simple_type_parser>>(in);
}

// { , expression }
Parsed<AssignmentPattern::List_3_t> expression_repeat(ParserInput& in) {
  return fold_repeat0_<comma_item<Expression*, element>>(in);
}

// assignment_pattern_net_lvalue ::= '{ net_lvalue { , net_lvalue } }
Parsed<AssignmentPatternNetLvalue*> assignment_pattern_net_lvalue_parser(ParserInput& in) {
  KOLVA_TRY(apostrophe, token(in, TokenKind::Apost));
  KOLVA_TRY(open, token(in, TokenKind::Brace));
  KOLVA_TRY(first, net_lvalue_parser(in));
  KOLVA_TRY(rest, net_lvalue_repeat(in, TokenKind::Comma));
  KOLVA_TRY(close, token(in, TokenKind::EBrace));
  return in.arena.make<AssignmentPatternNetLvalue>(apostrophe, open, first, rest, close);
}

// assignment_pattern_variable_lvalue ::= '{ variable_lvalue { , variable_lvalue } }
Parsed<AssignmentPatternVariableLvalue*> assignment_pattern_variable_lvalue_parser(ParserInput& in) {
  const NestingGuard nesting(in);
  if (nesting.too_deep<assignment_pattern_variable_lvalue_parser>()) return nesting.fail();
  KOLVA_TRY(apostrophe, token(in, TokenKind::Apost));
  KOLVA_TRY(open, token(in, TokenKind::Brace));
  KOLVA_TRY(first, variable_lvalue_parser(in));
  KOLVA_TRY(rest, nested_variable_lvalue_tail(in, TokenKind::Comma));
  KOLVA_TRY(close, token(in, TokenKind::EBrace));
  return in.arena.make<AssignmentPatternVariableLvalue>(apostrophe, open, first, rest, close);
}

// { t net_lvalue }
Parsed<AssignmentPatternNetLvalue::rest_t> net_lvalue_repeat(ParserInput& in, TokenKind separator) {
  return separated_tail(in, separator, net_lvalue_parser);
}

}  // namespace kolva_parser
