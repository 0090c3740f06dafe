"""A realistic file of an interface with modports, a package of functions, tasks and DPI calls,
and a module of elaboration severity tasks: its whole tree, every node with its byte range, the
subtrees of other subsystems (expressions, data types, statements, argument lists) by their name
and range alone."""
import pathlib

from trees import root, text

HERE = pathlib.Path(__file__).parent / "golden"
OPAQUE = {"Expression", "ConstantExpression", "DataType", "StatementOrNull", "FunctionStatementOrNull",
          "ClockingDeclaration", "PackedDimension", "VariableDimension", "ConstantParamExpression", "ListOfArguments"}


def outline(src, node, depth=0):
    name = node.name + (" " + text(src, node) if node.name == "Identifier" else "")
    yield "%s%s %d..%d" % ("  " * depth, name, node.span.bytes.start, node.span.bytes.end)
    if node.name not in OPAQUE:
        for child in node.children:
            yield from outline(src, child, depth + 1)


def test_the_golden_file():
    src = (HERE / "subroutines.sv").read_text(encoding="utf-8")
    got = "\n".join(outline(src, root(src))) + "\n"
    assert got == (HERE / "subroutines.tree").read_text(encoding="utf-8")
