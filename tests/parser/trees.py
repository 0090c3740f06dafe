"""Parsing a text from Python and spelling the tree or the error that comes back."""
import os
import subprocess
import sys

import pytest

import kolva_python
from kolva_python import ParserResult


def parse(src, file_name="top.sv"):
    return kolva_python.parse(src, file_name, [], [])


def root(src):
    result = parse(src)
    assert isinstance(result, ParserResult.Ok), describe(result)
    return result.root


def error(src):
    result = parse(src)
    assert isinstance(result, ParserResult.ParserErr), "parsed: " + src
    return result.error


def describe(result):
    if isinstance(result, ParserResult.ParserErr):
        e = result.error
        return "failed at %s (byte %d), expecting %s" % (type(e.found).__name__, e.span.bytes.start,
                                                          expectation_names(e)[:12])
    return repr(result)


def expectation_names(err):
    """The expectations of an error: token kinds by name, labels by their text."""
    return [type(e.token).__name__ if hasattr(e, "token") else getattr(e, "label", None) for e in err.expected]


def shape(node, opaque=()):
    """A node as its name with its children's shapes in parentheses; the nodes named in `opaque`
    (other subsystems' trees) are spelled by their name alone."""
    children = [] if node.name in opaque else node.children
    return node.name + ("(" + " ".join(shape(c, opaque) for c in children) + ")" if children else "")


def shapes(node, opaque=()):
    """The shapes of a node's children."""
    return [shape(c, opaque) for c in node.children]


def names(node):
    return [c.name for c in node.children]


def walk(node):
    yield node
    for child in node.children:
        yield from walk(child)


def find(node, name):
    """The first node of that name in pre-order."""
    return next(n for n in walk(node) if n.name == name)


def find_all(node, name):
    return [n for n in walk(node) if n.name == name]


def at(node, *path):
    """The node reached by taking, at each step, the first child of the name given."""
    for name in path:
        node = next(c for c in node.children if c.name == name)
    return node


def text(src, node):
    return src.encode()[node.span.bytes.start:node.span.bytes.end].decode()


def outline(src, node, opaque=(), depth=0):
    """A whole tree, one node a line indented by its depth, each with its byte range and an
    identifier with its text; the nodes named in `opaque` by their name and range alone."""
    name = node.name + (" " + text(src, node) if node.name == "Identifier" else "")
    yield "%s%s %d..%d" % ("  " * depth, name, node.span.bytes.start, node.span.bytes.end)
    if node.name not in opaque:
        for child in node.children:
            yield from outline(src, child, opaque, depth + 1)


def expects(err, *wanted):
    """Every expectation given is among those of the error, tokens by their kind's name."""
    got = expectation_names(err)
    missing = [w for w in wanted if w not in got]
    assert not missing, (missing, got)
    return got


def expects_in_order(err, *wanted):
    """The expectations given are among those of the error in this order, each named somewhere
    after the one before."""
    got = expects(err, *wanted)
    at = -1
    for w in wanted:
        assert w in got[at + 1:], (w, "not after", got[:at + 1][-3:], got)
        at = got.index(w, at + 1)


def brief(src, node):
    """A tree with only the nodes that matter: a node of no children is the text it spans, a node
    of one child is that child, and nodes that span nothing (an empty qualifier or select) are left
    out; the others are their name and children."""
    children = [c for c in node.children if c.span.file]
    if not children:
        return text(src, node)
    if len(children) == 1:
        return brief(src, children[0])
    return node.name + "(" + " ".join(brief(src, c) for c in children) + ")"


SMALL_STACK_SCRIPT = """
import threading
import kolva_python

def work():
    result = kolva_python.parse(SOURCE, "deep.sv", [], [])
    print(type(result).__name__)

threading.stack_size(1024 * 1024)
thread = threading.Thread(target=work)
thread.start()
thread.join()
"""


# Frames several times larger than those of a release build: the sanitizers' red zones, or a build
# without optimisation (tools/run-tests check-fast).
LARGE_FRAMES = os.environ.get("KOLVA_SANITIZED") == "1" or os.environ.get("KOLVA_UNOPTIMISED") == "1"


def outcome_on_a_small_stack(src):
    """The name of the result of parsing `src` on a thread with a 1 MiB stack, in a fresh
    interpreter, and its exit status. The stack is measured for release builds: where frames are
    several times larger, the test is skipped."""
    if LARGE_FRAMES:
        pytest.skip("a 1 MiB stack is meant for release builds")
    script = SMALL_STACK_SCRIPT.replace("SOURCE", repr(src))
    out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=120)
    return out.returncode, out.stdout


def parses_on_a_small_stack(src):
    """The name of the result of parsing `src` on a thread with a 1 MiB stack."""
    status, out = outcome_on_a_small_stack(src)
    assert status == 0, out
    return out.strip()


def contains_run(expected, run):
    """Whether `run` stands in `expected` as one unbroken run."""
    return any(expected[i:i + len(run)] == run for i in range(len(expected) - len(run) + 1))


def golden(directory, name, opaque):
    """The outline of the tree of `name`.sv in `directory`, and the one its `name`.tree holds."""
    src = (directory / (name + ".sv")).read_text(encoding="utf-8")
    tree = "\n".join(outline(src, root(src), opaque)) + "\n"
    return tree, (directory / (name + ".tree")).read_text(encoding="utf-8")
