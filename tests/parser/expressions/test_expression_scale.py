"""Deep and long expressions: real nesting 200 deep parses on a small stack, chains that real code
makes long are flat loops, and nesting beyond the guard ends the parse."""
import subprocess
import sys

import pytest

from trees import LARGE_FRAMES, at, error, find_all, root
from test_expressions import EXPRESSION, PARAMETER, expression_source, parameter_source

DEEP = 200

# Each construct that nests by recursion, as what opens and what closes one level around a name.
NESTINGS = {
    "parentheses": ("(", ")"),
    "unary_operators": ("-(", ")"),
    "concatenations": ("{", "}"),
    "multiple_concatenations": ("{2{", "}}"),
    "streaming_concatenations": ("{>>{", "}}"),
    "assignment_patterns": ("'{", "}"),
    "calls": ("f(", ")"),
    "method_calls": ("a.m(", ")"),
    "system_calls": ("$f(", ")"),
    "selects": ("a[", "]"),
    "conditionals": ("c ? ", " : d"),
    "tagged_members": ("tagged T (", ")"),
    "lvalues": ("{", "}"),
    "patterns": ("(", ")"),
    "casts": ("int'(", ")"),
    "parenthesised_casts": ("(W)'(", ")"),
}


def nested(name, depth):
    opening, closing = NESTINGS[name]
    inner = opening * depth + "a" + closing * depth
    if name == "lvalues":
        return inner + "++"
    if name == "patterns":
        return "v matches " + inner.replace("a", ".a") + " ? 1 : 0"
    return inner


SMALL_STACK_SCRIPT = """
import threading
import kolva_python

def work():
    for name, src in CASES:
        result = kolva_python.parse(src, "deep.sv", [], [])
        print(name, type(result).__name__)

threading.stack_size(STACK)
thread = threading.Thread(target=work)
thread.start()
thread.join()
"""


def test_real_nesting_200_deep_parses_on_a_small_stack():
    cases = [(name, expression_source(nested(name, DEEP))) for name in NESTINGS]
    cases.append(("constant_parentheses", parameter_source("(" * DEEP + "1" + ")" * DEEP)))
    cases.append(("constant_casts", parameter_source("T'(" * DEEP + "1" + ")" * DEEP)))
    # Each level opens two constructs, a parenthesis and a conditional: 200 nested constructs.
    half = DEEP // 2
    cases.append(("parenthesised_conditionals", expression_source("(c ? " * half + "a" + " : d)" * half)))
    # Where frames are several times larger, the stack is that of a main thread.
    stack = (8 if LARGE_FRAMES else 1) * 1024 * 1024
    script = SMALL_STACK_SCRIPT.replace("CASES", repr(cases)).replace("STACK", str(stack))
    out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=300)
    assert out.returncode == 0, out.stderr
    assert out.stdout.split("\n")[:-1] == ["%s Ok" % name for name, _ in cases]


@pytest.mark.parametrize("name", ["parentheses", "concatenations", "calls", "lvalues"])
def test_nesting_beyond_the_guard_ends_the_parse(name):
    assert error(expression_source(nested(name, 5000))) is not None


def test_the_conditional_chain_of_real_code_stays_one_tree():
    # c0 ? v0 : c1 ? v1 : ... : z nests to the right in the tree, but not on the stack.
    chain = " : ".join("c%d ? v%d" % (i, i) for i in range(1000)) + " : z"
    node = at(root(expression_source(chain)), *EXPRESSION)
    depth = 0
    while node.name == "Expression" and node.children[0].name == "ConditionalExpression":
        node = node.children[0].children[-1]
        depth += 1
    assert depth == 1000


@pytest.mark.large
@pytest.mark.parametrize(("operator", "grouping"), [("+", "left"), ("->", "right"), ("&&", "left")])
def test_an_operator_chain_of_100_000_terms(operator, grouping):
    node = at(root(expression_source(operator.join(["a"] * 100_000))), *EXPRESSION)
    depth = 0
    while len(node.children) == 3:
        node = node.children[0 if grouping == "left" else 2]
        depth += 1
    assert depth == 99_999


@pytest.mark.large
@pytest.mark.parametrize(("text", "list_name"), [
    ("{" + ", ".join(["a"] * 100_000) + "}", "Concatenation"),
    ("f(" + ", ".join(["a"] * 100_000) + ")", "ListOfArguments"),
    ("'{" + ", ".join(["a"] * 100_000) + "}", "AssignmentPattern"),
], ids=["concatenation", "arguments", "assignment_pattern"])
def test_a_list_of_100_000_items(text, list_name):
    (node,) = find_all(at(root(expression_source(text)), *EXPRESSION), list_name)
    assert len(node.children) == 100_000


@pytest.mark.large
def test_a_constant_operator_chain_of_100_000_terms():
    node = at(root(parameter_source(" - ".join(["1"] * 100_000))), *PARAMETER, "ConstantMintypmaxExpression",
              "ConstantExpression")
    depth = 0
    while len(node.children) == 3:
        node = node.children[0]
        depth += 1
    assert depth == 99_999
