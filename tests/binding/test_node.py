"""Node and NodeIterator: owned copies of the tree, their setters, equality and the pre-order walk."""
import subprocess
import sys

import pytest

import kolva_python
from kolva_python import Node, NodeIterator


def names(nodes):
    return [n.name for n in nodes]


def test_walk_is_pre_order_left_to_right(tree):
    walked = list(tree)
    assert names(walked) == ["R", "P", "S", "Q"]
    assert walked[0] == tree
    assert all(type(n) is Node for n in walked)


def test_a_leaf_walks_itself_alone(make_node):
    leaf = make_node("L")
    assert leaf.children == []
    assert names(leaf) == ["L"]


def test_iterator_is_its_own_iterator_and_stays_exhausted(make_node):
    it = iter(make_node("L"))
    assert type(it) is NodeIterator
    assert iter(it) is it
    assert next(it).name == "L"
    for _ in range(2):
        with pytest.raises(StopIteration):
            next(it)


def test_walk_sees_the_tree_as_it_was_when_it_began(tree):
    it = iter(tree)
    tree.name = "changed"
    tree.children = []
    first = next(it)
    assert first.name == "R"
    first.children[0].name = "not seen"
    assert names(it) == ["P", "S", "Q"]


def test_children_reads_are_equal_distinct_copies(tree):
    first, second = tree.children, tree.children
    assert first == second
    assert first is not second
    assert all(a is not b for a, b in zip(first, second))
    first[0].name = "renamed"
    assert names(tree.children) == ["P", "Q"]


def test_children_assignment_stores_copies(tree):
    children = tree.children
    children.reverse()
    tree.children = children
    assert names(tree.children) == ["Q", "P"]
    children[0].name = "later"
    children.append(children[1])
    assert names(tree.children) == ["Q", "P"]


@pytest.mark.parametrize("sequence", [list, tuple], ids=["list", "tuple"])
def test_children_take_any_sequence(tree, make_node, sequence):
    tree.children = sequence([make_node("A"), make_node("B")])
    assert names(tree.children) == ["A", "B"]


def test_a_node_can_become_its_own_child(tree):
    tree.children = [tree, tree]
    assert names(tree) == ["R", "R", "P", "S", "Q", "R", "P", "S", "Q"]


def test_span_reads_are_copies(tree):
    span = tree.span
    assert span == tree.span and span is not tree.span
    span.file = "elsewhere.sv"
    assert tree.span.file == ""


@pytest.mark.parametrize(
    ("prop", "value", "message"),
    [
        ("name", 1, "'int' object is not an instance of 'str'"),
        ("name", None, "'None' is not an instance of 'str'"),
        ("span", "top.sv", "'str' object is not an instance of 'Span'"),
        ("children", "PQ", "Can't extract `str` to `Vec`"),
        ("children", iter([]), "'list_iterator' object is not an instance of 'Sequence'"),
        ("children", [None], "'None' is not an instance of 'Node'"),
    ],
)
def test_refused_assignments_name_the_property_and_change_nothing(tree, prop, value, message):
    before = next(iter(tree))
    with pytest.raises(TypeError) as e:
        setattr(tree, prop, value)
    assert str(e.value) == message
    assert e.value.__notes__ == [f"while processing '{prop}'"]
    assert tree == before


def test_one_bad_element_refuses_the_whole_list(tree, make_node):
    with pytest.raises(TypeError, match="'int' object is not an instance of 'Node'"):
        tree.children = [make_node("A"), 1]
    assert names(tree.children) == ["P", "Q"]


@pytest.mark.parametrize("prop", ["name", "span", "children"])
def test_properties_cannot_be_deleted(tree, prop):
    with pytest.raises(AttributeError, match="property has no deleter"):
        delattr(tree, prop)


def test_text_is_read_only(tree):
    with pytest.raises(AttributeError):
        tree.text = "x"


def test_text_reads_the_current_span(tree, tmp_path):
    path = tmp_path / "top.sv"
    path.write_text("module m; endmodule")
    tokens = kolva_python.lex(path.read_text(), str(path))
    tree.span = tokens[1].span
    assert tree.text == "m"
    tree.span = tokens[-1].span
    assert tree.text == "endmodule"


def test_text_of_a_missing_file_raises_os_error(tree):
    span = tree.span
    span.file = "/nonexistent/top.sv"
    tree.span = span
    with pytest.raises(OSError):
        tree.text


def test_every_node_of_a_parsed_file_has_a_text(tmp_path):
    # Absent optional parts (a select, a class qualifier) have the empty span of no file.
    path = tmp_path / "top.sv"
    path.write_text("module m; always x <= y; endmodule\n")
    root = kolva_python.parse(path.read_text(), str(path), [], []).root
    texts = {n.name: n.text for n in root if n.span.file == ""}
    assert {"Select", "BitSelect", "ClassQualifier"} <= texts.keys()
    assert set(texts.values()) == {""}
    assert root.text == "module m; always x <= y; endmodule"


@pytest.mark.parametrize(
    ("change", "equal"),
    [
        (lambda n: None, True),
        (lambda n: setattr(n, "name", "X"), False),
        (lambda n: setattr(n, "children", n.children[:1]), False),
        (lambda n: setattr(n, "children", n.children[::-1]), False),
        (lambda n: setattr(n.children[0], "name", "deep"), True),  # a copy: the tree is unchanged
    ],
    ids=["same", "name", "fewer-children", "child-order", "copy-changed"],
)
def test_equality_is_deep(tree, change, equal):
    other = next(iter(tree))
    change(other)
    assert (other == tree) is equal
    assert (other != tree) is not equal


def test_a_grandchild_decides_equality(make_node):
    a = make_node("R", make_node("P", make_node("S")))
    b = make_node("R", make_node("P", make_node("T")))
    assert a != b


def test_iterators_compare_by_what_is_left_to_walk(tree):
    a, b = iter(tree), iter(tree)
    assert a == b
    next(a)
    assert a != b
    list(a), list(b)
    assert a == b


@pytest.mark.parametrize("make", [lambda t: t, iter], ids=["Node", "NodeIterator"])
def test_no_ordering_and_no_hash(tree, make):
    obj = make(tree)
    with pytest.raises(TypeError):
        obj < obj
    with pytest.raises(TypeError):
        hash(obj)
    assert (obj == 1) is False and (obj != 1) is True


def test_a_node_is_not_its_iterator(tree):
    assert (tree == iter(tree)) is False


def test_doc_strings():
    assert Node.__doc__ == "A wrapper around [`kolva_syntax::Node`], providing a single CST node"
    assert NodeIterator.__doc__ == "An iterator over [`Node`]s"
    assert Node.name.__doc__ == "The name of the [`Node`] (see [`kolva_syntax::Node::name`])"
    assert Node.span.__doc__ == "The span of the [`Node`] (see [`kolva_syntax::Node::span`])"
    assert Node.children.__doc__ == "All direct children of the [`Node`] in the CST (see [`kolva_syntax::Node::children`])"


DEEP_TREE_SCRIPT = """
import threading
import kolva_python

def node(name, *children):
    made = kolva_python.parse_from_preprocess([]).root
    made.name = name
    made.children = list(children)
    return made

def work():
    chain = node("leaf")
    for _ in range(DEPTH):
        chain = node("level", chain)
    copy = next(iter(chain))
    print(copy == chain, sum(1 for _ in chain))
    del copy, chain
    print("freed")

threading.stack_size(64 * 1024)
thread = threading.Thread(target=work)
thread.start()
thread.join()
"""


def test_deep_trees_never_recurse_on_the_stack():
    # On a 64 KiB thread stack, copying, comparing, walking or freeing this chain one frame per
    # level would overflow; a child process turns that crash into a failure.
    depth = 4000
    script = DEEP_TREE_SCRIPT.replace("DEPTH", str(depth))
    out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=120)
    assert (out.returncode, out.stdout) == (0, f"True {depth + 1}\nfreed\n")


def test_a_parsed_span_joins_a_list_as_one_part(tmp_path):
    # The descriptions form one part of the source text, spanning the included file where the
    # first one lies; a part in another file than the timeunit before it adds nothing, so the
    # module after the include widens neither.
    (tmp_path / "a.svh").write_text("module a; endmodule\n")
    source = 'timeunit 1ns;\n`include "a.svh"\nmodule b; endmodule\n'
    top = str(tmp_path / "top.sv")
    root = kolva_python.parse(source, top, [str(tmp_path)], []).root
    timeunit, included, own = root.children
    assert (root.span.file, root.span.bytes.start, root.span.bytes.end) == (top, 0, 13)
    assert timeunit.span == root.span
    assert (included.span.file, own.span.file) == (str(tmp_path / "a.svh"), top)


def test_nodes_made_after_others_were_dropped_stand_alone():
    # A walk drops one object a step and the next ones reuse them: none may share or leak.
    root = kolva_python.parse("module m; wire a, b; endmodule", "top.sv", [], []).root
    held = list(root)
    type_refs = sys.getrefcount(Node)
    walked = [(n.name, n.span.bytes.start) for n in root]
    for _ in range(3):
        assert [(n.name, n.span.bytes.start) for n in root] == walked
    assert sys.getrefcount(Node) == type_refs
    assert [(n.name, n.span.bytes.start) for n in held] == walked
    held[1].name = "changed"
    assert [n.name for n in root] == [name for name, _ in walked]


@pytest.mark.parametrize("offset", [2**32 - 12, 2**32, 2**48], ids=["straddling 32 bits", "past 32 bits", "far past"])
def test_node_spans_past_32_bits_stay_exact(offset):
    source = "module m; wire a; endmodule"
    tokens = kolva_python.lex(source, "top.sv")
    for t in tokens:
        span, moved = t.span, t.span.bytes
        moved.start, moved.end = moved.start + offset, moved.end + offset
        span.bytes = moved
        t.span = span
    # Nodes that span nothing keep the empty span.
    expected = [(n.name, n.span.file, n.span.bytes.start + (offset if n.span.file else 0),
                 n.span.bytes.end + (offset if n.span.file else 0))
                for n in kolva_python.parse(source, "top.sv", [], []).root]
    moved = kolva_python.parse_from_preprocess(tokens).root
    assert [(n.name, n.span.file, n.span.bytes.start, n.span.bytes.end) for n in moved] == expected


@pytest.mark.parametrize(
    "source",
    ["module m;" + " " * 70000 + "endmodule", "module m;" + " wire a;" * 7000 + " endmodule"],
    ids=["spanning 64 KiB", "holding 64 Ki nodes in less"],
)
def test_large_nodes_walk_and_span_as_small_ones(source):
    # Such nodes are kept apart from the rest of the tree.
    root = kolva_python.parse(source, "top.sv", [], []).root

    def by_children(node):
        out, stack = [], [node]
        while stack:
            n = stack.pop()
            out.append((n.name, n.span.bytes.start, n.span.bytes.end))
            stack.extend(reversed(n.children))
        return out

    assert [(n.name, n.span.bytes.start, n.span.bytes.end) for n in root] == by_children(root)
    assert (root.span.bytes.start, root.span.bytes.end) == (0, len(source))
    assert root == kolva_python.parse(source, "top.sv", [], []).root
