"""Procedural assertions: immediate assert, assume and cover, their deferred forms with #0 and
final, and the assertion items of module bodies."""
import pytest

from kolva_python import Expectation, Token
from statement_trees import contains_run, error, find, item, module, root, statement, statement_error, text


def names(node, depth):
    """The names along the first children from `node`, `depth` levels down."""
    out = []
    for _ in range(depth):
        out.append(node.name)
        if not node.children:
            break
        node = node.children[0]
    return out


@pytest.mark.parametrize(
    ("src", "path", "children"),
    [
        ("assert (a == b);", ["ProceduralAssertionStatement", "ImmediateAssertionStatement",
                              "SimpleImmediateAssertionStatement", "SimpleImmediateAssertStatement"],
         ["Expression", "ActionBlock"]),
        ("assume (x) else ;", ["ProceduralAssertionStatement", "ImmediateAssertionStatement",
                               "SimpleImmediateAssertionStatement", "SimpleImmediateAssumeStatement"],
         ["Expression", "ActionBlock"]),
        ("cover (x) begin end", ["ProceduralAssertionStatement", "ImmediateAssertionStatement",
                                 "SimpleImmediateAssertionStatement", "SimpleImmediateCoverStatement"],
         ["Expression", "StatementOrNull"]),
        ("assert #0 (x);", ["ProceduralAssertionStatement", "ImmediateAssertionStatement",
                            "DeferredImmediateAssertionStatement", "DeferredImmediateAssertStatement"],
         ["Expression", "ActionBlock"]),
        ("assert # 0 (x);", ["ProceduralAssertionStatement", "ImmediateAssertionStatement",
                             "DeferredImmediateAssertionStatement", "DeferredImmediateAssertStatement"],
         ["Expression", "ActionBlock"]),
        ("assume #0 (x);", ["ProceduralAssertionStatement", "ImmediateAssertionStatement",
                            "DeferredImmediateAssertionStatement", "DeferredImmediateAssumeStatement"],
         ["Expression", "ActionBlock"]),
        ("cover final (x);", ["ProceduralAssertionStatement", "ImmediateAssertionStatement",
                              "DeferredImmediateAssertionStatement", "DeferredImmediateCoverStatement"],
         ["Expression", "StatementOrNull"]),
        ("assert property (p);", ["ProceduralAssertionStatement", "ConcurrentAssertionStatement",
                                  "AssertPropertyStatement"], ["PropertySpec", "ActionBlock"]),
        ("my_chk inst(a);", ["ProceduralAssertionStatement", "CheckerInstantiation"], None),
    ],
    ids=["simple_assert", "simple_assume_with_else", "simple_cover", "zero_delay", "zero_delay_apart",
         "deferred_assume", "final_cover", "concurrent", "checker_instantiation"],
)
def test_procedural_assertions(src, path, children):
    assertion = statement(src).children[0].children[0]
    assert names(assertion, len(path)) == path
    if children is not None:
        node = assertion
        for _ in path[1:]:
            node = node.children[0]
        assert [c.name for c in node.children] == children


def test_action_blocks_and_spans():
    src = module("initial assert (a == b);")
    block = find(find(root(src), "SimpleImmediateAssertStatement"), "ActionBlock")
    assert block.children[0].name == "StatementOrNull"
    src = module("initial assume (x) else ;")
    tree = root(src)
    assert text(src, find(tree, "SimpleImmediateAssumeStatement")) == "assume (x) else ;"
    assert find(tree, "ActionBlock").children[0].name == "StatementOrNull"
    src = module("initial assert # 0 (x);")
    assert text(src, find(root(src), "DeferredImmediateAssertStatement")) == \
        "assert # 0 (x);"


def test_an_action_block_with_else_only():
    node = find(statement("assume (x) else f();"), "ActionBlock")
    assert [c.name for c in node.children] == ["StatementOrNull"]


@pytest.mark.parametrize(
    ("items", "expected"),
    [
        ("a1: assert #0 (x);", ["DeferredImmediateAssertionItem", "BlockIdentifier",
                                "DeferredImmediateAssertionStatement"]),
        ("assert final (x);", ["DeferredImmediateAssertionItem", "DeferredImmediateAssertionStatement"]),
        ("a2: assert property (p);", ["ConcurrentAssertionItem", "BlockIdentifier", "ConcurrentAssertionStatement"]),
    ],
    ids=["labelled_deferred", "deferred", "labelled_concurrent"],
)
def test_assertion_items(items, expected):
    node = item(items)
    assert node.name == "AssertionItem"
    variant = node.children[0]
    assert [variant.name] + [c.name for c in variant.children] == expected


@pytest.mark.parametrize(
    ("src", "found", "wanted"),
    [
        ("assert #00 (x);", "00", [Expectation.Label("0")]),
        ("assert #1 (x);", "1", [Expectation.Label("0")]),
        ("assert #(0) (x);", "(", [Expectation.Label("an unsigned number"), Expectation.Label("0")]),
        # The frame's endmodule follows.
        ("assert (x", None, [Expectation.Token(Token.EParen())]),
        ("assert x;", "x", [Expectation.Token(Token.Property()), Expectation.Token(Token.Paren()),
                            Expectation.Token(Token.Pound()), Expectation.Token(Token.Final())]),
    ],
    ids=["two_zeros", "not_zero", "parenthesized_zero", "unclosed", "no_form"],
)
def test_errors(src, found, wanted):
    err = statement_error(src)
    full = module("initial " + src)
    start = full.index(src)
    if found is None:
        assert err.span.bytes.start == full.index("endmodule")
    else:
        assert err.span.bytes.start == start + src.index(found)
    assert contains_run(err.expected, wanted)


def test_simple_immediate_assertions_are_no_items():
    err = error(module("assert (x);"))
    assert contains_run(err.expected, [Expectation.Token(Token.Pound()), Expectation.Token(Token.Final())])
