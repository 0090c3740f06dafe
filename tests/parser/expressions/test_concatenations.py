"""Concatenations, multiple concatenations, the empty unpacked array concatenation and streaming
concatenations, in expressions and constant expressions."""
import pytest

from kolva_python import Expectation, Token
from test_expressions import EXPRESSION, PARAMETER, error, expression_source, parameter_source, tree
from trees import at, brief, shape


@pytest.mark.parametrize(("text", "expected"), [
    ("{a, b, c}", "Concatenation(a b c)"),
    ("{a}", "a"),
    ("{4{a, b}}", "MultipleConcatenation(4 Concatenation(a b))"),
    ("{N-1{1'b0}}", "MultipleConcatenation(Expression(N - 1) 1'b0)"),
    ("{a ? b : c, d}", "Concatenation(ConditionalExpression(a b c) d)"),
    ("{a, b}[1]", "Primary(Concatenation(a b) 1)"),
    ("{a, b}[3:0]", "Primary(Concatenation(a b) ConstantRange(3 0))"),
    ("{>>{a, b}}", "StreamingConcatenation(>> StreamConcatenation(a b))"),
    ("{<< byte {a}}", "StreamingConcatenation(<< byte a)"),
    ("{<< 8 {a with [0 +: 2]}}", "StreamingConcatenation(<< 8 StreamExpression(a ArrayRangeExpression(0 2)))"),
    ("{<< W {a}}", "StreamingConcatenation(<< W a)"),
    ("{<< W+1 {a}}", "StreamingConcatenation(<< ConstantExpression(W + 1) a)"),
    ("{<< {8} {x}}", "StreamingConcatenation(<< 8 x)"),
    ("{<< 4 {{>> {x}}}}", "StreamingConcatenation(<< 4 StreamingConcatenation(>> x))"),
    ("{>> {a with [i]}}", "StreamingConcatenation(>> StreamExpression(a i))"),
    ("{>> {a with [1:2], b}}", "StreamingConcatenation(>> StreamConcatenation(StreamExpression(a "
                               "ArrayRangeExpression(1 2)) b))"),
], ids=["concatenation", "one_element", "multiple", "count_is_an_expression", "conditional_element",
        "bit_select", "part_select", "streaming", "slice_size_type", "slice_size_number_and_with",
        "slice_size_name_is_a_type", "slice_size_expression", "slice_size_concatenation", "nested_streaming",
        "with_index", "with_range_then_more"])
def test_concatenation_trees(text, expected):
    src = expression_source(text)
    assert brief(src, tree(src, EXPRESSION)) == expected


@pytest.mark.parametrize(("text", "path", "expected"), [
    ("{}", "Primary", "Primary(EmptyUnpackedArrayConcatenation)"),
    ("{ }", "Primary", "Primary(EmptyUnpackedArrayConcatenation)"),
    ("{<< byte {a}}", "Primary/StreamingConcatenation/SliceSize",
     "SliceSize(SimpleType(IntegerType(IntegerAtomType)))"),
    ("{<< W {a}}", "Primary/StreamingConcatenation/SliceSize",
     "SliceSize(SimpleType(PsTypeIdentifier(TypeIdentifier(Identifier))))"),
    ("{<< 8 {a}}", "Primary/StreamingConcatenation/SliceSize",
     "SliceSize(ConstantExpression(ConstantPrimary(PrimaryLiteral(Number(IntegralNumber(DecimalNumber("
     "UnsignedNumber)))))))"),
], ids=["empty", "empty_with_a_blank", "slice_size_keyword_type", "slice_size_name", "slice_size_number"])
def test_concatenation_node_names(text, path, expected):
    assert shape(at(tree(expression_source(text), EXPRESSION), *path.split("/"))) == expected


@pytest.mark.parametrize(("text", "expected"), [
    ("{a, b}", "ConstantConcatenation(a b)"),
    ("{2{a}}", "ConstantMultipleConcatenation(2 a)"),
    ("{W{1'b1}}", "ConstantMultipleConcatenation(W 1'b1)"),
    ("{a, b}[2]", "ConstantPrimary(ConstantConcatenation(a b) 2)"),
], ids=["concatenation", "multiple", "replicated_bit", "concatenation_with_index"])
def test_constant_concatenation_trees(text, expected):
    src = parameter_source(text)
    assert brief(src, tree(src, PARAMETER)) == expected


# The parse reports the furthest failure, which for a trailing comma is the element missing
# after it (noted when the list gave the comma back), not the "}" wanted at the comma.
@pytest.mark.parametrize(("text", "at", "found", "expected"), [  # at: where in the text
    ("{a,}", 3, Token.EBrace(), Expectation.Label("an identifier")),
    ("{2{}}", 3, Token.EBrace(), Expectation.Label("an identifier")),
    ("{>> {}}", 6, Token.EBrace(), Expectation.Token(Token.Brace())),
    ("{>> {a, }}", 8, Token.EBrace(), Expectation.Label("an identifier")),
    ("{>> {a with [0:3}}", 16, Token.EBrace(), Expectation.Token(Token.EBracket())),
    ("{>> a}", 5, Token.EBrace(), Expectation.Token(Token.Brace())),
], ids=["trailing_comma", "empty_inner_braces", "empty_stream", "trailing_comma_in_a_stream",
        "unclosed_with_range", "stream_without_braces"])
def test_concatenation_failures(text, at, found, expected):
    src = expression_source(text)
    failure = error(src)
    assert (failure.found, failure.span.bytes.start) == (found, src.index(text) + at)
    assert expected in failure.expected
