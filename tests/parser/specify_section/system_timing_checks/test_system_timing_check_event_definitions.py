"""Timing check events: the edge control, with its edge descriptors written as one token or as a
digit and a letter, the terminal, and the condition after &&&, which is one expression whose top
operator decides its form."""
import pytest

from specify_trees import TERMINAL, check_error, item, module, shape
from trees import find, find_all, outcome_on_a_small_stack, root, text

EVENT = "TimingCheckEvent"


def data_event(event):
    """The data event of $setup(event, posedge clk, 1);."""
    return find(item("$setup(%s, posedge clk, 1);" % event), EVENT)


@pytest.mark.parametrize(
    ("event", "expected"),
    [
        ("clk", EVENT + "(" + TERMINAL + ")"),
        ("posedge clk", EVENT + "(TimingCheckEventControl " + TERMINAL + ")"),
        ("negedge d[3]",
         EVENT + "(TimingCheckEventControl SpecifyTerminalDescriptor(SpecifyInputTerminalDescriptor("
         "InputIdentifier(InputPortIdentifier(Identifier)) ConstantRangeExpression)))"),
        # The specifier fails at clk, where it needs [, and the bare edge is taken.
        ("edge clk", EVENT + "(TimingCheckEventControl " + TERMINAL + ")"),
        ("edge [01, 10] clk",
         EVENT + "(TimingCheckEventControl(EdgeControlSpecifier(EdgeDescriptor EdgeDescriptor)) " + TERMINAL + ")"),
        ("posedge clk &&& en",
         EVENT + "(TimingCheckEventControl " + TERMINAL + " TimingCheckCondition(ScalarTimingCheckCondition("
         "Expression)))"),
    ],
    ids=["terminal", "posedge", "ranged_terminal", "bare_edge", "edge_descriptors", "condition"],
)
def test_events(event, expected):
    assert shape(data_event(event)) == expected


@pytest.mark.parametrize(
    ("descriptors", "spelled"),
    [
        ("01, 10", ["01", "10"]),
        ("0x, x1, 1Z, X0", ["0x", "x1", "1Z", "X0"]),
        ("0 x, z0, Z1, 1 z, 10", ["0 x", "z0", "Z1", "1 z", "10"]),
    ],
    ids=["numbers", "digit_letter_and_joined", "blanks_between"],
)
def test_edge_descriptors_span_their_tokens(descriptors, spelled):
    src = module("$period(edge [%s] clk, 1);" % descriptors)
    found = find_all(root(src), "EdgeDescriptor")
    assert [text(src, d) for d in found] == spelled
    assert all(d.children == [] for d in found)


@pytest.mark.parametrize(
    ("descriptors", "found", "occurrence", "expected"),
    [
        # A descriptor that fails after a comma is noted, and its failure is the furthest.
        ("01, x 0", "x", 1, ["01 or 10", "x0 or x1", "z0 or z1", "0 or 1"]),
        ("01, 0 1", "1", 2, ["0x or 1x", "0z or 1z"]),
        ("01, 11", "11", 1, ["01 or 10", "an identifier", "0 or 1"]),
        ("01,", "]", 1, ["01 or 10", "x0 or x1", "z0 or z1", "0 or 1"]),
        # A specifier that fails leaves the bare edge, whose terminal cannot begin with [.
        ("", "[", 1, ["an identifier"]),
    ],
    ids=["letter_before_digit_apart", "two_digits", "eleven", "comma_without_descriptor", "empty"],
)
def test_edge_descriptor_errors(descriptors, found, occurrence, expected):
    check_error("$period(edge [%s] clk, 1);" % descriptors, found, expected, occurrence)


def test_a_broken_condition_leaves_the_event_at_its_terminal():
    # The condition fails at the comma; the check then fails at &&&, and the noted failure of the
    # condition, one token further, is the one reported.
    check_error("$setup(posedge clk &&& , d, 1);", ",", ["an identifier"])


SCALAR = "ScalarTimingCheckCondition"


def condition(text_after):
    return find(data_event("d &&& " + text_after), "TimingCheckCondition")


@pytest.mark.parametrize(
    ("written", "expected"),
    [
        ("en", "TimingCheckCondition(" + SCALAR + "(Expression))"),
        ("~en", "TimingCheckCondition(" + SCALAR + "(Expression))"),
        ("en == 1'b1", "TimingCheckCondition(" + SCALAR + "(Expression ScalarConstant))"),
        ("en === 'B0", "TimingCheckCondition(" + SCALAR + "(Expression ScalarConstant))"),
        ("en != 1", "TimingCheckCondition(" + SCALAR + "(Expression ScalarConstant))"),
        ("en !== 0", "TimingCheckCondition(" + SCALAR + "(Expression ScalarConstant))"),
        ("(en == 1'b1)", "TimingCheckCondition(" + SCALAR + "(Expression))"),
        ("(en) == 1'b1", "TimingCheckCondition(" + SCALAR + "(Expression ScalarConstant))"),
        ("~en == 1'b1", "TimingCheckCondition(" + SCALAR + "(Expression ScalarConstant))"),
    ],
    ids=["expression", "negation", "equal", "case_equal", "not_equal", "case_not_equal", "parenthesised",
         "parenthesised_operand", "negated_operand"],
)
def test_condition_forms(written, expected):
    assert shape(condition(written)) == expected


@pytest.mark.parametrize(
    ("written", "operand", "constant"),
    [
        ("~en", "en", None),
        ("en == 1'b1", "en", "1'b1"),
        ("en === 'B0", "en", "'B0"),
        ("~en == 1'b1", "~en", "1'b1"),
        ("(en) == 1'b1", "(en)", "1'b1"),
    ],
    ids=["negation", "equal", "case_equal", "negated_operand", "parenthesised_operand"],
)
def test_a_reshaped_condition_keeps_its_text(written, operand, constant):
    src = module("$setup(d &&& %s, posedge clk, 1);" % written)
    scalar = find(root(src), SCALAR)
    assert text(src, scalar) == written
    assert text(src, scalar.children[0]) == operand
    assert [text(src, c) for c in scalar.children[1:]] == ([constant] if constant else [])


@pytest.mark.parametrize(
    "written",
    ["!en", "~ (* k *) en", "en === 1'bx", "en == 2", "en == 2'b1", "en == 1'b01", "en == 1'sb1", "en == 1'd1",
     "en == '1", "en == (1)", "1'b1 == en", "en ==? 1'b1", "en == (* k *) 1'b1", "en == 1'b1 && rst",
     "en == 1 'b1"],
    ids=["logical_not", "tilde_with_attribute", "x_constant", "two", "two_bits_wide", "two_digits", "signed",
         "decimal_base", "unbased", "parenthesised_constant", "constant_on_the_left", "wildcard_equality",
         "attribute_before_constant", "conjunction", "size_apart_from_its_base"],
)
def test_other_conditions_stay_one_expression(written):
    src = module("$setup(d &&& %s, posedge clk, 1);" % written)
    scalar = find(root(src), SCALAR)
    assert [c.name for c in scalar.children] == ["Expression"]
    assert text(src, scalar.children[0]) == written


def test_a_condition_nested_200_deep_parses_on_a_small_stack():
    condition_text = "(" * 200 + "en" + ")" * 200
    assert outcome_on_a_small_stack(module("$setup(d &&& %s, posedge clk, 1);" % condition_text)) == (0, "Ok\n")


def test_a_hundred_thousand_edge_descriptors():
    descriptors = ", ".join(["01", "1x"] * 50_000)
    assert len(find(root(module("$period(edge [%s] clk, 1);" % descriptors)), "EdgeControlSpecifier").children) \
        == 100_000
