"""Path terminals: input and output ports of a path, a pulse-style declaration or a timing check,
plain or through an interface, and comma-separated lists of them."""
import pytest

from specify_trees import IN, OUT, check_error, item, module, shape
from trees import find, root, text

INTERFACE_IN = ("SpecifyInputTerminalDescriptor(InputIdentifier(InterfaceIdentifier(Identifier) "
                "PortIdentifier(Identifier)))")


@pytest.mark.parametrize(
    ("body", "node", "expected"),
    [
        ("(a => b) = 1;", "ParallelPathDescription", "ParallelPathDescription(" + IN + " " + OUT + ")"),
        ("(bus.req => ack) = 1;", "ParallelPathDescription", "ParallelPathDescription(" + INTERFACE_IN + " " + OUT + ")"),
        ("(a, b, d *> q) = 1;", "ListOfPathInputs", "ListOfPathInputs(" + " ".join([IN] * 3) + ")"),
        ("pulsestyle_onevent q, r;", "ListOfPathOutputs", "ListOfPathOutputs(" + OUT + " " + OUT + ")"),
        ("$setup(bus.d, posedge clk, 1);", "DataEvent",
         "DataEvent(TimingCheckEvent(SpecifyTerminalDescriptor(" + INTERFACE_IN + ")))"),
    ],
    ids=["plain_ports", "interface_port", "list_of_inputs", "list_of_outputs", "timing_check_terminal"],
)
def test_terminals(body, node, expected):
    assert shape(find(item(body), node)) == expected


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
        ("(a b *> q) = 1;", "b", 1, ["Comma", "Plus", "Minus", "EqGt", "StarGt"]),
        ("(input => q) = 1;", "input", 1, ["an identifier"]),
    ],
    ids=["two_dots", "comma_before_arrow", "missing_comma", "keyword_as_port"],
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
