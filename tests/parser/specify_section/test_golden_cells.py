"""The bundled standard-cell library: its whole tree, every node with its byte range, the
subtrees of other subsystems (expressions, ports, declarations, instances, primitives) by their
name and range alone."""
import pathlib

from trees import outline, root

EXAMPLE = pathlib.Path(__file__).parents[3] / "examples" / "cells.sv"
TREE = pathlib.Path(__file__).parent / "golden" / "cells.tree"
OPAQUE = {"Expression", "ConstantExpression", "ConstantMintypmaxExpression", "MintypmaxExpression",
          "ModulePathExpression", "ConstantRangeExpression", "SpecparamDeclaration", "ModuleNonansiHeader",
          "PortDeclaration", "ModuleOrGenerateItem", "UdpDeclaration"}


def test_the_golden_file():
    src = EXAMPLE.read_text(encoding="utf-8")
    got = "\n".join(outline(src, root(src), OPAQUE)) + "\n"
    assert got == TREE.read_text(encoding="utf-8")
