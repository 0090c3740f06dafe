"""A realistic file of synthesizable RTL and its testbench: always_ff, always_comb and
always_latch blocks with if chains, unique case and for loops, continuous assignments, a
clocking block with default skews, and initial blocks with delays, events, fork and join_any,
wait, disable, loops and clocking drives. Its whole tree, every node with its byte range, the
subtrees of other subsystems (expressions, lvalues, calls, types, declarations, headers) by their
name and range alone."""
import pathlib

from trees import root, text

HERE = pathlib.Path(__file__).parent / "golden"
OPAQUE = {"Expression", "ConstantExpression", "DataType", "DataTypeOrImplicit", "VariableLvalue", "NetLvalue",
          "NonrangeVariableLvalue", "SubroutineCall", "IncOrDecExpression", "DelayValue", "ModuleAnsiHeader",
          "DataDeclaration", "BlockItemDeclaration", "TfPortList", "ModuleInstantiation", "Select", "NonrangeSelect",
          "HierarchicalIdentifier", "PsIdentifier", "PsOrHierarchicalArrayIdentifier"}


def outline(src, node, depth=0):
    name = node.name + (" " + text(src, node) if node.name == "Identifier" else "")
    yield "%s%s %d..%d" % ("  " * depth, name, node.span.bytes.start, node.span.bytes.end)
    if node.name not in OPAQUE:
        for child in node.children:
            yield from outline(src, child, depth + 1)


def test_the_golden_file():
    src = (HERE / "arbiter.sv").read_text(encoding="utf-8")
    got = "\n".join(outline(src, root(src))) + "\n"
    assert got == (HERE / "arbiter.tree").read_text(encoding="utf-8")
