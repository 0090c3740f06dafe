"""Whole files that reach the data types and declarations, and a short spelling of their trees."""
from trees import error, expectation_names, expects, find, root, text, walk  # noqa: F401  (the tests import them here)

# Spelled by their name alone: their insides belong to other subsystems.
OPAQUE = {"Expression", "ConstantExpression", "ParameterValueAssignment", "ListOfArguments", "AttributeInstance"}


def spell(src, node):
    """A node as its name with its children in parentheses; an identifier as its text."""
    if node.name == "Identifier":
        return text(src, node)
    children = node.children
    if node.name in OPAQUE or not children:
        return node.name
    return node.name + "(" + " ".join(spell(src, c) for c in children) + ")"


def holds_run(got, run):
    """Whether the expectations `run` stand in `got` one after another, in order."""
    return any(got[i:i + len(run)] == run for i in range(len(got) - len(run) + 1))


def found(err):
    return type(err.found).__name__


def stops_at(src, kind, *wanted):
    """Parsing `src` fails at a token of `kind`, where all that is wanted is expected; gives what
    is expected there."""
    err = error(src)
    assert found(err) == kind, (found(err), expectation_names(err))
    return expects(err, *wanted)


def package(items):
    return "package p;\n" + items + "\nendpackage\n"


def package_item(items):
    """The source of a package holding the items, and the first item's declaration."""
    src = package(items)
    return src, find(root(src), "PackageItem").children[0]


def declared_type(type_text):
    """The source of a typedef of the type, and its data type."""
    src = package("typedef " + type_text + " t_t;")
    return src, find(root(src), "DataTypeOrIncompleteClassScopedType").children[0]


def non_ansi_module(items):
    return "module m(a);\n" + items + "\nendmodule\n"


def port_declaration(declaration):
    """The source of a non-ANSI module declaring one port, and its declaration."""
    src = non_ansi_module(declaration + ";")
    return src, find(root(src), "PortDeclaration").children[0]
