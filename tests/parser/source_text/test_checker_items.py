"""Checker declarations: their port lists, with formal types and defaults, and their bodies, the
declarations tried after the procedural and assertion items."""
import pytest

from trees import error, expects, expects_in_order, find, root, shape, shapes

OPAQUE = ("GenvarDeclaration", "PropertyFormalType", "PropertyActualArg", "VariableDimension", "AttributeInstance", "DataDeclaration",
          "FunctionDeclaration", "ExpressionOrDist", "ElaborationSeveritySystemTask", "CheckerDeclaration",
          "ContinuousAssign", "AssertionItem", "AssertionItemDeclaration")


def checker(src):
    return find(root(src), "CheckerDeclaration")


@pytest.mark.parametrize(
    ("ports", "items"),
    [
        ("a, b", [["PropertyFormalType", "FormalPortIdentifier(Identifier)"]] * 2),
        ("input logic clk", [["CheckerPortDirection", "PropertyFormalType", "FormalPortIdentifier(Identifier)"]]),
        ("output bit [3:0] q", [["CheckerPortDirection", "PropertyFormalType", "FormalPortIdentifier(Identifier)"]]),
        ("sequence s, property p, untyped u", [["PropertyFormalType", "FormalPortIdentifier(Identifier)"]] * 3),
        ("input a [2]",
         [["CheckerPortDirection", "PropertyFormalType", "FormalPortIdentifier(Identifier)", "VariableDimension"]]),
        ("untyped u = 1'b1", [["PropertyFormalType", "FormalPortIdentifier(Identifier)", "PropertyActualArg"]]),
        ("(* keep *) input a",
         [["AttributeInstance", "CheckerPortDirection", "PropertyFormalType", "FormalPortIdentifier(Identifier)"]]),
    ],
    ids=["bare_names", "input_logic", "output_vector", "formal_kinds", "dimension", "default", "attribute"],
)
def test_port_lists(ports, items):
    port_list = find(checker("checker chk(%s); endchecker" % ports), "CheckerPortList")
    assert [shapes(item, OPAQUE) for item in port_list.children] == items


def test_an_empty_port_list_has_no_list():
    assert [c.name for c in checker("checker chk(); endchecker").children] == ["CheckerIdentifier"]


@pytest.mark.parametrize(
    ("ports", "found", "expected"),
    [
        ("a =", "EParen", None),
        ("inout a", "Inout", None),
        ("a,", "EParen", None),
    ],
    ids=["default_without_value", "inout", "trailing_comma"],
)
def test_port_list_failures(ports, found, expected):
    err = error("checker chk(%s); endchecker" % ports)
    assert type(err.found).__name__ == found
    if expected:
        expects(err, expected)


DECLARATION = "CheckerOrGenerateItem(CheckerOrGenerateItemDeclaration(%s))"


def body(src):
    return [shape(c, OPAQUE) for c in checker(src).children if c.name in ("CheckerOrGenerateItem",
                                                                          "AttributeInstance")]


@pytest.mark.parametrize(
    ("src", "expected"),
    [
        ("checker chk; endchecker", []),
        ("checker chk; rand bit r; endchecker", [DECLARATION % "DataDeclaration"]),
        ("checker chk; bit r; endchecker", [DECLARATION % "DataDeclaration"]),
        ("checker chk; function int f(); endfunction endchecker", [DECLARATION % "FunctionDeclaration"]),
        ("checker chk; genvar i; endchecker", [DECLARATION % "GenvarDeclaration"]),
        ("checker chk; default clocking cb; endchecker", [DECLARATION % "ClockingIdentifier(Identifier)"]),
        ("checker chk; default disable iff rst; endchecker", [DECLARATION % "ExpressionOrDist"]),
        ("checker chk; ; endchecker", ["CheckerOrGenerateItem(CheckerOrGenerateItemDeclaration)"]),
        ("checker chk; checker inner; endchecker endchecker", [DECLARATION % "CheckerDeclaration"]),
        ("checker chk; $warning; endchecker",
         ["CheckerOrGenerateItem(CheckerGenerateItem(ElaborationSeveritySystemTask))"]),
        ("checker chk; assign a = b; endchecker", ["CheckerOrGenerateItem(ContinuousAssign)"]),
        ("checker chk; a1: assert property (p); endchecker", ["CheckerOrGenerateItem(AssertionItem)"]),
        ("checker chk; property p; a; endproperty endchecker", [DECLARATION % "AssertionItemDeclaration"]),
    ],
    ids=["empty", "rand_data", "data", "function", "genvar", "default_clocking", "default_disable", "null", "nested",
         "severity_task", "continuous_assignment", "assertion_item", "assertion_item_declaration"],
)
def test_checker_items(src, expected):
    assert body(src) == expected


def test_rand_is_part_of_the_declaration():
    src = "checker chk; rand bit r; endchecker"
    declaration = find(root(src), "CheckerOrGenerateItemDeclaration")
    assert src[declaration.span.bytes.start:declaration.span.bytes.end] == "rand bit r;"


def test_an_attribute_that_begins_no_item_fails_at_the_end():
    err = error("checker chk; (* a *) endchecker")
    assert type(err.found).__name__ == "Endchecker"


def test_an_item_no_alternative_takes_expects_the_declarations_after_the_procedural_and_assertion_items():
    err = error("checker chk; 1 endchecker")
    assert type(err.found).__name__ == "UnsignedNumber"
    expects_in_order(err, "Initial", "Always", "AlwaysComb", "AlwaysLatch", "AlwaysFf", "Final", "Assert", "Assign",
                     "Bit", "Function", "Checker", "Property", "Covergroup", "Genvar", "Clocking", "For", "Generate",
                     "DollarFatal")
