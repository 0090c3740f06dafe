"""A realistic parameterised crossbar: a generate region with a loop of instances with named
connections, a genvar loop holding an if-else-if generate chain with ordered, wildcard and named
connections, a case generate construct, and gate, pull and user-defined primitive instances.
Its whole tree, every node with its byte range, the subtrees of other subsystems by their name
and range alone."""
import pathlib

from trees import golden

HERE = pathlib.Path(__file__).parent / "golden"
OPAQUE = {"Expression", "ConstantExpression", "GenvarExpression", "ModuleAnsiHeader", "DataDeclaration",
          "NetLvalue", "ContinuousAssign", "UnpackedDimension", "ParamExpression", "DriveStrength", "Delay2",
          "Delay3", "Strength1", "AttributeInstance", "GenvarDeclaration", "GenvarInitialization", "GenvarIteration",
          "PackageOrGenerateItemDeclaration"}


def test_the_golden_file():
    got, expected = golden(HERE, "crossbar", OPAQUE)
    assert got == expected
