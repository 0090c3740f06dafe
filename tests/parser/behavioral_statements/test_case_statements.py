"""Value ranges and range lists, reached through inside."""
import pytest

from trees import at, brief, shape
from kolva_python import Expectation, Token
from test_patterns import expression, failure


@pytest.mark.parametrize(("ranges", "expected"), [
    ("1, [2:5], [7:$]", "RangeList(1 ValueRange(2 5) 7)"),
    ("$", "$"),
    ("[x +/- 2]", "ValueRange(x 2)"),
    ("[x +%- 10]", "ValueRange(x 10)"),
    ("[a ? b : c : d]", "ValueRange(ConditionalExpression(a b c) d)"),
], ids=["three_forms", "dollar", "absolute_tolerance", "relative_tolerance",
        "conditional_bound"])
def test_range_lists(ranges, expected):
    src, node = expression(f"v inside {{{ranges}}}")
    assert brief(src, at(node, "InsideExpression", "RangeList")) == expected


@pytest.mark.parametrize(("ranges", "expected"), [
    ("[$:5]", "ValueRange(Expression(Primary(PrimaryLiteral(Number(IntegralNumber(DecimalNumber(UnsignedNumber)))))))"),
    ("[$:$]", "ValueRange(Expression(Primary))"),
    ("[4:$]", "ValueRange(Expression(Primary(PrimaryLiteral(Number(IntegralNumber(DecimalNumber(UnsignedNumber)))))))"),
], ids=["from_dollar", "both_dollars", "to_dollar"])
def test_value_ranges_with_dollars_keep_the_token(ranges, expected):
    _, node = expression(f"v inside {{{ranges}}}")
    assert shape(at(node, "InsideExpression", "RangeList", "ValueRange")) == expected


@pytest.mark.parametrize(("ranges", "found", "expected"), [
    ("[a:b:c]", Token.Colon(), [Expectation.Token(Token.EBracket())]),
    ("a, ", Token.EBrace(), [Expectation.Label("an identifier")]),
    ("[a ; b]", Token.SColon(), [Expectation.Token(Token.Colon()), Expectation.Token(Token.Colon()),
                                 Expectation.Token(Token.PlusSlashMinus()), Expectation.Token(Token.PlusPercentMinus())]),
], ids=["two_colons", "trailing_comma", "no_separator"])
def test_value_range_failures(ranges, found, expected):
    error = failure(f"v inside {{{ranges}}}")
    assert error.found == found
    remaining = iter(error.expected)
    assert all(e in remaining for e in expected)
