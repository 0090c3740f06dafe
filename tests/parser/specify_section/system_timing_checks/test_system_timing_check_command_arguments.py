"""The delayed reference and delayed data of $setuphold and $recrem: a terminal, bracketed with a
min:typ:max expression or alone."""
import pytest

from specify_trees import check_error, item, shape
from trees import find


def delayed_data(last):
    return find(item("$setuphold(posedge clk, d, 1, 2, n, , , dclk, %s);" % last), "DelayedData")


@pytest.mark.parametrize(
    ("last", "expected"),
    [
        ("dd", "DelayedData(TerminalIdentifier(Identifier))"),
        ("dd[2]", "DelayedData(TerminalIdentifier(Identifier) ConstantMintypmaxExpression)"),
        ("dd[1:2:3]", "DelayedData(TerminalIdentifier(Identifier) ConstantMintypmaxExpression)"),
    ],
    ids=["terminal", "bracketed", "bracketed_min_typ_max"],
)
def test_delayed_data(last, expected):
    assert shape(delayed_data(last)) == expected


def test_delayed_reference():
    reference = find(item("$recrem(posedge clr, posedge clk, 1, 2, n, , , dclk[0]);"), "DelayedReference")
    assert shape(reference) == "DelayedReference(TerminalIdentifier(Identifier) ConstantMintypmaxExpression)"


@pytest.mark.parametrize(
    ("last", "found", "expected"),
    [
        # The bracket reads 1, wants ] at :, and is given up; the check then fails at [. Reading
        # the range 1:0 noted, at 0, that no assignment pattern type began there: that lies furthest.
        ("dd[1:0]", "0", ["Local", "an identifier"]),
        ("dd[]", "]", ["an unsigned number"]),
    ],
    ids=["range", "empty_bracket"],
)
def test_delayed_data_errors(last, found, expected):
    check_error("$setuphold(posedge clk, d, 1, 2, n, , , dclk, %s);" % last, found, expected)
