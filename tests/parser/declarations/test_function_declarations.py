"""Function declarations and prototypes, and DPI imports and exports, as module items."""
import pytest

from trees import error, expects, find, names, root, shape, shapes

FRAME = "module m; %s endmodule"
OPAQUE = ("DataType", "Expression", "ClassScope", "TfPortList", "TfItemDeclaration", "BlockItemDeclaration",
          "FunctionStatementOrNull", "PackedDimension")


def declaration(src, name="FunctionDeclaration"):
    return find(root(FRAME % src), name)


@pytest.mark.parametrize(
    ("src", "children", "body"),
    [
        ("function int add(input int a, b); return a + b; endfunction", ["FunctionBodyDeclaration"],
         ["FunctionDataTypeOrImplicit(DataTypeOrVoid(DataType))", "FunctionIdentifier(Identifier)", "TfPortList",
          "FunctionStatementOrNull"]),
        ("function int add; input int a; input int b; return a + b; endfunction", ["FunctionBodyDeclaration"],
         ["FunctionDataTypeOrImplicit(DataTypeOrVoid(DataType))", "FunctionIdentifier(Identifier)",
          "TfItemDeclaration", "TfItemDeclaration", "FunctionStatementOrNull"]),
        ("function automatic void f(input int a); endfunction : f", ["Lifetime", "FunctionBodyDeclaration"],
         ["FunctionDataTypeOrImplicit(DataTypeOrVoid)", "FunctionIdentifier(Identifier)", "TfPortList",
          "FunctionIdentifier(Identifier)"]),
        ("function static int f; endfunction", ["Lifetime", "FunctionBodyDeclaration"],
         ["FunctionDataTypeOrImplicit(DataTypeOrVoid(DataType))", "FunctionIdentifier(Identifier)"]),
        ("function void f(); endfunction", ["FunctionBodyDeclaration"],
         ["FunctionDataTypeOrImplicit(DataTypeOrVoid)", "FunctionIdentifier(Identifier)", "TfPortList"]),
        ("function :initial :final void f(); endfunction",
         ["DynamicOverrideSpecifiers(InitialOrExtendsSpecifier FinalSpecifier)", "FunctionBodyDeclaration"],
         ["FunctionDataTypeOrImplicit(DataTypeOrVoid)", "FunctionIdentifier(Identifier)", "TfPortList"]),
        ("function int f(); endfunction : g", ["FunctionBodyDeclaration"],
         ["FunctionDataTypeOrImplicit(DataTypeOrVoid(DataType))", "FunctionIdentifier(Identifier)", "TfPortList",
          "FunctionIdentifier(Identifier)"]),
    ],
    ids=["ansi", "nonansi", "automatic_with_label", "static_nonansi", "empty_port_list", "override_specifiers",
         "other_label"],
)
def test_declarations(src, children, body):
    function = declaration(src)
    assert shapes(function, OPAQUE + ("FunctionBodyDeclaration",)) == children
    assert shapes(find(function, "FunctionBodyDeclaration"), OPAQUE) == body


def test_an_empty_port_list_holds_one_empty_item():
    ports = find(declaration("function void f(); endfunction"), "TfPortList")
    assert shape(ports) == "TfPortList(TfPortItem(DataTypeOrImplicit(ImplicitDataType)))"


@pytest.mark.parametrize(
    ("head", "expected"),
    [
        ("int f;", ["FunctionDataTypeOrImplicit(DataTypeOrVoid(DataType))", "FunctionIdentifier(Identifier)"]),
        ("f;", ["FunctionDataTypeOrImplicit(ImplicitDataType)", "FunctionIdentifier(Identifier)"]),
        ("T f();", ["FunctionDataTypeOrImplicit(DataTypeOrVoid(DataType))", "FunctionIdentifier(Identifier)"]),
        ("pkg::T f();", ["FunctionDataTypeOrImplicit(DataTypeOrVoid(DataType))", "FunctionIdentifier(Identifier)"]),
        ("Base::f();", ["FunctionDataTypeOrImplicit(ImplicitDataType)",
                        "InterfaceIdentifierOrClassScope(ClassScope)", "FunctionIdentifier(Identifier)"]),
        ("int Base::f();", ["FunctionDataTypeOrImplicit(DataTypeOrVoid(DataType))",
                            "InterfaceIdentifierOrClassScope(ClassScope)", "FunctionIdentifier(Identifier)"]),
        ("void ifc.f();", ["FunctionDataTypeOrImplicit(DataTypeOrVoid)",
                           "InterfaceIdentifierOrClassScope(InterfaceIdentifier(Identifier))",
                           "FunctionIdentifier(Identifier)"]),
        ("ifc.f();", ["FunctionDataTypeOrImplicit(ImplicitDataType)",
                      "InterfaceIdentifierOrClassScope(InterfaceIdentifier(Identifier))",
                      "FunctionIdentifier(Identifier)"]),
        ("[7:0] f;", ["FunctionDataTypeOrImplicit(ImplicitDataType(PackedDimension))",
                      "FunctionIdentifier(Identifier)"]),
        ("signed [7:0] f;", ["FunctionDataTypeOrImplicit(ImplicitDataType(Signing PackedDimension))",
                             "FunctionIdentifier(Identifier)"]),
    ],
    ids=["int", "implicit", "type_name", "package_type", "class_scope", "int_class_scope", "void_interface",
         "interface", "packed", "signed_packed"],
)
def test_return_types_and_scopes(head, expected):
    body = find(declaration("function %s endfunction" % head), "FunctionBodyDeclaration")
    assert [s for s in shapes(body, OPAQUE) if s != "TfPortList"] == expected


@pytest.mark.parametrize(
    ("src", "found", "expected"),
    [
        ("function int f(input a) endfunction", "Endfunction", "SColon"),
        ("function automatic :final void f(); endfunction", "Colon", None),
        ("function int f; endfunction : ;", "SColon", "an identifier"),
    ],
    ids=["no_semicolon_after_ports", "specifiers_after_lifetime", "label_without_name"],
)
def test_failures(src, found, expected):
    err = error(FRAME % src)
    assert type(err.found).__name__ == found
    if expected:
        expects(err, expected)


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
        ('import "DPI-C" \\begin = function void \\init[2] ();',
         ["DpiSpecString", "CIdentifier", "DpiFunctionProto(FunctionPrototype)"]),
        ('import "DPI-C" \\time = function int _time (inout int tloc[4]);',
         ["DpiSpecString", "CIdentifier", "DpiFunctionProto(FunctionPrototype)"]),
        ('export "DPI-C" \\end = function f;', ["DpiSpecString", "CIdentifier", "FunctionIdentifier(Identifier)"]),
        ('export "DPI-C" \\fork = task t;', ["DpiSpecString", "CIdentifier", "TaskIdentifier(Identifier)"]),
    ],
    ids=["import_function", "pure", "context_task", "c_name", "export_function", "export_task_c_name",
         "escaped_keyword_c_name", "escaped_time_c_name", "export_function_escaped_c_name",
         "export_task_escaped_c_name"],
)
def test_dpi(src, children):
    assert shapes(declaration(src, "DpiImportExport"), DPI_OPAQUE) == children


# A C name that is a keyword here is written escaped; the linkage name holds that token.
def test_an_escaped_linkage_name_holds_the_escaped_identifier():
    src = FRAME % 'import "DPI-C" \\begin = function void \\init[2] ();'
    name = find(root(src), "CIdentifier")
    assert src.encode()[name.span.bytes.start:name.span.bytes.end] == b"\\begin"


def test_the_spec_string_tells_dpi_c_from_dpi():
    spec = find(root(FRAME % 'import "DPI" function void f();'), "DpiSpecString")
    assert spec.name == "DpiSpecString" and spec.children == []


@pytest.mark.parametrize(
    ("src", "found", "expected"),
    [
        ('import "DPI-C" pure task t();', "Task", "Function"),
        ('import "DPI-C" c_f function void f();', "Function", "Eq"),
        ('import "DPI-C" \\begin function void f();', "Function", "Eq"),
        ('import "DPI-C" f$x = function void f();', "SimpleIdentifier", None),
        ('export "DPI-C" function f();', "Paren", "SColon"),
        ('import "dpi-c" function void f();', "StringLiteral", None),
        ('import "DPI-C " function void f();', "StringLiteral", None),
        # A prototype needs an explicit return type, and takes no lifetime.
        ('import "DPI-C" function f();', "Paren", "an identifier"),
        ('import "DPI-C" task automatic t();', "Automatic", "an identifier"),
    ],
    ids=["pure_task", "c_name_without_eq", "escaped_c_name_without_eq", "dollar_in_c_name", "export_with_ports",
         "lower_case", "trailing_blank", "prototype_without_type", "prototype_with_lifetime"],
)
def test_dpi_failures(src, found, expected):
    err = error(FRAME % src)
    assert type(err.found).__name__ == found
    if expected:
        expects(err, expected)
