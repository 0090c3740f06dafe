"""Helpers of the assertion tests: the smallest whole files that reach a property, a sequence or
an assertion, and two ways of spelling what was parsed: node names with the nodes of other
subsystems left closed, and the grouping of property and sequence operators."""
import os
import subprocess
import sys
import textwrap

import kolva_python
from kolva_python import ParserResult

SANITIZED = os.environ.get("KOLVA_SANITIZED") == "1"

# Nodes whose insides belong to other subsystems: a shape names them and does not open them.
CLOSED = frozenset({
    "AttributeInstance", "ClockingEvent", "ConstantExpression", "ConstantPrimary", "ConstantRange", "DataType",
    "DataTypeOrImplicit", "EventExpression", "Expression", "ExpressionOrDist", "Identifier", "LetDeclaration",
    "ListOfVariableDeclAssignments", "OperatorAssignment", "IncOrDecExpression", "SubroutineCall", "VarDataType",
    "VariableDimension", "ActionBlock", "StatementOrNull", "CheckerInstantiation", "PackageScope",
    "HierarchicalIdentifier",
})


def parse(src):
    return kolva_python.parse(src, "t.sv", [], [])


def root(src):
    result = parse(src)
    assert isinstance(result, ParserResult.Ok), result.error.report()
    return result.root


def error(src):
    result = parse(src)
    assert isinstance(result, ParserResult.ParserErr), "parsed"
    return result.error


def find(node, name):
    """The first node of that name in a pre-order walk from `node`, itself included."""
    stack = [node]
    while stack:
        n = stack.pop()
        if n.name == name:
            return n
        stack.extend(reversed(n.children))
    raise AssertionError("no " + name)


def find_all(node, name):
    stack, found = [node], []
    while stack:
        n = stack.pop()
        if n.name == name:
            found.append(n)
        stack.extend(reversed(n.children))
    return found


def shape(node):
    """A node as its name with its children's shapes in parentheses; closed nodes by name."""
    children = [] if node.name in CLOSED else node.children
    return node.name + ("(" + " ".join(shape(c) for c in children) + ")" if children else "")


def text(node, src):
    return src.encode()[node.span.bytes.start:node.span.bytes.end].decode()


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


def at_found(err, src, text_found, occurrence=1):
    """Whether the error stands at the given occurrence of `text_found` in `src`."""
    start = -1
    for _ in range(occurrence):
        start = src.index(text_found, start + 1)
    return err.span.bytes.start == start


def parses_on_a_small_stack(src):
    """The kind of result of parsing `src` on a thread with a 1 MiB stack; a child process turns
    a crash into a failure."""
    script = textwrap.dedent("""
        import sys, threading
        import kolva_python
        src = sys.stdin.read()
        outcome = []
        def work():
            outcome.append(type(kolva_python.parse(src, "t.sv", [], [])).__name__)
        threading.stack_size(1024 * 1024)
        thread = threading.Thread(target=work)
        thread.start()
        thread.join()
        print(outcome[0])
    """)
    done = subprocess.run([sys.executable, "-c", script], input=src, capture_output=True, text=True, timeout=600)
    assert done.returncode == 0, done.stderr
    return done.stdout.strip()
