"""Path delay values: one, two, three, six or twelve values after the = of a module path, bare or
in one pair of parentheses, each a constant min:typ:max expression."""
import pytest

from kolva_python import ParserResult
from specify_trees import check_error, delay, item, module, shape
from trees import find, outcome_on_a_small_stack, parse

POSITIONS_6 = ["T01", "T10", "T0z", "Tz1", "T1z", "Tz0"]
POSITIONS_12 = POSITIONS_6 + ["T0x", "Tx1", "T1x", "Tx0", "Txz", "Tzx"]


def delays(positions):
    return " ".join(delay(p) for p in positions)


def path_delay(value):
    return find(item("(a => b) = %s;" % value), "PathDelayValue")


@pytest.mark.parametrize(
    ("value", "expected"),
    [
        ("5", "PathDelayValue(ListOfPathDelayExpressions(" + delay("T") + "))"),
        ("1:2:3", "PathDelayValue(ListOfPathDelayExpressions(" + delay("T") + "))"),
        # A parenthesised single value is one constant primary.
        ("(5)", "PathDelayValue(ListOfPathDelayExpressions(" + delay("T") + "))"),
        ("(1:2:3)", "PathDelayValue(ListOfPathDelayExpressions(" + delay("T") + "))"),
        ("1, 2", "PathDelayValue(ListOfPathDelayExpressions(" + delays(["Trise", "Tfall"]) + "))"),
        ("(1, 2)", "PathDelayValue(ListOfPathDelayExpressions(" + delays(["Trise", "Tfall"]) + "))"),
        ("(tPLH, tPHL)", "PathDelayValue(ListOfPathDelayExpressions(" + delays(["Trise", "Tfall"]) + "))"),
        ("1, 2, 3", "PathDelayValue(ListOfPathDelayExpressions(" + delays(["Trise", "Tfall", "Tz"]) + "))"),
        ("(1:2:3, 4:5:6, 7:8:9)",
         "PathDelayValue(ListOfPathDelayExpressions(" + delays(["Trise", "Tfall", "Tz"]) + "))"),
        ("1, 2, 3, 4, 5, 6", "PathDelayValue(ListOfPathDelayExpressions(" + delays(POSITIONS_6) + "))"),
        (", ".join(str(i) for i in range(1, 13)),
         "PathDelayValue(ListOfPathDelayExpressions(" + delays(POSITIONS_12) + "))"),
        ("(" + ", ".join("%d:%d:%d" % (i, i, i) for i in range(12)) + ")",
         "PathDelayValue(ListOfPathDelayExpressions(" + delays(POSITIONS_12) + "))"),
    ],
    ids=["one", "min_typ_max", "parenthesised_one", "parenthesised_min_typ_max", "two", "parenthesised_two", "names",
         "three", "three_min_typ_max", "six", "twelve", "parenthesised_twelve"],
)
def test_delay_values(value, expected):
    assert shape(path_delay(value)) == expected


def test_spans_and_the_parenthesised_form():
    src_value = "( 1 , 2 )"
    value = path_delay(src_value)
    assert value.span.bytes.end - value.span.bytes.start == len(src_value)
    bare = path_delay("1, 2")
    assert bare.span.bytes.end - bare.span.bytes.start == len("1, 2")
    twelve = find(path_delay(", ".join(["7"] * 12)), "ListOfPathDelayExpressions")
    assert twelve.span.bytes.end - twelve.span.bytes.start == len(", ".join(["7"] * 12))


@pytest.mark.parametrize(
    ("body", "found", "occurrence", "expected"),
    [
        # Four values are taken as three; the six-value form read the fourth, and what reading it
        # noted (no assignment pattern type began there) lies furthest.
        ("(a => b) = 1, 2, 3, 4;", "4", 1, ["Local", "an identifier"]),
        ("(a => b) = " + ", ".join(["1"] * 13) + ";", ",", 12, ["SColon"]),
        ("(a => b) = 1, ;", ";", 1, ["This", "an identifier"]),
        ("(a => b) = (1, 2;", ";", 1, ["EParen"]),
        ("(a => b) = ;", ";", 1, ["Paren"]),
        ("(a => b) = (1, 2) , 3;", ",", 2, ["SColon"]),
    ],
    ids=["four_values", "thirteen_values", "comma_without_value", "unclosed", "no_value", "value_after_parentheses"],
)
def test_delay_errors(body, found, occurrence, expected):
    check_error(body, found, expected, occurrence)


def test_a_delay_nested_200_deep_parses_on_a_small_stack():
    value = "(" * 200 + "1" + ")" * 200
    assert outcome_on_a_small_stack(module("(a => b) = %s;" % value)) == (0, "Ok\n")


def test_a_delay_nested_beyond_the_guard_ends_the_parse():
    value = "(" * 5000 + "1" + ")" * 5000
    assert isinstance(parse(module("(a => b) = (%s, 2);" % value)), ParserResult.ParserErr)
