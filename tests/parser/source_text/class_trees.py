"""Spelling the trees of classes and constraints: this subsystem's nodes with their children, the
nodes of other subsystems and the names by the text they span."""
from trees import find, find_all, root, text

# What other subsystems build inside classes and constraints, spelled by its text alone.
OTHERS = frozenset((
    "AttributeInstance", "BlockItemDeclaration", "ClassScope", "ClassType", "ConstantExpression", "DataDeclaration",
    "DataType", "DynamicOverrideSpecifiers", "Expression", "FinalSpecifier", "FunctionDeclaration",
    "FunctionPrototype", "FunctionStatementOrNull", "HierarchicalIdentifier", "ImplicitClassHandleOrClassScope",
    "InterfaceClassType", "ListOfArguments", "LocalParameterDeclaration", "LoopVariables", "ParameterDeclaration",
    "ParameterPortList", "PsOrHierarchicalArrayIdentifier", "RangeList", "Select", "TaskDeclaration",
    "TaskPrototype", "TfPortItem", "TypeDeclaration", "ValueRange",
))


def spell(src, node):
    """A node as its name with its children in parentheses; a node of another subsystem, a name,
    or a node without children as its name and its text in angle brackets (empty when it spans
    nothing)."""
    if node.name in OTHERS or node.name.endswith("Identifier") or not node.children:
        return "%s<%s>" % (node.name, text(src, node) if node.span.file else "")
    return "%s(%s)" % (node.name, " ".join(spell(src, c) for c in node.children))


def class_of(src):
    """The first class declaration of a file."""
    return find(root(src), "ClassDeclaration")


def class_items(items):
    """The source of a class holding `items`, and the spelling of each of its items."""
    src = "class C; %s endclass" % items
    declaration = class_of(src)
    return src, [spell(src, i) for i in declaration.children if i.name == "ClassItem"]


def spelled_items(items):
    return class_items(items)[1]


def all_spelled(src, name):
    tree = root(src)
    return [spell(src, n) for n in find_all(tree, name)]
