"""Interface bodies: port declarations first, modports, nested units, extern task and function
declarations, and the common items, where every instance is an interface instantiation."""
import pytest

from trees import error, find, root, shape

OPAQUE = ("PortDeclaration", "ModuleOrGenerateItemDeclaration", "InterfaceInstantiation", "ModportDeclaration",
          "InterfaceDeclaration", "ProgramDeclaration", "TimeunitsDeclaration", "MethodPrototype", "TaskPrototype",
          "AttributeInstance")


def items(src):
    unit = find(root(src), "InterfaceDeclaration").children[0]
    return [shape(c, OPAQUE) for c in unit.children if c.name in ("InterfaceItem", "NonPortInterfaceItem")]


COMMON = "NonPortInterfaceItem(InterfaceOrGenerateItem(ModuleCommonItem(%s)))"
EXTERN = "NonPortInterfaceItem(InterfaceOrGenerateItem(%sExternTfDeclaration(%s)))"


@pytest.mark.parametrize(
    ("src", "expected"),
    [
        ("interface i; endinterface", []),
        ("interface i(a); input a; endinterface", ["InterfaceItem(PortDeclaration)"]),
        ("interface i(); my_type x; endinterface", ["InterfaceItem(PortDeclaration)"]),
        ("interface i; int x; endinterface", [COMMON % "ModuleOrGenerateItemDeclaration"]),
        ("interface i; modport mp (input a); endinterface", ["NonPortInterfaceItem(ModportDeclaration)"]),
        ("interface i; interface inner; endinterface endinterface", ["NonPortInterfaceItem(InterfaceDeclaration)"]),
        ("interface i; program p; endprogram endinterface", ["NonPortInterfaceItem(ProgramDeclaration)"]),
        ("interface i; int x; timeunit 1ns; endinterface",
         [COMMON % "ModuleOrGenerateItemDeclaration", "NonPortInterfaceItem(TimeunitsDeclaration)"]),
        ("interface i; foo u(a, b); endinterface", [COMMON % "InterfaceInstantiation"]),
        ("interface i; foo #(8) u(.a(x)); endinterface", [COMMON % "InterfaceInstantiation"]),
        ("interface i; extern forkjoin task t(); endinterface", [EXTERN % ("", "TaskPrototype")]),
        ("interface i; extern task t(); endinterface", [EXTERN % ("", "MethodPrototype")]),
        ("interface i; extern function void f(); endinterface", [EXTERN % ("", "MethodPrototype")]),
        ("interface i; (* a *) extern task t(); endinterface", [EXTERN % ("AttributeInstance ", "MethodPrototype")]),
    ],
    ids=["empty", "port_declaration", "interface_port_in_nonansi_body", "declaration", "modport",
         "nested_interface", "nested_program", "timeunit", "instance_by_position", "instance_with_parameters",
         "extern_forkjoin", "extern_task", "extern_function", "attributed_extern"],
)
def test_interface_items(src, expected):
    assert items(src) == expected


@pytest.mark.parametrize(
    ("src", "found"),
    [
        ("interface i; (* a *) modport mp (input a); endinterface", "Modport"),
        ("interface i; extern task t() endinterface", "Endinterface"),
        ("interface i; module m; endmodule endinterface", "Module"),
    ],
    ids=["attribute_before_modport", "extern_without_semicolon", "no_nested_module"],
)
def test_interface_item_failures(src, found):
    assert type(error(src).found).__name__ == found
