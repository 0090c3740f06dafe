"""Transition lists with their repetitions, the value ranges of bins, transitions and
intersections, and the integer expression after matches."""
import pytest

from covergroup_trees import (bins_item, bins_source, error, expectation_names, fails_at, find, find_all, found,
                              select_expression, select_source, starts_at, text)
from trees import contains_run


def transitions(trans):
    """The source of a transition bin of `trans`, and its TransList."""
    src, node = bins_item("bins t = " + trans)
    return src, find(node, "TransList")


def spell_range_list(src, node):
    """A TransRangeList as its item's text, with the operator and repeat range of a repetition."""
    item = text(src, node.children[0])
    if len(node.children) == 1:
        return item
    repeat = node.children[1]
    between = src.encode()[node.children[0].span.bytes.end:repeat.span.bytes.start].decode().replace(" ", "")
    bounds = [text(src, c) for c in repeat.children]
    return "%s %s%s]" % (item, between, ":".join(bounds))


def spell_transitions(src, trans_list):
    return [[spell_range_list(src, r) for r in s.children] for s in trans_list.children]


@pytest.mark.parametrize(("trans", "expected"), [
    ("(1 => 2)", [["1", "2"]]),
    ("(1, 2 => 3), (4 => 5)", [["1, 2", "3"], ["4", "5"]]),
    ("(1 [*3] => 2 [->1:4] => 3 [=2])", [["1 [*3]", "2 [->1:4]", "3 [=2]"]]),
    ("(1 [ * 3 ])", [["1 [*3]"]]),
    ("([0:3] [*2])", [["[0:3] [*2]"]]),
    ("(1 [*1:$])", [["1 [*1:$]"]]),
    ("(a => b => c), (d), (e => f)", [["a", "b", "c"], ["d"], ["e", "f"]]),
], ids=["one_step", "two_sets", "three_repetitions", "spaced_repetition", "range_item", "open_repetition",
        "three_sets"])
def test_transitions(trans, expected):
    src, node = transitions(trans)
    assert spell_transitions(src, node) == expected


def test_repeat_ranges_of_one_and_two_bounds():
    src, node = transitions("(1 [*3] => 2 [->1:4])")
    ranges = find_all(node, "RepeatRange")
    assert [len(r.children) for r in ranges] == [1, 2]
    assert [c.name for c in ranges[1].children] == ["CovergroupExpression", "CovergroupExpression"]


@pytest.mark.parametrize(("trans", "where", "kind", "wanted"), [
    # The suffix is given up at 3, where its operator was expected.
    ("(1 [3])", "3])", "UnsignedNumber", ["Star", "MinusGt", "Eq"]),
    # The : part is given up, then ] is missing at :, and the whole suffix with it.
    ("(1 [*3:])", "])", "EBracket", []),
    ("(1 => )", ");", "EParen", []),
    # A value range cannot begin at ): the bracket forms expect [ among the expression's many.
    ("()", ");", "EParen", ["Bracket"]),
    ("(1 2)", "2)", "UnsignedNumber", ["EqGt", "EParen"]),
], ids=["repetition_without_operator", "repetition_without_upper_bound", "arrow_without_step", "empty",
        "two_items_without_arrow"])
def test_transition_errors(trans, where, kind, wanted):
    src = bins_source("bins t = " + trans)
    got = fails_at(src, where, kind, src.index("= (") + 2)
    assert contains_run(got, wanted), got


def test_a_set_list_ends_at_a_comma_without_parenthesis():
    # The given-up set lies further than the ; that the item wanted at the comma.
    src = bins_source("bins t = (1 => 2), 3")
    err = error(src)
    assert found(err) == "UnsignedNumber"
    starts_at(src, err, "3;")
    assert expectation_names(err) == ["Paren"]


@pytest.mark.large
def test_a_list_of_many_transition_sets():
    trans = ", ".join("(%d => %d)" % (i, i + 1) for i in range(100000))
    src, node = transitions(trans)
    assert len(node.children) == 100000


# ---- value ranges

def ranges(values):
    """The source of a bins item of the values, and its value ranges."""
    src, node = bins_item("bins a = {" + values + "}")
    return src, find(node, "CovergroupRangeList").children


@pytest.mark.parametrize(("values", "expected"), [
    ("7", [["7"]]),
    ("[1:5]", [["1", "5"]]),
    ("[$:5]", [["5"]]),
    ("[5 +/- 2]", [["5", "2"]]),
    ("[5 +%- 10]", [["5", "10"]]),
    ("[1:$]", [["1", "$"]]),
    ("[$:$]", [["$"]]),
    ("[s ? 1 : 2 : 5]", [["s ? 1 : 2", "5"]]),
    ("1, [2:3], [$:4]", [["1"], ["2", "3"], ["4"]]),
], ids=["expression", "range", "from_dollar", "absolute_tolerance", "relative_tolerance", "to_dollar_as_range",
        "both_dollars", "conditional_bound", "three_forms"])
def test_value_ranges(values, expected):
    src, nodes = ranges(values)
    assert [[text(src, c) for c in n.children] for n in nodes] == expected
    assert all(c.name == "CovergroupExpression" for n in nodes for c in n.children)


@pytest.mark.parametrize(("values", "operator"), [
    ("[1:5]", ":"), ("[5 +/- 2]", "+/-"), ("[5 +%- 10]", "+%-"), ("[1:$]", ":"),
], ids=["colon", "absolute", "relative", "dollar_upper_bound"])
def test_a_bracketed_range_keeps_its_operator(values, operator):
    src, (node,) = ranges(values)
    low, high = node.children
    assert src.encode()[low.span.bytes.end:high.span.bytes.start].decode().strip() == operator


@pytest.mark.parametrize(("values", "where", "kind", "expected"), [
    ("[1 2]", "2]", "UnsignedNumber", ["Colon", "PlusSlashMinus", "PlusPercentMinus", "Colon"]),
    ("[1:5", "}", "EBrace", ["EBracket"]),
    ("[$]", "]", "EBracket", ["Colon", "Colon", "PlusSlashMinus", "PlusPercentMinus", "Colon"]),
], ids=["no_operator", "unclosed", "dollar_alone"])
def test_value_range_errors(values, where, kind, expected):
    src = bins_source("bins a = {" + values + "}")
    got = fails_at(src, where, kind, src.index("= {") + 3)
    assert contains_run(got, expected), got


def test_a_range_list_gives_back_a_comma_without_range():
    # 1, 2, then } : the list ends at the last comma, and the } that the values wanted stands
    # after it.
    src = bins_source("bins a = {1, 2, }")
    err = error(src)
    assert found(err) == "EBrace"
    assert "Bracket" in expectation_names(err)


@pytest.mark.parametrize(("select", "count"), [
    ("x with (x > 2) matches $", "$"),
    ("x with (x > 2) matches 5", "5"),
    ("x with (x > 2) matches n + 1", "n + 1"),
], ids=["dollar", "number", "expression"])
def test_integer_covergroup_expressions(select, count):
    # A lone $ is an expression: every count holds a covergroup expression.
    src, node = select_expression(select)
    integer = find(node, "IntegerCovergroupExpression")
    assert text(src, integer) == count
    assert [c.name for c in integer.children] == ["CovergroupExpression"]


def test_an_integer_expression_that_does_not_begin_expects_dollar_last():
    src = select_source("x with (x > 2) matches )")
    err = error(src)
    assert found(err) == "EParen"
    assert expectation_names(err)[-1] == "Dollar"
