"""Helpers of the specify-block tests: the smallest whole file that reaches a specify item, the
trees that come back spelled with other subsystems' nodes left closed, and the errors."""
import trees
from kolva_python import ParserResult
from trees import expectation_names, find, parse, root, text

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


def shape(node):
    return trees.shape(node, CLOSED)


def items(body):
    """What each specify item of `body` holds."""
    return [item.children[0] for item in find(root(module(body)), "SpecifyBlock").children]


def item(body):
    """What the one specify item of `body` holds."""
    (only,) = items(body)
    return only


def check_error(body, found, expected, occurrence=1):
    """The parse of a module whose specify block holds `body` stops at the given occurrence of
    `found` in the body and expects at least what `expected` names there; gives what it expects."""
    src = module(body)
    result = parse(src)
    assert isinstance(result, ParserResult.ParserErr), "parsed: " + body
    err = result.error
    start = src.index("specify") + len("specify")
    for _ in range(occurrence):
        start = src.index(found, start + 1)
    got = expectation_names(err)
    assert (err.span.bytes.start, text(src, err)) == (start, found), (text(src, err), err.span.bytes.start, got)
    assert set(expected) <= set(got), (expected, got)
    return got
