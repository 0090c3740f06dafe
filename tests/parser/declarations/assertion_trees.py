"""Helpers of the assertion tests: the smallest whole files that reach a property, a sequence or
an assertion, and two ways of spelling what was parsed: node names with the nodes of other
subsystems left closed, and the grouping of property and sequence operators."""
import os

import trees
from kolva_python import ParserResult
from trees import contains_run, error, find, find_all, parse, parses_on_a_small_stack, root, text

# The sanitizers' builds and the checking build at -O0, many times slower per call than a release build.
SLOW_BUILD = os.environ.get("KOLVA_SANITIZED") == "1" or os.environ.get("KOLVA_UNOPTIMISED") == "1"

# Nodes whose insides belong to other subsystems: a shape names them and does not open them.
CLOSED = frozenset({
    "AttributeInstance", "ClockingEvent", "ConstantExpression", "ConstantPrimary", "ConstantRange", "DataType",
    "DataTypeOrImplicit", "EventExpression", "Expression", "ExpressionOrDist", "Identifier", "LetDeclaration",
    "ListOfVariableDeclAssignments", "OperatorAssignment", "IncOrDecExpression", "SubroutineCall", "VarDataType",
    "VariableDimension", "ActionBlock", "StatementOrNull", "CheckerInstantiation", "PackageScope",
    "HierarchicalIdentifier",
})


def shape(node):
    """A node's shape with the nodes of other subsystems closed."""
    return trees.shape(node, CLOSED)


def grouping(node, src):
    """The source of `node` with every property expression that combines others in braces and
    every such sequence expression in brackets: `{x |-> {y |-> z}}`, `[a ##1 [b or d]]`. A node
    that only wraps one child of its own extent adds nothing."""
    data = src.encode()

    def render(n):
        start, end = n.span.bytes.start, n.span.bytes.end
        children = [c for c in n.children if c.span.file]
        out, position = [], start
        for c in children:
            out.append(data[position:c.span.bytes.start].decode())
            out.append(render(c))
            position = c.span.bytes.end
        out.append(data[position:end].decode())
        inner = "".join(out)
        wraps = len(children) == 1 and (children[0].span.bytes.start, children[0].span.bytes.end) == (start, end)
        if wraps:
            return inner
        if n.name == "PropertyExpr":
            return "{" + inner + "}"
        if n.name == "SequenceExpr":
            return "[" + inner + "]"
        return inner

    return render(node)


# ---- the smallest frames -------------------------------------------------------------------

def package(items):
    return "package p;\n" + items + "\nendpackage\n"


def property_source(prop):
    return package("property q;\n" + prop + ";\nendproperty")


def property_expr(prop):
    """The property expression of the body of a property declaration, and its source."""
    src = property_source(prop)
    return find(find(root(src), "PropertySpec"), "PropertyExpr"), src


def property_error(prop):
    return error(property_source(prop))


def sequence_source(seq):
    return package("sequence q;\n" + seq + ";\nendsequence")


def sequence_expr(seq):
    """The body of a sequence declaration, and its source."""
    src = sequence_source(seq)
    return find(find(root(src), "SequenceDeclaration"), "SequenceExpr"), src


def sequence_error(seq):
    return error(sequence_source(seq))


def declaration(items):
    """The one assertion item declaration of a package whose body is `items`."""
    return find(root(package(items)), "AssertionItemDeclaration").children[0]


def error_offset(err, fragment):
    """Where the error of a property or sequence frame stands in `fragment`, the property or
    sequence it was made with: both frames put it after heads of one length."""
    assert len(property_source("")) == len(sequence_source(""))
    return err.span.bytes.start - property_source(fragment).index(fragment)




def module(items):
    return "module m;\n" + items + "\nendmodule\n"


def program(items):
    return "program pr;\n" + items + "\nendprogram\n"


def module_item(items):
    """The one item of a module whose body is `items`, as the module's common item holds it."""
    return find(root(module(items)), "ModuleCommonItem").children[0]


def statement(src):
    """The statement of `initial src`, as the initial construct holds it."""
    return find(find(root(module("initial " + src)), "InitialConstruct"), "Statement")
