"""Property and sequence declarations with their ports, formal types, assertion variables and
defaults, in packages and checkers."""
import pytest

from assertion_trees import declaration, error, package, root, find, shape, text
from kolva_python import Expectation, Token

PORTLESS_PROPERTY = "PropertyDeclaration(PropertyIdentifier(Identifier) PropertySpec(PropertyExpr(SequenceExpr(" \
                    "ExpressionOrDist))))"


@pytest.mark.parametrize(
    ("src", "expected"),
    [
        ("property p; a |-> b; endproperty",
         "PropertyDeclaration(PropertyIdentifier(Identifier) PropertySpec(PropertyExpr(SequenceExpr(ExpressionOrDist) "
         "PropertyExpr(SequenceExpr(ExpressionOrDist)))))"),
        ("property p(x, y = 1); x |=> y; endproperty : p",
         "PropertyDeclaration(PropertyIdentifier(Identifier) PropertyPortList(PropertyPortItem(PropertyFormalType("
         "SequenceFormalType(DataTypeOrImplicit)) FormalPortIdentifier(Identifier)) PropertyPortItem(PropertyFormalType("
         "SequenceFormalType(DataTypeOrImplicit)) FormalPortIdentifier(Identifier) PropertyActualArg(PropertyExpr("
         "SequenceExpr(ExpressionOrDist))))) PropertySpec(PropertyExpr(SequenceExpr(ExpressionOrDist) "
         "PropertyExpr(SequenceExpr(ExpressionOrDist)))) PropertyIdentifier(Identifier))"),
        ("sequence s; logic v; (a, v = b) ##1 c == v; endsequence",
         "SequenceDeclaration(SequenceIdentifier(Identifier) AssertionVariableDeclaration(VarDataType "
         "ListOfVariableDeclAssignments) SequenceExpr(SequenceExpr(SequenceExpr(ExpressionOrDist) "
         "SequenceMatchItem(OperatorAssignment)) CycleDelayRange(ConstantPrimary) SequenceExpr(ExpressionOrDist)))"),
        # Empty parentheses: the group is there, the list is not.
        ("property p(); a; endproperty", PORTLESS_PROPERTY),
        ("property p; a endproperty", PORTLESS_PROPERTY),
        ("property p; disable iff (rst) a; endproperty",
         "PropertyDeclaration(PropertyIdentifier(Identifier) PropertySpec(ExpressionOrDist PropertyExpr(SequenceExpr("
         "ExpressionOrDist))))"),
        # End labels are stored, never compared with the name.
        ("property p; a; endproperty : q",
         "PropertyDeclaration(PropertyIdentifier(Identifier) PropertySpec(PropertyExpr(SequenceExpr(ExpressionOrDist))) "
         "PropertyIdentifier(Identifier))"),
        ("sequence s(a); a ##1 b; endsequence : s",
         "SequenceDeclaration(SequenceIdentifier(Identifier) SequencePortList(SequencePortItem(SequenceFormalType("
         "DataTypeOrImplicit) FormalPortIdentifier(Identifier))) SequenceExpr(SequenceExpr(ExpressionOrDist) "
         "CycleDelayRange(ConstantPrimary) SequenceExpr(ExpressionOrDist)) SequenceIdentifier(Identifier))"),
        ("let m = a + 1;", "LetDeclaration"),
    ],
    ids=["property", "ports_and_label", "assertion_variable", "empty_ports", "no_body_semicolon", "disable_iff",
         "other_label", "sequence_with_ports", "let"],
)
def test_declarations(src, expected):
    assert shape(declaration(src)) == expected


def test_assertion_variables_in_source_order():
    node = declaration("sequence s; int x = 1, y; x ##1 y; endsequence")
    assert [c.name for c in node.children] == ["SequenceIdentifier", "AssertionVariableDeclaration", "SequenceExpr"]
    src = package("property p; int i; bit b; a; endproperty")
    node = find(root(src), "PropertyDeclaration")
    assert [text(src, c) for c in node.children if c.name == "AssertionVariableDeclaration"] == ["int i;", "bit b;"]


def test_spans():
    src = package("property p(x); x; endproperty : p")
    node = find(root(src), "PropertyDeclaration")
    assert text(src, node) == "property p(x); x; endproperty : p"
    src = package("sequence s; a; endsequence")
    assert text(src, find(root(src), "AssertionItemDeclaration")) == "sequence s; a; endsequence"


def test_declarations_in_checkers():
    src = "checker c; property p; a; endproperty sequence s; b; endsequence endchecker"
    assert [shape(d.children[0]).split("(")[0] for d in
            [n for n in _walk(root(src)) if n.name == "AssertionItemDeclaration"]] == [
        "PropertyDeclaration", "SequenceDeclaration"]


def _walk(node):
    stack = [node]
    while stack:
        n = stack.pop()
        yield n
        stack.extend(reversed(n.children))


def _at(src, err, items, found):
    """Whether the error stands at the last `found` of the package's `items`."""
    return err.span.bytes.start == src.index(items) + items.rindex(found)


@pytest.mark.parametrize(
    ("items", "found", "wanted"),
    [
        # The tail gives the comma back; the item's failure at ) lies furthest.
        ("property p(x,); a; endproperty", ")", [Expectation.Label("an identifier")]),
        ("property p a; endproperty", "a", [Expectation.Token(Token.Paren()), Expectation.Token(Token.SColon())]),
        ("property p; endproperty", "endproperty", [Expectation.Token(Token.Strong())]),
        ("property 5; endproperty", "5", [Expectation.Label("an identifier")]),
        # The label is given back, and the package meets the `:`.
        ("sequence s; a; endsequence : ;", ";", [Expectation.Label("an identifier")]),
        ("assign w = 1;", "assign", [Expectation.Token(Token.Property()), Expectation.Token(Token.Sequence()),
                             Expectation.Token(Token.Let())]),
    ],
    ids=["comma_without_port", "header_needs_semicolon", "body_needed", "name_needed", "label_needs_a_name",
         "no_declaration"],
)
def test_declaration_errors(items, found, wanted):
    src = package(items)
    err = error(src)
    assert _at(src, err, items, found)
    assert any(err.expected[i:i + len(wanted)] == wanted for i in range(len(err.expected) - len(wanted) + 1))


def port_items(ports, keyword="property"):
    src = package("%s p(%s); x; end%s" % (keyword, ports, keyword))
    node = find(root(src), "PropertyPortList" if keyword == "property" else "SequencePortList")
    return node, src


@pytest.mark.parametrize(
    ("ports", "keyword", "expected"),
    [
        ("a, b", "property", [["PropertyFormalType", "FormalPortIdentifier"]] * 2),
        ("local input int x = 0", "property",
         [["PropertyLvarPortDirection", "PropertyFormalType", "FormalPortIdentifier", "PropertyActualArg"]]),
        ("local a", "property", [["PropertyFormalType", "FormalPortIdentifier"]]),
        ("local inout int x, local output int y", "sequence",
         [["SequenceLvarPortDirection", "SequenceFormalType", "FormalPortIdentifier"]] * 2),
        ("logic [3:0] v [2]", "property", [["PropertyFormalType", "FormalPortIdentifier", "VariableDimension"]]),
        ("(* mark *) a", "property", [["AttributeInstance", "PropertyFormalType", "FormalPortIdentifier"]]),
        ("property q = a |-> b", "property", [["PropertyFormalType", "FormalPortIdentifier", "PropertyActualArg"]]),
        # A property default stops before the comma.
        ("x = 1, y = 2", "property", [["PropertyFormalType", "FormalPortIdentifier", "PropertyActualArg"]] * 2),
    ],
    ids=["plain", "local_input_with_default", "local_without_direction", "sequence_directions", "dimensions",
         "attributes", "property_default", "two_defaults"],
)
def test_port_items(ports, keyword, expected):
    node, _ = port_items(ports, keyword)
    assert [[c.name for c in item.children] for item in node.children] == expected


@pytest.mark.parametrize(
    ("ports", "expected"),
    [
        ("untyped u, sequence s, property q", ["PropertyFormalType(SequenceFormalType)",
                                               "PropertyFormalType(SequenceFormalType)", "PropertyFormalType"]),
        ("int x", ["PropertyFormalType(SequenceFormalType(DataTypeOrImplicit))"]),
        ("signed [3:0] a", ["PropertyFormalType(SequenceFormalType(DataTypeOrImplicit))"]),
    ],
    ids=["keyword_types", "data_type", "implicit_type"],
)
def test_formal_types(ports, expected):
    node, _ = port_items(ports)
    assert [shape(item.children[0]) for item in node.children] == expected


def test_port_spans():
    node, src = port_items("a, local input int x = 0, signed [3:0] b")
    first, second, third = node.children
    # The empty implicit type holds no token: the item's span is its name's.
    assert text(src, first) == "a"
    assert first.children[0].span.file == ""
    assert text(src, second) == "local input int x = 0"
    assert text(src, third.children[0]) == "signed [3:0]"
    assert text(src, node) == "a, local input int x = 0, signed [3:0] b"


@pytest.mark.parametrize(
    ("items", "found", "wanted"),
    [
        # After `local` the property side takes `input` only.
        ("property p(local output int x); x; endproperty", "output", [Expectation.Token(Token.Input())]),
        ("property p(input a); x; endproperty", "input", [Expectation.Token(Token.Local())]),
        ("sequence s(untyped u, sequence t, property q); x; endsequence", "property",
         [Expectation.Token(Token.Sequence()), Expectation.Token(Token.Untyped())]),
        # The data type is read and no port name follows it.
        ("property p(int); x; endproperty", ")", [Expectation.Label("an identifier")]),
        ("property p(a, ); x; endproperty", ")", [Expectation.Label("an identifier")]),
    ],
    ids=["property_local_output", "direction_without_local", "sequence_port_of_property_type", "type_without_name",
         "trailing_comma"],
)
def test_port_errors(items, found, wanted):
    src = package(items)
    err = error(src)
    assert _at(src, err, items, found)
    assert any(err.expected[i:i + len(wanted)] == wanted for i in range(len(err.expected) - len(wanted) + 1))
