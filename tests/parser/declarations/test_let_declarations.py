"""Let declarations at the head of a function body: ports, formal types, defaults, failures."""
import pytest

from trees import error, expects, find, names, root, shapes

FRAME = "module m; function void f(); %s endfunction endmodule"
OPAQUE = ("Expression", "VariableDimension", "AttributeInstance", "PackedDimension", "ClassType")

IMPLICIT = "LetFormalType(DataTypeOrImplicit(ImplicitDataType))"
NAME = "FormalPortIdentifier(Identifier)"


def let(src):
    return find(root(FRAME % src), "LetDeclaration")


@pytest.mark.parametrize(
    ("src", "children"),
    [
        ("let one = 1;", ["LetIdentifier", "Expression"]),
        ("let one() = 1;", ["LetIdentifier", "Expression"]),
        ("let max(a, b) = a > b ? a : b;", ["LetIdentifier", "LetPortList", "Expression"]),
    ],
    ids=["no_ports", "empty_ports", "two_ports"],
)
def test_declarations(src, children):
    assert names(let(src)) == children


@pytest.mark.parametrize(
    ("src", "items"),
    [
        ("let max(a, b) = a > b ? a : b;", [[IMPLICIT, NAME]] * 2),
        ("let f(int a, untyped b = 2) = a + b;",
         [["LetFormalType(DataTypeOrImplicit(DataType(IntegerAtomType)))", NAME],
          ["LetFormalType", NAME, "Expression"]]),
        ("let f(logic [3:0] a [2]) = a[0];",
         [["LetFormalType(DataTypeOrImplicit(DataType(IntegerVectorType PackedDimension)))", NAME,
           "VariableDimension"]]),
        ("let f(T x) = x;", [["LetFormalType(DataTypeOrImplicit(DataType(ClassType)))", NAME]]),
        ("let f(x) = x;", [[IMPLICIT, NAME]]),
        ("let f([3:0] x) = x;", [["LetFormalType(DataTypeOrImplicit(ImplicitDataType(PackedDimension)))", NAME]]),
        ("let f((* mark *) x) = x;", [["AttributeInstance", IMPLICIT, NAME]]),
    ],
    ids=["bare_names", "typed_and_untyped_default", "dimensions", "type_name", "bare_name_is_implicit",
         "packed_implicit", "attribute"],
)
def test_port_items(src, items):
    assert [shapes(item, OPAQUE) for item in find(let(src), "LetPortList").children] == items


@pytest.mark.parametrize(
    ("src", "found", "expected"),
    [
        ("let f(a,) = a;", "EParen", None),
        ("let f(untyped) = 1;", "EParen", "an identifier"),
        ("let one = 1 endfunction", "Endfunction", "SColon"),
    ],
    ids=["trailing_comma", "untyped_without_name", "no_semicolon"],
)
def test_failures(src, found, expected):
    err = error(FRAME % src)
    assert type(err.found).__name__ == found
    if expected:
        expects(err, expected)
