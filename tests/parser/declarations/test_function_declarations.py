"""Function declarations and prototypes, and DPI imports and exports, as module items."""
import pytest

from trees import error, expects, find, root, shapes

FRAME = "module m; %s endmodule"


def declaration(src, name="FunctionDeclaration"):
    return find(root(FRAME % src), name)


DPI_OPAQUE = ("FunctionPrototype", "TaskPrototype")


@pytest.mark.parametrize(
    ("src", "children"),
    [
        ('import "DPI-C" function int f(int a);', ["DpiSpecString", "DpiFunctionProto(FunctionPrototype)"]),
        ('import "DPI-C" pure function real sin(real x);',
         ["DpiSpecString", "DpiFunctionImportProperty", "DpiFunctionProto(FunctionPrototype)"]),
        ('import "DPI" context task t();',
         ["DpiSpecString", "DpiTaskImportProperty", "DpiTaskProto(TaskPrototype)"]),
        ('import "DPI-C" context c_f = task t(input int i);',
         ["DpiSpecString", "DpiTaskImportProperty", "CIdentifier", "DpiTaskProto(TaskPrototype)"]),
        ('export "DPI-C" function f;', ["DpiSpecString", "FunctionIdentifier(Identifier)"]),
        ('export "DPI-C" c_t = task t;', ["DpiSpecString", "CIdentifier", "TaskIdentifier(Identifier)"]),
    ],
    ids=["import_function", "pure", "context_task", "c_name", "export_function", "export_task_c_name"],
)
def test_dpi(src, children):
    assert shapes(declaration(src, "DpiImportExport"), DPI_OPAQUE) == children


def test_the_spec_string_tells_dpi_c_from_dpi():
    spec = find(root(FRAME % 'import "DPI" function void f();'), "DpiSpecString")
    assert spec.name == "DpiSpecString" and spec.children == []


@pytest.mark.parametrize(
    ("src", "found", "expected"),
    [
        ('import "DPI-C" pure task t();', "Task", "Function"),
        ('import "DPI-C" c_f function void f();', "Function", "Eq"),
        ('import "DPI-C" \\f = function void f();', "EscapedIdentifier", None),
        ('export "DPI-C" function f();', "Paren", "SColon"),
        ('import "dpi-c" function void f();', "StringLiteral", None),
        ('import "DPI-C " function void f();', "StringLiteral", None),
    ],
    ids=["pure_task", "c_name_without_eq", "escaped_c_name", "export_with_ports", "lower_case", "trailing_blank"],
)
def test_dpi_failures(src, found, expected):
    err = error(FRAME % src)
    assert type(err.found).__name__ == found
    if expected:
        expects(err, expected)
