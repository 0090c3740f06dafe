"""A realistic package of a bus testbench: an interface class, a sequence item with random
properties, constraints of every form (in the class and out of it), a constructor calling its
base, methods and an extern method defined outside its class, and a parameterised driver that
extends and implements. Its whole tree, every node with its byte range, the subtrees of other
subsystems (expressions, types, declarations, subroutines, statements) by their name and range
alone."""
import pathlib

from trees import golden

HERE = pathlib.Path(__file__).parent / "golden"
OPAQUE = {"Expression", "ConstantExpression", "DataType", "DataTypeOrImplicit", "DataDeclaration", "TypeDeclaration",
          "PackageImportDeclaration", "FunctionDeclaration", "TaskDeclaration", "FunctionPrototype", "TaskPrototype",
          "TfPortItem", "BlockItemDeclaration", "FunctionStatementOrNull", "ListOfArguments", "ParameterPortList",
          "ClassType", "InterfaceClassType", "ClassScope", "ValueRange", "RangeList", "LoopVariables",
          "PsOrHierarchicalArrayIdentifier", "HierarchicalIdentifier", "Select", "ImplicitClassHandleOrClassScope"}


def test_the_golden_file():
    got, expected = golden(HERE, "classes", OPAQUE)
    assert got == expected
