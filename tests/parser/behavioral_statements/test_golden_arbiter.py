"""A realistic file of synthesizable RTL and its testbench: always_ff, always_comb and
always_latch blocks with if chains, unique case and for loops, continuous assignments, a
clocking block with default skews, and initial blocks with delays, events, fork and join_any,
wait, disable, loops and clocking drives. Its whole tree, every node with its byte range, the
subtrees of other subsystems (expressions, lvalues, calls, types, declarations, headers) by their
name and range alone."""
import pathlib

from trees import golden

HERE = pathlib.Path(__file__).parent / "golden"
OPAQUE = {"Expression", "ConstantExpression", "DataType", "DataTypeOrImplicit", "VariableLvalue", "NetLvalue",
          "NonrangeVariableLvalue", "SubroutineCall", "IncOrDecExpression", "DelayValue", "ModuleAnsiHeader",
          "DataDeclaration", "BlockItemDeclaration", "TfPortList", "ModuleInstantiation", "Select", "NonrangeSelect",
          "HierarchicalIdentifier", "PsIdentifier", "PsOrHierarchicalArrayIdentifier"}


def test_the_golden_file():
    got, expected = golden(HERE, "arbiter", OPAQUE)
    assert got == expected
