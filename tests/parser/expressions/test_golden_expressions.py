"""A realistic package of the constants, tables and initial values of a configurable FIFO: its
whole tree, every node with its byte range, the subtrees of other subsystems (data types and
their dimensions) by their name and range alone."""
import pathlib

from trees import outline, root

HERE = pathlib.Path(__file__).parent / "golden"
OPAQUE = {"DataType", "DataTypeOrImplicit", "PackedDimension", "VariableDimension", "UnpackedDimension"}


def test_the_golden_file():
    src = (HERE / "expressions.sv").read_text(encoding="utf-8")
    got = "\n".join(outline(src, root(src), OPAQUE)) + "\n"
    assert got == (HERE / "expressions.tree").read_text(encoding="utf-8")
