"""Program bodies: port declarations first, the attributed items, time units and the generate
items, severity tasks among them."""
import pytest

from trees import error, expects_in_order, find, root, shape

OPAQUE = ("PortDeclaration", "ModuleOrGenerateItemDeclaration", "TimeunitsDeclaration",
          "ElaborationSeveritySystemTask", "AttributeInstance", "ContinuousAssign", "ConcurrentAssertionStatement")


def items(src):
    unit = find(root(src), "ProgramDeclaration").children[0]
    return [shape(c, OPAQUE) for c in unit.children if c.name in ("ProgramItem", "NonPortProgramItem")]


@pytest.mark.parametrize(
    ("src", "expected"),
    [
        ("program p; endprogram", []),
        ("program p; int x; endprogram", ["NonPortProgramItem(ModuleOrGenerateItemDeclaration)"]),
        ("program p; (* mark *) int x; endprogram",
         ["NonPortProgramItem(AttributeInstance ModuleOrGenerateItemDeclaration)"]),
        ("program p; int x; timeunit 1ns; endprogram",
         ["NonPortProgramItem(ModuleOrGenerateItemDeclaration)", "NonPortProgramItem(TimeunitsDeclaration)"]),
        ("program p; $info; endprogram", ["NonPortProgramItem(ProgramGenerateItem(ElaborationSeveritySystemTask))"]),
        ("program p(a); input a; t x; endprogram", ["ProgramItem(PortDeclaration)", "ProgramItem(PortDeclaration)"]),
        ("program p(a); int x; endprogram",
         ["ProgramItem(NonPortProgramItem(ModuleOrGenerateItemDeclaration))"]),
        ("program p; assign a = b; endprogram", ["NonPortProgramItem(ContinuousAssign)"]),
        ("program p; lbl: assert property (q); endprogram",
         ["NonPortProgramItem(ConcurrentAssertionItem(BlockIdentifier(Identifier) ConcurrentAssertionStatement))"]),
    ],
    ids=["empty", "declaration", "attributed_declaration", "timeunit", "severity_task", "nonansi_ports", "nonansi_declaration",
         "continuous_assignment", "labelled_assertion"],
)
def test_program_items(src, expected):
    assert items(src) == expected


@pytest.mark.parametrize(
    ("src", "found"),
    [
        ("program p; (* mark *) timeunit 1ns; endprogram", "Timeunit"),
        ("program p; (* mark *) $info; endprogram", "DollarInfo"),
        ("program p(a); input a endprogram", "Endprogram"),
    ],
    ids=["attribute_before_timeunit", "attribute_before_severity_task", "port_without_semicolon"],
)
def test_program_item_failures(src, found):
    assert type(error(src).found).__name__ == found


def test_an_item_no_alternative_takes_expects_the_items_in_their_try_order():
    err = error("program p; 1 endprogram")
    assert type(err.found).__name__ == "UnsignedNumber"
    expects_in_order(err, "Assign", "Typedef", "Genvar", "Initial", "Final", "Assert", "Timeunit", "For", "Generate",
                     "DollarFatal")
