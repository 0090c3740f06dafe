"""Helpers of the statement tests: the smallest whole files that reach a statement or an item,
and trees spelled with the nodes of other subsystems left closed."""
import subprocess
import sys
import textwrap

import kolva_python
from kolva_python import ParserResult

# Nodes whose insides belong to other subsystems: a shape names them and does not open them.
CLOSED = frozenset({
    "AssertionItemDeclaration", "AttributeInstance", "BlockItemDeclaration", "ClassNew", "ClassScope",
    "ConstantExpression", "DataType", "Delay3", "DelayValue", "DriveStrength", "DynamicArrayNew",
    "Expression", "HierarchicalIdentifier", "Identifier", "IncOrDecExpression", "IntegralNumber",
    "MintypmaxExpression", "NetLvalue", "NonrangeSelect", "NonrangeVariableLvalue", "PackageScope",
    "Pattern", "PsIdentifier", "PsOrHierarchicalArrayIdentifier", "Select", "SequenceInstance",
    "SubroutineCall", "VariableLvalue",
})

# The shapes of the statements the tables use most.
CALL = "StatementOrNull(Statement(StatementItem(SubroutineCallStatement(SubroutineCall))))"
ASSIGN = ("StatementOrNull(Statement(StatementItem(BlockingAssignment(OperatorAssignment("
          "VariableLvalue AssignmentOperator Expression)))))")
NONBLOCKING = "StatementOrNull(Statement(StatementItem(NonblockingAssignment(VariableLvalue Expression))))"
PREDICATE = "CondPredicate(ExpressionOrCondPattern(Expression))"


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


def shape(node):
    """A node as its name with its children's shapes in parentheses; closed nodes by name."""
    children = [] if node.name in CLOSED else node.children
    return node.name + ("(" + " ".join(shape(c) for c in children) + ")" if children else "")


def text(node, src):
    return src[node.span.bytes.start:node.span.bytes.end]


def module(items):
    return "module m;\n" + items + "\nendmodule\n"


def statement_source(statement):
    return module("initial " + statement)


def statement(src):
    """The statement of `initial src`, as the initial construct holds it."""
    return find(root(statement_source(src)), "InitialConstruct").children[0].children[0]


def statement_error(src):
    return error(statement_source(src))


def item(src):
    """The one item of a module whose body is `src`."""
    return find(root(module(src)), "ModuleCommonItem").children[0]


def at_found(err, src, text_found, occurrence=1):
    """Whether the error stands at the given occurrence of `text_found` in `src`."""
    start = -1
    for _ in range(occurrence):
        start = src.index(text_found, start + 1)
    return err.span.bytes.start == start


def contains_run(expected, run):
    """Whether `run` stands in `expected` as one unbroken run."""
    return any(expected[i:i + len(run)] == run for i in range(len(expected) - len(run) + 1))


def parses_on_a_small_stack(src):
    """Whether `src` parses on a thread with a 1 MiB stack; a child process turns a crash into
    a failure."""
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
    done = subprocess.run([sys.executable, "-c", script], input=src, capture_output=True, text=True,
                          timeout=600)
    assert done.returncode == 0, done.stderr
    return done.stdout.strip()
