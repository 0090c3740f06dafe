"""Path terminals: input and output ports of a path, a pulse-style declaration or a timing check,
plain or through an interface, and comma-separated lists of them."""
import pytest

from specify_trees import IN, OUT, check_error, item, module, shape
import trees
from trees import find, find_all, root, text

RANGED_IN = ("SpecifyInputTerminalDescriptor(InputIdentifier(InputPortIdentifier(Identifier)) "
             "ConstantRangeExpression)")
RANGED_OUT = ("SpecifyOutputTerminalDescriptor(OutputIdentifier(OutputPortIdentifier(Identifier)) "
              "ConstantRangeExpression)")
INTERFACE_IN = ("SpecifyInputTerminalDescriptor(InputIdentifier(InterfaceIdentifier(Identifier) "
                "PortIdentifier(Identifier)))")


@pytest.mark.parametrize(
    ("body", "node", "expected"),
    [
        ("(a => b) = 1;", "ParallelPathDescription", "ParallelPathDescription(" + IN + " " + OUT + ")"),
        ("(bus.req => ack) = 1;", "ParallelPathDescription",
         "ParallelPathDescription(" + INTERFACE_IN + " " + OUT + ")"),
        ("(a, b, d *> q) = 1;", "ListOfPathInputs", "ListOfPathInputs(" + " ".join([IN] * 3) + ")"),
        ("(a[3] => q[0]) = 1;", "ParallelPathDescription",
         "ParallelPathDescription(" + RANGED_IN + " " + RANGED_OUT + ")"),
        ("pulsestyle_onevent q[1:0], r;", "ListOfPathOutputs", "ListOfPathOutputs(" + RANGED_OUT + " " + OUT + ")"),
        ("$setup(bus.d, posedge clk, 1);", "DataEvent",
         "DataEvent(TimingCheckEvent(SpecifyTerminalDescriptor(" + INTERFACE_IN + ")))"),
    ],
    ids=["plain_ports", "interface_port", "list_of_inputs", "ranges", "list_of_outputs", "timing_check_terminal"],
)
def test_terminals(body, node, expected):
    assert shape(find(item(body), node)) == expected


@pytest.mark.parametrize(
    ("body", "ranges"),
    [
        ("(a[3] => q[0]) = 1;", ["ConstantRangeExpression(ConstantExpression)"] * 2),
        ("(a[3:0] => q[3:0]) = 1;", ["ConstantRangeExpression(ConstantPartSelectRange(ConstantRange))"] * 2),
        ("(a[i+:2] *> q) = 1;", ["ConstantRangeExpression(ConstantPartSelectRange(ConstantIndexedRange))"]),
        ("(a[W-1 -: 2] *> q) = 1;", ["ConstantRangeExpression(ConstantPartSelectRange(ConstantIndexedRange))"]),
    ],
    ids=["bit", "part", "indexed_up", "indexed_down"],
)
def test_ranges(body, ranges):
    src = module(body)
    found = find_all(root(src), "ConstantRangeExpression")
    assert [trees.shape(r, {"ConstantExpression", "ConstantRange", "ConstantIndexedRange"}) for r in found] == ranges
    descriptor = find(root(src), "SpecifyInputTerminalDescriptor")
    assert text(src, descriptor).endswith("]")


def test_an_interface_port_spans_both_names():
    src = module("(bus . req => ack) = 1;")
    identifier = find(root(src), "InputIdentifier")
    assert text(src, identifier) == "bus . req"
    assert [c.name for c in identifier.children] == ["InterfaceIdentifier", "PortIdentifier"]


@pytest.mark.parametrize(
    ("body", "found", "occurrence", "expected"),
    [
        # The interface form takes x.y; no path takes a second dot.
        ("(x.y.z => q) = 1;", ".", 2, ["EqGt", "StarGt", "Plus", "Minus"]),
        # The pair fails at *>; the list ends before the comma, and the path fails there.
        ("(a, *> q) = 1;", "*>", 1, ["an identifier"]),
        ("(a b *> q) = 1;", "b", 1, ["Bracket", "Comma", "Plus", "Minus", "EqGt", "StarGt"]),
        ("(input => q) = 1;", "input", 1, ["an identifier"]),
        # The range fails at ], is given up with the cursor at [, and no path takes [ there.
        ("(a[] => q) = 1;", "]", 1, []),
    ],
    ids=["two_dots", "comma_before_arrow", "missing_comma", "keyword_as_port", "empty_range"],
)
def test_terminal_errors(body, found, occurrence, expected):
    check_error(body, found, expected, occurrence)


@pytest.mark.parametrize(
    ("body", "node"),
    [
        ("(%s *> q) = 1;", "ListOfPathInputs"),
        ("(posedge %s *> (q : d)) = 1;", "ListOfPathInputs"),
        ("pulsestyle_onevent %s;", "ListOfPathOutputs"),
    ],
    ids=["full_path_inputs", "edge_sensitive_inputs", "pulse_style_outputs"],
)
def test_lists_of_a_hundred_thousand_terminals(body, node):
    names = ", ".join("p%d" % i for i in range(100_000))
    assert len(find(root(module(body % names)), node).children) == 100_000
