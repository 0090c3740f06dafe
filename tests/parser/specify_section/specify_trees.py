"""Helpers of the specify-block tests: the smallest whole file that reaches a specify item, the
trees that come back spelled with other subsystems' nodes left closed, and the errors."""
import kolva_python
from kolva_python import ParserResult

# Nodes whose insides belong to other subsystems: a shape names them and does not open them.
CLOSED = frozenset({
    "ConstantExpression", "ConstantMintypmaxExpression", "ConstantRangeExpression", "Expression", "Identifier",
    "MintypmaxExpression", "ModulePathExpression", "SpecparamDeclaration",
})

# The shapes the tables use most.
IN = "SpecifyInputTerminalDescriptor(InputIdentifier(InputPortIdentifier(Identifier)))"
OUT = "SpecifyOutputTerminalDescriptor(OutputIdentifier(OutputPortIdentifier(Identifier)))"
TERMINAL = "SpecifyTerminalDescriptor(" + IN + ")"
ONE_DELAY = "PathDelayValue(ListOfPathDelayExpressions(TPathDelayExpression(PathDelayExpression("
ONE_DELAY += "ConstantMintypmaxExpression))))"


def delay(position):
    """The shape of one value of a delay list, at its position's wrapper."""
    return position + "PathDelayExpression(PathDelayExpression(ConstantMintypmaxExpression))"


def module(body):
    return "module m;\nspecify\n" + body + "\nendspecify\nendmodule\n"


def parse(src, file_name="t.sv"):
    return kolva_python.parse(src, file_name, [], [])


def root(src):
    result = parse(src)
    assert isinstance(result, ParserResult.Ok), describe(result)
    return result.root


def describe(result):
    if isinstance(result, ParserResult.ParserErr):
        e = result.error
        return "failed at %r (byte %d), expecting %r" % (e.found, e.span.bytes.start, expectations(e))
    return repr(result)


def walk(node):
    yield node
    for child in node.children:
        yield from walk(child)


def find(node, name):
    """The first node of that name in pre-order, `node` itself included."""
    return next(n for n in walk(node) if n.name == name)


def find_all(node, name):
    return [n for n in walk(node) if n.name == name]


def shape(node):
    """A node as its name with its children's shapes in parentheses; closed nodes by name."""
    children = [] if node.name in CLOSED else node.children
    return node.name + ("(" + " ".join(shape(c) for c in children) + ")" if children else "")


def block(body):
    """The specify block of a module whose specify block holds `body`."""
    return find(root(module(body)), "SpecifyBlock")


def items(body):
    """What each specify item of `body` holds."""
    return [item.children[0] for item in block(body).children]


def item(body):
    """What the one specify item of `body` holds."""
    (only,) = items(body)
    return only


def text(src, node):
    return src.encode()[node.span.bytes.start:node.span.bytes.end].decode()


def expectations(err):
    """The expectations of an error: tokens by their kind's name, labels by their text."""
    return [type(e.token).__name__ if hasattr(e, "token") else e.label for e in err.expected]


def error(body):
    """The error of a module whose specify block holds `body`, with the source."""
    src = module(body)
    result = parse(src)
    assert isinstance(result, ParserResult.ParserErr), "parsed: " + body
    return result.error, src


def check_error(body, found, expected, occurrence=1):
    """The parse stops at the given occurrence of `found` in the body (None: at the end of the
    input) and expects at least what `expected` names there."""
    err, src = error(body)
    if found is None:
        assert err.found is None
    else:
        start = src.index("specify") + len("specify")
        for _ in range(occurrence):
            start = src.index(found, start + 1)
        assert (err.span.bytes.start, text(src, err)) == (start, found), describe_error(err, src)
    got = expectations(err)
    assert set(expected) <= set(got), (expected, got)
    return got


def describe_error(err, src):
    return "failed at %r, byte %d, expecting %r" % (text(src, err), err.span.bytes.start, expectations(err))
