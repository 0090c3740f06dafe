"""A realistic file of protocol checks: sequences with ports, assertion variables and match
items, properties with clocks and disable clauses, concurrent, immediate and deferred assertions
at module level and in procedural code. Its whole tree, every node with its byte range, the
subtrees of other subsystems (expressions, statements, clocking events) by their name and range
alone."""
import pathlib

from trees import root, text

HERE = pathlib.Path(__file__).parent / "golden"
OPAQUE = {"Expression", "ConstantExpression", "ConstantPrimary", "ConstantRange", "DataType", "DataTypeOrImplicit",
          "SubroutineCallStatement", "CondPredicate", "ClockingEvent", "ClockingDeclaration",
          "ListOfVariableDeclAssignments", "OperatorAssignment", "ModuleAnsiHeader", "VarDataType"}


def outline(src, node, depth=0):
    name = node.name + (" " + text(src, node) if node.name == "Identifier" else "")
    yield "%s%s %d..%d" % ("  " * depth, name, node.span.bytes.start, node.span.bytes.end)
    if node.name not in OPAQUE:
        for child in node.children:
            yield from outline(src, child, depth + 1)


def test_the_golden_file():
    src = (HERE / "assertions.sv").read_text(encoding="utf-8")
    got = "\n".join(outline(src, root(src))) + "\n"
    assert got == (HERE / "assertions.tree").read_text(encoding="utf-8")
