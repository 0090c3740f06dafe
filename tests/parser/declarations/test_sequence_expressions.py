"""Sequence expressions: the operand forms, cycle delays and the infix sequence operators with
their binding powers, and the delay ranges and repetitions inside them. Each sequence is the
body of a sequence declaration."""
import pytest

from assertion_trees import (error_offset, find, grouping, property_error, property_expr, sequence_error,
                             sequence_expr, shape, text)
from kolva_python import Expectation, Token


@pytest.mark.parametrize(
    ("seq", "expected"),
    [
        ("a", "a"),
        ("a ##1 b ##[1:3] d", "[a ##1 [b ##[1:3] d]]"),
        ("##2 a", "[##2 a]"),
        ("(a ##1 b)", "[([a ##1 b])]"),
        ("(a)", "(a)"),
        ("first_match(a ##[1:2] b)", "[first_match([a ##[1:2] b])]"),
        ("a throughout b ##1 d", "[a throughout [b ##1 d]]"),
        ("a throughout b within d", "[[a throughout b] within d]"),
        ("a throughout b throughout d", "[a throughout [b throughout d]]"),
        ("a and b throughout d", "[a and [b throughout d]]"),
        ("a ##1 b throughout d", "[a ##1 [b throughout d]]"),
        ("a within b and d", "[[a within b] and d]"),
        ("a intersect b within d", "[a intersect [b within d]]"),
        ("a or b and d", "[a or [b and d]]"),
        ("a and b or d", "[[a and b] or d]"),
        ("a or b or d", "[[a or b] or d]"),
        ("a ##1 b or d", "[a ##1 [b or d]]"),
        ("a or b ##1 d", "[a or [b ##1 d]]"),
        ("##1 a within b", "[##1 [a within b]]"),
        ("a[*2] ##1 b[->1]", "[[a[*2]] ##1 [b[->1]]]"),
        ("(a ##1 b)[*2]", "[([a ##1 b])[*2]]"),
        ("a intersect b intersect d", "[[a intersect b] intersect d]"),
        ("(a ##1 b) within (d ##2 e)", "[[([a ##1 b])] within [([d ##2 e])]]"),
    ],
    ids=["expression", "delays_nest_right", "leading_delay", "parenthesized_sequence", "parenthesized_expression",
         "first_match", "throughout_takes_a_delay", "within_after_throughout", "throughout_nests_right",
         "throughout_in_a_right_operand", "throughout_after_a_delay",
         "within_binds_tightly", "intersect_below_within", "and_over_or", "or_after_and", "or_groups_left",
         "delay_reaches_far", "delay_inside_or", "leading_delay_reaches_far", "repetitions", "sequence_abbrev",
         "intersect_groups_left", "groups"],
)
def test_operators_group_by_binding_power(seq, expected):
    node, src = sequence_expr(seq)
    assert grouping(node, src) == expected


def rep(count):
    return "BooleanAbbrev(%s)" % count


CONST = "ConstOrRangeExpression(ConstantExpression)"


@pytest.mark.parametrize(
    ("seq", "expected"),
    [
        ("a", "SequenceExpr(ExpressionOrDist)"),
        ("a[*3]", "SequenceExpr(ExpressionOrDist %s)" % rep("ConsecutiveRepetition(%s)" % CONST)),
        ("a[*]", "SequenceExpr(ExpressionOrDist %s)" % rep("ConsecutiveRepetition")),
        ("a[+]", "SequenceExpr(ExpressionOrDist %s)" % rep("ConsecutiveRepetition")),
        ("a[=2]", "SequenceExpr(ExpressionOrDist %s)" % rep("NonconsecutiveRepetition(%s)" % CONST)),
        ("a[->1]", "SequenceExpr(ExpressionOrDist %s)" % rep("GotoRepetition(%s)" % CONST)),
        ("a[*1:3]", "SequenceExpr(ExpressionOrDist %s)" % rep(
            "ConsecutiveRepetition(ConstOrRangeExpression(CycleDelayConstRangeExpression("
            "ConstantExpression ConstantExpression)))")),
        ("a[=1:$]", "SequenceExpr(ExpressionOrDist %s)" % rep(
            "NonconsecutiveRepetition(ConstOrRangeExpression(CycleDelayConstRangeExpression(ConstantExpression)))")),
        ("a[->2:4]", "SequenceExpr(ExpressionOrDist %s)" % rep(
            "GotoRepetition(ConstOrRangeExpression(CycleDelayConstRangeExpression("
            "ConstantExpression ConstantExpression)))")),
        ("(a ##1 b)[*2]", "SequenceExpr(SequenceExpr(SequenceExpr(ExpressionOrDist) CycleDelayRange(ConstantPrimary) "
                          "SequenceExpr(ExpressionOrDist)) SequenceAbbrev(ConsecutiveRepetition(%s)))" % CONST),
        ("##2 a", "SequenceExpr(CycleDelayRange(ConstantPrimary) SequenceExpr(ExpressionOrDist))"),
        ("a throughout b", "SequenceExpr(ExpressionOrDist SequenceExpr(ExpressionOrDist))"),
        ("first_match(a)", "SequenceExpr(SequenceExpr(ExpressionOrDist))"),
    ],
    ids=["expression", "consecutive", "consecutive_star", "consecutive_plus", "nonconsecutive", "goto",
         "consecutive_range", "nonconsecutive_open_range", "goto_range", "sequence_abbrev", "leading_delay",
         "throughout", "first_match"],
)
def test_trees(seq, expected):
    node, _ = sequence_expr(seq)
    assert shape(node) == expected


@pytest.mark.parametrize(
    ("delay", "expected"),
    [
        ("##1", "CycleDelayRange(ConstantPrimary)"),
        ("##(3)", "CycleDelayRange(ConstantPrimary)"),
        ("##[1:3]", "CycleDelayRange(CycleDelayConstRangeExpression(ConstantExpression ConstantExpression))"),
        ("##[0:$]", "CycleDelayRange(CycleDelayConstRangeExpression(ConstantExpression))"),
        ("##[*]", "CycleDelayRange"),
        ("##[+]", "CycleDelayRange"),
        # + followed by an operand is a unary plus, read by the range before ##[+].
        ("##[+1:3]", "CycleDelayRange(CycleDelayConstRangeExpression(ConstantExpression ConstantExpression))"),
    ],
    ids=["number", "parenthesized", "range", "open_range", "star", "plus", "unary_plus"],
)
def test_cycle_delay_ranges(delay, expected):
    node, src = sequence_expr(delay + " a")
    assert shape(node.children[0]) == expected
    assert text(src, node.children[0]) == delay


@pytest.mark.parametrize(
    ("item", "expected"),
    [
        ("x = y", "SequenceMatchItem(OperatorAssignment)"),
        ("x += 1", "SequenceMatchItem(OperatorAssignment)"),
        ("x++", "SequenceMatchItem(IncOrDecExpression)"),
        ("++x", "SequenceMatchItem(IncOrDecExpression)"),
        ("f(x)", "SequenceMatchItem(SubroutineCall)"),
        ("$display(x)", "SequenceMatchItem(SubroutineCall)"),
        # A lone name is a call without arguments.
        ("x", "SequenceMatchItem(SubroutineCall)"),
    ],
    ids=["assignment", "operator_assignment", "postfix_increment", "prefix_increment", "call", "system_call",
         "lone_name"],
)
def test_match_items(item, expected):
    node, _ = sequence_expr("(a ##1 b, %s)" % item)
    assert [shape(c) for c in node.children if c.name == "SequenceMatchItem"] == [expected]


def test_match_items_of_groups():
    node, _ = sequence_expr("(a, x = 1)[*2]")
    assert shape(node) == ("SequenceExpr(SequenceExpr(ExpressionOrDist) SequenceMatchItem(OperatorAssignment) "
                           "SequenceAbbrev(ConsecutiveRepetition(%s)))" % CONST)
    node, src = sequence_expr("first_match(a ##[1:2] b, x++, f(x))")
    assert [c.name for c in node.children] == ["SequenceExpr", "SequenceMatchItem", "SequenceMatchItem"]
    assert text(src, node) == "first_match(a ##[1:2] b, x++, f(x))"


def test_spans():
    node, src = sequence_expr("a[=1:$] ##[0:$] (b ##1 c)")
    abbrev = find(node, "BooleanAbbrev")
    assert text(src, abbrev) == "[=1:$]"
    assert text(src, find(abbrev, "CycleDelayConstRangeExpression")) == "1:$"
    assert text(src, find(node, "CycleDelayRange")) == "##[0:$]"


@pytest.mark.parametrize(
    ("seq", "found", "wanted"),
    [
        ("a within", None, []),
        ("a intersect", None, []),
        ("a ##1", None, []),
        # Read as a sequence alone, `and` and `or` need their right operand.
        ("a and", None, []),
        # After a parenthesised group only a consecutive repetition is read.
        ("(a ##1 b)[=2]", "=", [Expectation.Token(Token.Star()), Expectation.Token(Token.Star()),
                                Expectation.Token(Token.Plus())]),
        ("a ##1 b c", "c", []),
        ("##", None, [Expectation.Token(Token.Bracket())] * 3),
        ("##[1] a", "]", [Expectation.Token(Token.Colon())] * 2),
        ("##[*3] a", "3", [Expectation.Token(Token.EBracket())]),
        # The range fails at ], the single count 1 is read and its ] is missing at :; the range's
        # reading noted at ] that no upper bound (nor an assignment pattern type) began: that lies
        # furthest.
        ("a[*1:] ##1 b", "]", [Expectation.Label("an identifier")]),
        ("first_match a", "a", [Expectation.Token(Token.Paren())]),
        # 1 'b1 is one number, the delay's count: its right operand is missing.
        ("a ##1 'b1", None, []),
        # The left side of throughout is an expression alone.
        ("a[*2] throughout b", "throughout", [Expectation.Token(Token.SColon())]),
        ("(a ##1 b) throughout c", "throughout", [Expectation.Token(Token.SColon())]),
    ],
    ids=["within_needs_a_right_operand", "intersect_needs_a_right_operand", "delay_needs_a_right_operand",
         "and_needs_a_right_operand", "only_consecutive_after_a_group",
         "two_expressions", "delay_without_range", "delay_range_needs_a_colon", "delay_star_alone",
         "repetition_range_needs_an_upper_bound", "first_match_needs_parentheses", "sized_number_after_a_delay",
         "throughout_after_a_repetition", "throughout_after_a_group"],
)
def test_errors(seq, found, wanted):
    err = sequence_error(seq)
    # None: at the ; that the frame puts after the sequence
    assert error_offset(err, seq) == (len(seq) if found is None else seq.rindex(found))
    assert any(err.expected[i:i + len(wanted)] == wanted for i in range(len(err.expected) - len(wanted) + 1))


def test_a_sequence_read_as_a_property_operand():
    # The sequence after a delay stops before an `and` whose right side is no sequence, as the
    # sequence does; an `and` that has no right side at all still fails.
    node, src = property_expr("a ##1 b and not d")
    assert grouping(node, src) == "{[a ##1 b] and {not d}}"
    err = property_error("a ##1 b and")
    assert error_offset(err, "a ##1 b and") == len("a ##1 b and")
