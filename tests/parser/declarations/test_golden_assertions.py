"""A realistic file of protocol checks: sequences with ports, assertion variables and match
items, properties with clocks and disable clauses, concurrent, immediate and deferred assertions
at module level and in procedural code. Its whole tree, every node with its byte range, the
subtrees of other subsystems (expressions, statements, clocking events) by their name and range
alone."""
import pathlib

from trees import golden

HERE = pathlib.Path(__file__).parent / "golden"
OPAQUE = {"Expression", "ConstantExpression", "ConstantPrimary", "ConstantRange", "DataType", "DataTypeOrImplicit",
          "SubroutineCallStatement", "CondPredicate", "ClockingEvent", "ClockingDeclaration",
          "ListOfVariableDeclAssignments", "OperatorAssignment", "ModuleAnsiHeader", "VarDataType"}


def test_the_golden_file():
    got, expected = golden(HERE, "assertions", OPAQUE)
    assert got == expected
