"""A realistic file of an interface with modports, a package of functions, tasks and DPI calls,
and a module of elaboration severity tasks: its whole tree, every node with its byte range, the
subtrees of other subsystems (expressions, data types, statements, argument lists) by their name
and range alone."""
import pathlib

from trees import outline, root

HERE = pathlib.Path(__file__).parent / "golden"
OPAQUE = {"Expression", "ConstantExpression", "DataType", "StatementOrNull", "FunctionStatementOrNull",
          "ClockingDeclaration", "PackedDimension", "VariableDimension", "ConstantParamExpression", "ListOfArguments"}


def test_the_golden_file():
    src = (HERE / "subroutines.sv").read_text(encoding="utf-8")
    got = "\n".join(outline(src, root(src), OPAQUE)) + "\n"
    assert got == (HERE / "subroutines.tree").read_text(encoding="utf-8")
