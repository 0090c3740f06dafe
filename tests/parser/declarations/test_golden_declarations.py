"""The bundled file of a memory bus's types and the module that drives it: its whole tree, every
node with its byte range, the subtrees of other subsystems (expressions, parameter values and
argument lists) by their name and range alone."""
import pathlib

from trees import outline, root

SOURCE = pathlib.Path(__file__).parents[3] / "examples" / "declarations.sv"
TREE = pathlib.Path(__file__).parent / "golden" / "declarations.tree"
OPAQUE = {"Expression", "ConstantExpression", "ParameterValueAssignment", "ListOfArguments"}


def test_the_golden_file():
    src = SOURCE.read_text(encoding="utf-8")
    assert "\n".join(outline(src, root(src), OPAQUE)) + "\n" == TREE.read_text(encoding="utf-8")
