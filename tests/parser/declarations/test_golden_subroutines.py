"""A realistic file of an interface with modports, a package of functions, tasks and DPI calls,
and a module of elaboration severity tasks: its whole tree, every node with its byte range, the
subtrees of other subsystems (expressions, data types, statements, argument lists) by their name
and range alone."""
import pathlib

from trees import golden

HERE = pathlib.Path(__file__).parent / "golden"
OPAQUE = {"Expression", "ConstantExpression", "DataType", "StatementOrNull", "FunctionStatementOrNull",
          "ClockingDeclaration", "PackedDimension", "VariableDimension", "ConstantParamExpression", "ListOfArguments"}


def test_the_golden_file():
    got, expected = golden(HERE, "subroutines", OPAQUE)
    assert got == expected
