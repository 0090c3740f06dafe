"""A realistic file of functional coverage: a class whose covergroup samples its transactions,
with options, labelled cover points, bins of every form, transition bins and a cross with bins
selections; a module-level covergroup on a clock; and a randsequence of weighted rules, rand
join, repeat, if-else and case. Its whole tree, every node with its byte range, the subtrees of
other subsystems (expressions, types, declarations, statements) by their name and range alone."""
import pathlib

from trees import golden

HERE = pathlib.Path(__file__).parent / "golden"
OPAQUE = {"Expression", "ConstantExpression", "DataType", "DataTypeOrImplicit", "DataTypeOrVoid", "DataDeclaration",
          "BlockingAssignment", "SubroutineCallStatement", "ClockingEvent", "TfPortList", "ModuleAnsiHeader", "ClassProperty", "ClassMethod",
          "BlockItemDeclaration", "ListOfArguments"}


def test_the_golden_file():
    got, expected = golden(HERE, "covergroups", OPAQUE)
    assert got == expected
