"""Modports in an interface body: simple, task and function, and clocking ports, and how a port
list divides into ports declarations."""
import pytest

from trees import error, expects, find, root, shapes

FRAME = "interface i; %s endinterface"
OPAQUE = ("Expression", "MethodPrototype", "AttributeInstance")


def modport(src):
    return find(root(FRAME % src), "ModportDeclaration")


def ports(src):
    return [shapes(p, OPAQUE) for p in find(modport(src), "ModportItem").children[1:]]


@pytest.mark.parametrize(
    ("src", "expected"),
    [
        ("modport mp (input a, b, output d, import f, g, clocking cb);",
         [["ModportSimplePortsDeclaration(PortDirection ModportSimplePort(PortIdentifier(Identifier)) "
           "ModportSimplePort(PortIdentifier(Identifier)))"],
          ["ModportSimplePortsDeclaration(PortDirection ModportSimplePort(PortIdentifier(Identifier)))"],
          ["ModportTfPortsDeclaration(ImportExport ModportTfPort(TfIdentifier(Identifier)) "
           "ModportTfPort(TfIdentifier(Identifier)))"],
          ["ModportClockingDeclaration(ClockingIdentifier(Identifier))"]]),
        ("modport mp (input .p(a + b), .q());",
         [["ModportSimplePortsDeclaration(PortDirection ModportSimplePort(PortIdentifier(Identifier) Expression) "
           "ModportSimplePort(PortIdentifier(Identifier)))"]]),
        ("modport mp (import task t(input int x), export f);",
         [["ModportTfPortsDeclaration(ImportExport ModportTfPort(MethodPrototype))"],
          ["ModportTfPortsDeclaration(ImportExport ModportTfPort(TfIdentifier(Identifier)))"]]),
        ("modport mp (export function void f());",
         [["ModportTfPortsDeclaration(ImportExport ModportTfPort(MethodPrototype))"]]),
        ("modport mp ((* mark *) input a);",
         [["AttributeInstance", "ModportSimplePortsDeclaration(PortDirection "
           "ModportSimplePort(PortIdentifier(Identifier)))"]]),
    ],
    ids=["four_kinds", "named_ports", "prototype_and_name", "function_prototype", "attribute"],
)
def test_ports_declarations(src, expected):
    assert ports(src) == expected


def test_two_items():
    declaration = modport("modport m1 (input a), m2 (output a);")
    assert [c.name for c in declaration.children] == ["ModportItem", "ModportItem"]


def test_a_prototype_is_a_task_or_a_function():
    prototype = find(modport("modport mp (import task t(), function int g(int a));"), "ModportTfPortsDeclaration")
    assert [p.children[0].children[0].name for p in prototype.children[1:]] == ["TaskPrototype",
                                                                                "FunctionPrototype"]


@pytest.mark.parametrize(
    ("src", "found", "expected"),
    [
        ("modport mp ();", "EParen", ["Input", "Output", "Inout", "Ref", "Import", "Export", "Clocking"]),
        ("modport mp;", "SColon", ["Paren"]),
        # A trailing or dangling comma is given back; the failure reported is the furthest, after it.
        ("modport mp (input a,);", "EParen", ["an identifier", "Period", "Input", "Import", "Clocking"]),
        ("modport mp (import f, .b(x));", "Period", ["Task", "Function", "an identifier", "Input"]),
        ("modport mp (clocking cb, a);", "SimpleIdentifier", ["Input", "Import", "Clocking"]),
    ],
    ids=["empty", "no_list", "trailing_comma", "named_after_tf", "name_after_clocking"],
)
def test_failures(src, found, expected):
    err = error(FRAME % src)
    assert type(err.found).__name__ == found
    expects(err, *expected)
