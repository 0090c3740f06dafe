"""Parsed trees are shared by every object over them: a change made through one object reaches no
other, whichever way the objects were obtained, and walks and comparisons see each object as
its own copy."""
import pytest

import kolva_python

SOURCE = """\
`define W 8
module a #(parameter int P = `W) (input logic clk);
  localparam int N = 4;
endmodule
package p; typedef logic [3:0] nibble_t; endpackage
"""


def parse(src=SOURCE, file_name="top.sv"):
    result = kolva_python.parse(src, file_name, [], [])
    assert type(result) is kolva_python.ParserResult.Ok
    return result


def preorder(node):
    """The walk by its definition, through `children` alone."""
    out, stack = [], [node]
    while stack:
        n = stack.pop()
        out.append(n)
        stack.extend(reversed(n.children))
    return out


def shape(nodes):
    return [(n.name, n.span.file, n.span.bytes.start, n.span.bytes.end) for n in nodes]


def pristine():
    return parse().root


# Each change made through one object, as (what it is, how it is made).
CHANGES = [
    ("name", lambda n: setattr(n, "name", "Renamed")),
    ("span", lambda n: setattr(n, "span", kolva_python.lex("x", "other.sv")[0].span)),
    ("children", lambda n: setattr(n, "children", n.children[::-1] or [pristine()])),
    ("no children", lambda n: setattr(n, "children", [])),
    ("grandchild", lambda n: [setattr(c, "name", "Renamed") for c in n.children]),
]
CHANGE_IDS = [c[0] for c in CHANGES]


def child_of(root):
    return root.children[0]


def walked(root):
    return list(root)[3]


def read_again(root):
    return root


@pytest.mark.parametrize("change", [c[1] for c in CHANGES], ids=CHANGE_IDS)
@pytest.mark.parametrize("take", [child_of, walked], ids=["from children", "from the walk"])
def test_changing_a_node_taken_from_a_tree_leaves_the_tree_alone(take, change):
    result = parse()
    root = result.root
    before = shape(root)
    node = take(root)
    sibling_view = take(root)
    change(node)
    assert shape(root) == before
    assert shape(result.root) == before
    assert root == pristine() and result.root == pristine()
    assert sibling_view == take(pristine())


@pytest.mark.parametrize("change", [c[1] for c in CHANGES], ids=CHANGE_IDS)
@pytest.mark.parametrize("take", [child_of, walked], ids=["from children", "from the walk"])
def test_changing_the_tree_leaves_the_nodes_taken_from_it_alone(take, change):
    root = parse().root
    node = take(root)
    before = shape(node)
    walk = iter(root)
    first = next(walk)
    change(root)
    assert shape(node) == before
    assert node == take(pristine())
    assert first == pristine()
    assert shape(walk) == shape(pristine())[1:]


def test_changing_a_walked_node_leaves_the_rest_of_the_walk_alone():
    root = parse().root
    expected = shape(pristine())
    seen = []
    for n in root:
        seen.append((n.name, n.span.file, n.span.bytes.start, n.span.bytes.end))
        n.name = "Renamed"
        n.children = []
    assert seen == expected
    assert shape(root) == expected


def test_two_results_of_one_parse_share_nothing_visible():
    result = parse()
    a, b = result.root, result.root
    a.children[0].name = "not in b"
    a.name = "A"
    assert b.name == "SourceText" and b == pristine()
    assert result.root == pristine()


def test_a_result_made_from_a_node_keeps_the_node_as_it_was():
    root = parse().root
    made = kolva_python.ParserResult.Ok(root)
    root.name = "changed"
    assert made.root == pristine()


@pytest.mark.parametrize("change", [c[1] for c in CHANGES], ids=CHANGE_IDS)
def test_the_walk_of_an_edited_tree_follows_its_children(change):
    root = parse().root
    change(root)
    for child in root.children[:1]:
        change(child)
    assert shape(root) == shape(preorder(root))
    assert list(root) == preorder(root)


def test_equality_sees_through_sharing():
    a, b = parse().root, parse().root
    assert a == b and list(a) == list(b)
    a.children[1].name = "x"
    assert a == b  # a copy was changed
    children = a.children
    children[1].name = "x"
    a.children = children
    assert a != b
    children[1].name = "Description"
    a.children = children
    assert a == b  # the name set equals the kind's name


def test_a_tree_from_another_file_differs_only_in_its_spans():
    a, b = parse().root, parse(file_name="other.sv").root
    assert a != b
    assert [n.name for n in a] == [n.name for n in b]


def test_iterators_compare_by_what_is_left_whatever_the_tree_is_made_of():
    tree = parse().root
    copy = parse().root
    copy.children = copy.children  # the same tree, now of an edited root over shared children
    a, b = iter(tree), iter(copy)
    assert a == b
    for _ in range(5):
        next(a)
        assert a != b
        next(b)
        assert a == b
    list(a), list(b)
    assert a == b


def test_spans_of_one_macro_use_stay_separate_values():
    tokens = kolva_python.preprocess(SOURCE, "top.sv", [], []).tokens
    expanded = [t for t in tokens if t.token == kolva_python.Token.UnsignedNumber("8")]
    assert len(expanded) == 1
    span = expanded[0].span
    plain = kolva_python.lex("8", "top.sv")[0].span
    plain.bytes = span.bytes
    assert span != plain  # the macro use it came from is part of the span
    moved = expanded[0].span
    moved.file = "elsewhere.sv"
    assert expanded[0].span == span and moved != span
    moved.file = "top.sv"
    assert moved == span
