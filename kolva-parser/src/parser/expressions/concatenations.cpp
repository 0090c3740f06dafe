#include "kolva-parser/src/parser/expressions/concatenations.hpp"

#include "kolva-parser/src/parser/behavioral_statements/patterns.hpp"
#include "kolva-parser/src/parser/combinators.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/net_and_variable_types.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/lists.hpp"
#include "kolva-parser/src/parser/utils.hpp"

namespace kolva_parser {

using namespace kolva_syntax;

namespace {

Parsed<ModulePathExpression*> whole_module_path_expression(ParserInput& in) {
  return module_path_expression_bp_parser(in, 0);
}

// stream_operator ::= >> | <<
constexpr TokenAlternative<StreamOperator> kStreamOperators[] = {
    {TokenKind::GtGt, StreamOperator::make_gt_gt},
    {TokenKind::LtLt, StreamOperator::make_lt_lt},
};

// stream_concatenation ::= { stream_expression { , stream_expression } }
Parsed<StreamConcatenation*> stream_concatenation(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Brace));
  KOLVA_TRY(first, stream_expression_parser(in));
  KOLVA_TRY(rest, fold_repeat0_(in, comma_item<StreamExpression*, stream_expression_parser>));
  KOLVA_TRY(close, token(in, TokenKind::EBrace));
  return in.arena.make<StreamConcatenation>(open, first, rest, close);
}

// stream_concatenation }: what follows the operator and its slice size
Parsed<StreamingConcatenation*> streaming_body(ParserInput& in, Metadata open, StreamOperator* op, SliceSize* size) {
  KOLVA_TRY(concatenation, stream_concatenation(in));
  KOLVA_TRY(close, token(in, TokenKind::EBrace));
  return in.arena.make<StreamingConcatenation>(open, op, size, concatenation, close);
}

// constant_expression stream_concatenation }, the slice size read as a constant expression
Parsed<StreamingConcatenation*> streaming_with_constant_size(ParserInput& in, Metadata open, StreamOperator* op) {
  KOLVA_TRY(size, constant_expression_bp_parser(in, 0));
  return streaming_body(in, open, op, SliceSize::make_constant_expression(in.arena, size));
}

// [ slice_size ] stream_concatenation }, the readings of `readings` in the grammar's order. The
// slice size may have taken too little (the type W of W+1) or the stream concatenation itself
// ({>>{a, b}} reads {a, b} as a constant concatenation): what follows the operator is read again,
// as a constant expression after a type, then without a slice size; the failure is the furthest
// of the readings. Out of line, off the frame around the reading read ahead of them.
[[gnu::noinline]] Parsed<StreamingConcatenation*> sized_streaming(ParserInput& in, Alternatives& readings,
                                                                  Metadata open, StreamOperator* op) {
  KOLVA_TRY(size, opt_note<slice_size_parser>(in));
  const Parsed<StreamingConcatenation*> sized = streaming_body(in, open, op, size);
  if (size == nullptr || readings.end(sized)) return sized;
  if (size->alt == SliceSize::Alt::SimpleType) {
    const Parsed<StreamingConcatenation*> expression_sized = streaming_with_constant_size(in, open, op);
    if (readings.end(expression_sized)) return expression_sized;
  }
  return readings.last(streaming_body(in, open, op, nullptr));
}

// t expression, for t one of : +: -:, the second half of an array range expression
template <TokenKind t, ArrayRangeExpression* (*make)(Arena&, Expression*, Metadata, Expression*)>
Parsed<ArrayRangeExpression*> array_range_tail(ParserInput& in, Expression* first) {
  KOLVA_TRY(separator, token(in, t));
  KOLVA_TRY(second, expression_bp_parser(in, 0));
  return make(in.arena, first, separator, second);
}

// The range after the first expression of an array range expression
Parsed<ArrayRangeExpression*> array_range(ParserInput& in, Expression* first) {
  using R = ArrayRangeExpression;
  return choice_with<array_range_tail<TokenKind::Colon, R::make_colon>,
                     array_range_tail<TokenKind::PlusColon, R::make_plus_colon>,
                     array_range_tail<TokenKind::MinusColon, R::make_minus_colon>>(in, first);
}

// array_range_expression ::= expression | expression : expression | expression +: expression
//   | expression -: expression
Parsed<ArrayRangeExpression*> array_range_expression(ParserInput& in) {
  KOLVA_TRY(first, expression_bp_parser(in, 0));
  KOLVA_TRY(range, opt_note(in, array_range, first));
  if (range != nullptr) return range;
  return ArrayRangeExpression::make_expression(in.arena, first);
}

// with [ array_range_expression ]
Parsed<StreamExpression::with_t> with_range(ParserInput& in) {
  KOLVA_TRY(with, token(in, TokenKind::With));
  KOLVA_TRY(open, token(in, TokenKind::Bracket));
  KOLVA_TRY(range, array_range_expression(in));
  KOLVA_TRY(close, token(in, TokenKind::EBracket));
  return tuple(in.arena, with, open, range, close);
}

// { t constant_expression } with its separator fixed, for the constant concatenation
Parsed<ConstantConcatenation::rest_t> constant_elements(ParserInput& in) {
  return constant_expression_list_tail(in, TokenKind::Comma);
}

Parsed<ModulePathConcatenation::rest_t> module_path_elements(ParserInput& in) {
  return separated_tail(in, TokenKind::Comma, whole_module_path_expression);
}

// { element { , element } }, the concatenation of one kind of expression
template <class List, auto element, auto further>
Parsed<List*> braced_list(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Brace));
  KOLVA_TRY(first, element(in));
  KOLVA_TRY(rest, further(in));
  KOLVA_TRY(close, token(in, TokenKind::EBrace));
  return in.arena.make<List>(open, first, rest, close);
}

// { count concatenation }; the count ends before the inner {, which is no operator.
template <class Replication, auto count_parser, auto concatenation_parser>
Parsed<Replication*> replication(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Brace));
  KOLVA_TRY(count, count_parser(in));
  KOLVA_TRY(concatenation, concatenation_parser(in));
  KOLVA_TRY(close, token(in, TokenKind::EBrace));
  return in.arena.make<Replication>(open, count, concatenation, close);
}

}  // namespace

// concatenation ::= { expression { , expression } }
Parsed<Concatenation*> concatenation_parser(ParserInput& in) {
  return braced_list<Concatenation, whole_expression, expression_repeat>(in);
}

// constant_concatenation ::= { constant_expression { , constant_expression } }
Parsed<ConstantConcatenation*> constant_concatenation_parser(ParserInput& in) {
  return braced_list<ConstantConcatenation, whole_constant_expression, constant_elements>(in);
}

// multiple_concatenation ::= { expression concatenation }
Parsed<MultipleConcatenation*> multiple_concatenation_parser(ParserInput& in) {
  return replication<MultipleConcatenation, whole_expression, concatenation_parser>(in);
}

// constant_multiple_concatenation ::= { constant_expression constant_concatenation }
Parsed<ConstantMultipleConcatenation*> constant_multiple_concatenation_parser(ParserInput& in) {
  return replication<ConstantMultipleConcatenation, whole_constant_expression, constant_concatenation_parser>(in);
}

// empty_unpacked_array_concatenation ::= { }
Parsed<EmptyUnpackedArrayConcatenation*> empty_unpacked_array_concatenation_parser(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Brace));
  KOLVA_TRY(close, token(in, TokenKind::EBrace));
  return in.arena.make<EmptyUnpackedArrayConcatenation>(open, close);
}

// { t constant_expression }
Parsed<ConstantConcatenation::rest_t> constant_expression_list_tail(ParserInput& in, TokenKind separator) {
  return separated_tail(in, separator, whole_constant_expression);
}

// module_path_concatenation ::= { module_path_expression { , module_path_expression } }
Parsed<ModulePathConcatenation*> module_path_concatenation_parser(ParserInput& in) {
  return braced_list<ModulePathConcatenation, whole_module_path_expression, module_path_elements>(in);
}

// module_path_multiple_concatenation ::= { constant_expression module_path_concatenation }
Parsed<ModulePathMultipleConcatenation*> module_path_multiple_concatenation_parser(ParserInput& in) {
  return replication<ModulePathMultipleConcatenation, whole_constant_expression, module_path_concatenation_parser>(in);
}

// streaming_concatenation ::= { stream_operator [ slice_size ] stream_concatenation }
Parsed<StreamingConcatenation*> streaming_concatenation_parser(ParserInput& in) {
  KOLVA_TRY(open, token(in, TokenKind::Brace));
  KOLVA_TRY(op, token_alternatives(in, kStreamOperators));
  Alternatives readings(in);
  // stream_concatenation } is read first where a brace follows the operator: read after a slice
  // size, as the grammar orders it, each stream nested inside would be read twice as deep, once
  // as the constant expression of a slice size around the expression it holds. The readings
  // exclude each other (after a slice size a brace follows, after the stream concatenation the
  // closing one), so the order changes no tree; where this reading fails, it leaves no trace, so
  // that the readings in the grammar's order note what they always note.
  if (in.next_of(TokenKind::Brace) != nullptr) {
    KOLVA_TRY(unsized, readings.ahead(streaming_body, open, op, nullptr));
    if (unsized != nullptr) return unsized;
  }
  return sized_streaming(in, readings, open, op);
}

// stream_expression ::= expression [ with [ array_range_expression ] ]
Parsed<StreamExpression*> stream_expression_parser(ParserInput& in) {
  KOLVA_TRY(expression, expression_bp_parser(in, 0));
  KOLVA_TRY(range, opt_note<with_range>(in));
  return in.arena.make<StreamExpression>(expression, range);
}

// slice_size ::= simple_type | constant_expression
Parsed<SliceSize*> slice_size_parser(ParserInput& in) {
  // A bare name is always a type: the simple type reads it first.
  return choice<lift<SliceSize::make_simple_type, simple_type_parser>,
                lift<SliceSize::make_constant_expression, constant_expression_bp_parser, 0>>(in);
}

}  // namespace kolva_parser
