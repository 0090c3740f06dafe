"""Actual arguments of properties and sequences, read as port defaults. The argument lists of
instances are tested in C++, and the property instances that hold them with property
expressions."""
import pytest

from assertion_trees import error, find, find_all, package, root, shape

PROPERTY_EXPR = "PropertyActualArg(PropertyExpr(SequenceExpr(ExpressionOrDist)))"
EVENT = "SequenceActualArg(EventExpression)"
DELAYED = ("SequenceActualArg(SequenceExpr(SequenceExpr(ExpressionOrDist) CycleDelayRange(ConstantPrimary) "
           "SequenceExpr(ExpressionOrDist)))")


def property_defaults(ports):
    """The defaults of the ports of `property p(ports)`."""
    src = package("property p(%s); x; endproperty" % ports)
    return [shape(d) for d in find_all(find(root(src), "PropertyPortList"), "PropertyActualArg")
            if d.name == "PropertyActualArg"]


def sequence_ports(ports):
    src = package("sequence s(%s); x; endsequence" % ports)
    items = find(root(src), "SequencePortList").children
    return [[shape(c) for c in item.children if c.name == "SequenceActualArg"] for item in items]


@pytest.mark.parametrize(
    ("ports", "expected"),
    [
        ("x = a ##1 b", ["PropertyActualArg(PropertyExpr(SequenceExpr(SequenceExpr(ExpressionOrDist) "
                         "CycleDelayRange(ConstantPrimary) SequenceExpr(ExpressionOrDist))))"]),
        # No property begins with an edge keyword: the event expression takes it.
        ("x = posedge clk", ["PropertyActualArg(%s)" % EVENT]),
        # The event expression takes the comma, and with it the next port's name.
        ("x = posedge clk, b", ["PropertyActualArg(%s)" % EVENT]),
        ("x = a, b", [PROPERTY_EXPR]),
        ("x = $", [PROPERTY_EXPR]),
        ("x = a |-> b", ["PropertyActualArg(PropertyExpr(SequenceExpr(ExpressionOrDist) "
                         "PropertyExpr(SequenceExpr(ExpressionOrDist))))"]),
    ],
    ids=["sequence", "edge", "edge_and_comma", "stops_at_comma", "dollar", "implication"],
)
def test_property_arguments(ports, expected):
    assert property_defaults(ports) == expected


def test_a_property_argument_that_stops_before_a_comma_leaves_the_next_port():
    src = package("property p(x = a, b); x; endproperty")
    assert len(find(root(src), "PropertyPortList").children) == 2
    src = package("property p(x = posedge clk, b); x; endproperty")
    assert len(find(root(src), "PropertyPortList").children) == 1


@pytest.mark.parametrize(
    ("ports", "expected"),
    [
        ("x = a", [[EVENT]]),
        # An event expression takes `, y` as its comma form.
        ("x = 1, y", [[EVENT]]),
        ("x = a or b", [[EVENT]]),
        ("x = posedge clk iff en", [[EVENT]]),
        ("x = (a ##1 b)", [["SequenceActualArg(SequenceExpr(SequenceExpr(SequenceExpr(ExpressionOrDist) "
                            "CycleDelayRange(ConstantPrimary) SequenceExpr(ExpressionOrDist))))"]]),
        ("x = ##1 a", [["SequenceActualArg(SequenceExpr(CycleDelayRange(ConstantPrimary) "
                        "SequenceExpr(ExpressionOrDist)))"]]),
        ("x = $", [[EVENT]]),
        # No event expression begins with `int`.
        ("x = 1, int y = 2", [[EVENT], [EVENT]]),
        ("local input int x = 0", [[EVENT]]),
        # Where the event expression stops at a sequence operator, the sequence reads on.
        ("x = a ##1 b", [[DELAYED]]),
        ("sequence x = a ##1 b", [[DELAYED]]),
        ("x = a ##1 b, y = c", [[DELAYED], [EVENT]]),
        ("x = a within b", [["SequenceActualArg(SequenceExpr(SequenceExpr(ExpressionOrDist) "
                             "SequenceExpr(ExpressionOrDist)))"]]),
    ],
    ids=["name", "comma_form", "or_form", "edge_with_iff", "parenthesized_sequence", "leading_delay", "dollar",
         "typed_second_port", "local_default", "delayed_sequence", "typed_delayed_sequence",
         "delayed_sequence_then_a_port", "within"],
)
def test_sequence_arguments(ports, expected):
    assert sequence_ports(ports) == expected


@pytest.mark.parametrize(
    ("ports", "found"),
    [
        # A sequence that cannot be read on is undone: the port list cannot go on at ##.
        ("sequence x = a ##1", "##"),
        ("x = 1, y = 2", "="),
    ],
    ids=["delay_without_a_sequence", "second_default"],
)
def test_sequence_argument_errors(ports, found):
    items = "sequence s(%s); x; endsequence" % ports
    src = package(items)
    err = error(src)
    assert err.span.bytes.start == src.index(items) + items.rindex(found)
