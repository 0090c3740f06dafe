"""Task declarations and the pieces tasks and functions share: port lists and items, port
directions, non-ANSI port and item declarations, override specifiers and scopes."""
import pytest

from trees import error, expects, find, root, shapes

FRAME = "module m; %s endmodule"
OPAQUE = ("DataType", "Expression", "ClassScope", "VariableDimension", "AttributeInstance", "StatementOrNull",
          "PackedDimension", "ListOfTfVariableIdentifiers", "BlockItemDeclaration")


def task(src):
    return find(root(FRAME % src), "TaskDeclaration")


@pytest.mark.parametrize(
    ("src", "children", "body"),
    [
        ("task t; input int a; begin end endtask", ["TaskBodyDeclaration"],
         ["TaskIdentifier(Identifier)", "TfItemDeclaration(TfPortDeclaration(TfPortDirection(PortDirection) "
          "DataTypeOrImplicit(DataType) ListOfTfVariableIdentifiers))", "StatementOrNull"]),
        ("task automatic t(input int a, output int b); begin end endtask : t", ["Lifetime", "TaskBodyDeclaration"],
         ["TaskIdentifier(Identifier)", "TfPortList(TfPortItem(TfPortDirection(PortDirection) "
          "DataTypeOrImplicit(DataType) PortIdentifier(Identifier)) TfPortItem(TfPortDirection(PortDirection) "
          "DataTypeOrImplicit(DataType) PortIdentifier(Identifier)))", "StatementOrNull",
          "TaskIdentifier(Identifier)"]),
        ("task static t; endtask", ["Lifetime", "TaskBodyDeclaration"], ["TaskIdentifier(Identifier)"]),
        ("task t(); endtask", ["TaskBodyDeclaration"],
         ["TaskIdentifier(Identifier)", "TfPortList(TfPortItem(DataTypeOrImplicit(ImplicitDataType)))"]),
        ("task :final t; endtask", ["DynamicOverrideSpecifiers(FinalSpecifier)", "TaskBodyDeclaration"],
         ["TaskIdentifier(Identifier)"]),
        ("task Base::t; endtask", ["TaskBodyDeclaration"],
         ["InterfaceIdentifierOrClassScope(ClassScope)", "TaskIdentifier(Identifier)"]),
        ("task ifc.t; endtask", ["TaskBodyDeclaration"],
         ["InterfaceIdentifierOrClassScope(InterfaceIdentifier(Identifier))", "TaskIdentifier(Identifier)"]),
        ("task t; endtask : u", ["TaskBodyDeclaration"], ["TaskIdentifier(Identifier)", "TaskIdentifier(Identifier)"]),
    ],
    ids=["nonansi", "ansi_automatic_label", "static_empty", "empty_port_list", "final_specifier", "class_scope",
         "interface_scope", "other_label"],
)
def test_tasks(src, children, body):
    declaration = task(src)
    assert shapes(declaration, OPAQUE + ("TaskBodyDeclaration",)) == children
    assert shapes(find(declaration, "TaskBodyDeclaration"), OPAQUE) == body


@pytest.mark.parametrize(
    ("src", "found", "expected"),
    [
        ("task int t; endtask", "Int", "an identifier"),
        ("task t(input a) endtask", "Endtask", "SColon"),
    ],
    ids=["return_type", "no_semicolon_after_ports"],
)
def test_task_failures(src, found, expected):
    err = error(FRAME % src)
    assert type(err.found).__name__ == found
    expects(err, expected)


def ports(inner):
    return [shapes(item, OPAQUE) for item in
            find(root(FRAME % ("function void f(%s); endfunction" % inner)), "TfPortList").children]


EMPTY = ["DataTypeOrImplicit(ImplicitDataType)"]
NAME = "PortIdentifier(Identifier)"


@pytest.mark.parametrize(
    ("inner", "items"),
    [
        ("", [EMPTY]),
        (",", [EMPTY, EMPTY]),
        ("int a, ", [["DataTypeOrImplicit(DataType)", NAME], EMPTY]),
        ("int a, logic [3:0] b = 4'h0",
         [["DataTypeOrImplicit(DataType)", NAME], ["DataTypeOrImplicit(DataType)", NAME, "Expression"]]),
        ("a, b", [["DataTypeOrImplicit(DataType)"], ["DataTypeOrImplicit(DataType)"]]),
        ("input a", [["TfPortDirection(PortDirection)", "DataTypeOrImplicit(DataType)"]]),
        ("a = 1", [["DataTypeOrImplicit(ImplicitDataType)", NAME, "Expression"]]),
        ("[7:0] a", [["DataTypeOrImplicit(ImplicitDataType(PackedDimension))", NAME]]),
        ("a[3:0]", [["DataTypeOrImplicit(DataType)"]]),
        ("T x", [["DataTypeOrImplicit(DataType)", NAME]]),
        ("int", [["DataTypeOrImplicit(DataType)"]]),
        ("int a[]", [["DataTypeOrImplicit(DataType)", NAME, "VariableDimension"]]),
        ("input var int a", [["TfPortDirection(PortDirection)", "DataTypeOrImplicit(DataType)", NAME]]),
        ("var a", [["DataTypeOrImplicit(DataType)"]]),
        ("ref int a", [["TfPortDirection(PortDirection)", "DataTypeOrImplicit(DataType)", NAME]]),
        ("const ref int a", [["TfPortDirection", "DataTypeOrImplicit(DataType)", NAME]]),
        ("ref static int a", [["TfPortDirection", "DataTypeOrImplicit(DataType)", NAME]]),
        ("const ref static int a", [["TfPortDirection", "DataTypeOrImplicit(DataType)", NAME]]),
        ("(* mark *) output int a",
         [["AttributeInstance", "TfPortDirection(PortDirection)", "DataTypeOrImplicit(DataType)", NAME]]),
    ],
    ids=["empty", "two_empty", "trailing_comma", "types_and_default", "bare_names", "direction_and_type_name",
         "name_with_default", "packed_implicit", "type_with_dimension", "type_name", "type_alone",
         "unsized_dimension", "var", "var_alone", "ref", "const_ref", "ref_static", "const_ref_static",
         "attribute"],
)
def test_port_items(inner, items):
    assert ports(inner) == items


def test_a_name_after_a_port_name_fails():
    err = error(FRAME % "function void f(int a b); endfunction")
    assert type(err.found).__name__ == "SimpleIdentifier"
    expects(err, "Comma", "EParen")


def declarations(items):
    body = find(root(FRAME % ("function void f; %s endfunction" % items)), "FunctionBodyDeclaration")
    return [c for c in body.children if c.name == "TfItemDeclaration"]


@pytest.mark.parametrize(
    ("items", "expected"),
    [
        ("input a;", ["TfPortDirection(PortDirection) DataTypeOrImplicit(ImplicitDataType) "
                      "ListOfTfVariableIdentifiers(PortIdentifier(Identifier))"]),
        ("input a b;", ["TfPortDirection(PortDirection) DataTypeOrImplicit(DataType) "
                        "ListOfTfVariableIdentifiers(PortIdentifier(Identifier))"]),
        ("input var a;", ["TfPortDirection(PortDirection) DataTypeOrImplicit(ImplicitDataType) "
                          "ListOfTfVariableIdentifiers(PortIdentifier(Identifier))"]),
        ("output logic [7:0] x, y = 0;",
         ["TfPortDirection(PortDirection) DataTypeOrImplicit(DataType) ListOfTfVariableIdentifiers("
          "PortIdentifier(Identifier) PortIdentifier(Identifier) Expression)"]),
    ],
    ids=["implicit", "type_name", "var", "list_with_default"],
)
def test_port_declarations(items, expected):
    got = [" ".join(shapes(d.children[0], ("DataType", "Expression"))) for d in declarations(items)]
    assert got == expected


def test_item_declarations_are_block_items_before_port_declarations():
    items = declarations("int x; input int y; (* keep *) input a;")
    assert [d.children[0].name for d in items] == ["BlockItemDeclaration", "TfPortDeclaration",
                                                   "TfPortDeclaration"]
    assert items[2].children[0].children[0].name == "AttributeInstance"


def test_a_port_declaration_needs_its_semicolon():
    err = error(FRAME % "function void f; input int a endfunction")
    assert type(err.found).__name__ == "Endfunction"
    expects(err, "SColon")


@pytest.mark.parametrize(
    ("specifiers", "expected"),
    [
        (":initial", "DynamicOverrideSpecifiers(InitialOrExtendsSpecifier)"),
        (":extends", "DynamicOverrideSpecifiers(InitialOrExtendsSpecifier)"),
        (": final", "DynamicOverrideSpecifiers(FinalSpecifier)"),
        (":extends :final", "DynamicOverrideSpecifiers(InitialOrExtendsSpecifier FinalSpecifier)"),
        (":initial:final", "DynamicOverrideSpecifiers(InitialOrExtendsSpecifier FinalSpecifier)"),
    ],
    ids=["initial", "extends", "final_with_blank", "extends_final", "initial_final"],
)
def test_override_specifiers(specifiers, expected):
    assert shapes(task("task %s t; endtask" % specifiers), OPAQUE + ("TaskBodyDeclaration",))[0] == expected


def test_final_before_initial_leaves_initial_unread():
    err = error(FRAME % "task :final :initial t; endtask")
    assert type(err.found).__name__ == "Colon"
