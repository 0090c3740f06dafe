"""Table rows whose symbols are written without a blank between them, as old cell libraries write
them: one number or identifier token is read as one symbol per character, each over its own byte."""
import pytest

from trees import error, find, root, text

COMBINATIONAL = "primitive p (q, a, b, c); output q; input a, b, c; table %s endtable endprimitive"
SEQUENTIAL = "primitive p (output reg q, input a, b, c); table %s endtable endprimitive"


def symbols(src, node):
    """A row as its symbols, each `Name<text>`, the edges with theirs in parentheses."""
    if node.name in ("LevelSymbol", "OutputSymbol", "EdgeSymbol", "NextState") and not node.children:
        return ["%s<%s>" % (node.name, text(src, node))]
    if node.name == "EdgeIndicator":
        return ["Edge(" + " ".join(s for c in node.children for s in symbols(src, c)) + ")"]
    return [s for c in node.children for s in symbols(src, c)]


def row(frame, entry, rows):
    src = frame % rows
    return symbols(src, find(root(src), entry))


@pytest.mark.parametrize(
    ("rows", "expected"),
    [
        ("00 : 0 ;", ["LevelSymbol<0>", "LevelSymbol<0>", "OutputSymbol<0>"]),
        ("10 : 1 ;", ["LevelSymbol<1>", "LevelSymbol<0>", "OutputSymbol<1>"]),
        ("x1 : 0 ;", ["LevelSymbol<x>", "LevelSymbol<1>", "OutputSymbol<0>"]),
        ("1x0 : 1 ;", ["LevelSymbol<1>", "LevelSymbol<x>", "LevelSymbol<0>", "OutputSymbol<1>"]),
        ("0?B : x ;", ["LevelSymbol<0>", "LevelSymbol<?>", "LevelSymbol<B>", "OutputSymbol<x>"]),
        ("0 1b : 0 ;", ["LevelSymbol<0>", "LevelSymbol<1>", "LevelSymbol<b>", "OutputSymbol<0>"]),
    ],
    ids=["digits", "one_zero", "letter_and_digit", "three_joined", "question_mark_between", "joined_after_a_blank"],
)
def test_combinational_rows(rows, expected):
    assert row(COMBINATIONAL, "CombinationalEntry", rows) == expected


@pytest.mark.parametrize(
    ("rows", "expected"),
    [
        ("0r : 0 : 1 ;", ["LevelSymbol<0>", "Edge(EdgeSymbol<r>)", "LevelSymbol<0>", "OutputSymbol<1>"]),
        ("x0r : ? : - ;", ["LevelSymbol<x>", "LevelSymbol<0>", "Edge(EdgeSymbol<r>)", "LevelSymbol<?>",
                           "NextState<->"]),
        ("f01 : 0 : 1 ;", ["Edge(EdgeSymbol<f>)", "LevelSymbol<0>", "LevelSymbol<1>", "LevelSymbol<0>",
                           "OutputSymbol<1>"]),
        ("01 (01) : 0 : 1 ;", ["LevelSymbol<0>", "LevelSymbol<1>", "Edge(LevelSymbol<0> LevelSymbol<1>)",
                               "LevelSymbol<0>", "OutputSymbol<1>"]),
        ("(10)1x : 1 : 0 ;", ["Edge(LevelSymbol<1> LevelSymbol<0>)", "LevelSymbol<1>", "LevelSymbol<x>",
                              "LevelSymbol<1>", "OutputSymbol<0>"]),
        ("10 : 1 : 0 ;", ["LevelSymbol<1>", "LevelSymbol<0>", "LevelSymbol<1>", "OutputSymbol<0>"]),
    ],
    ids=["level_then_edge", "two_levels_then_edge", "edge_then_levels", "levels_then_parenthesised_edge",
         "parenthesised_edge_then_levels", "levels_only"],
)
def test_sequential_rows(rows, expected):
    assert row(SEQUENTIAL, "SequentialEntry", rows) == expected


@pytest.mark.parametrize(
    ("frame", "rows", "found"),
    [
        (SEQUENTIAL, "rf 0 : 0 : 1 ;", "rf"),
        (SEQUENTIAL, "0r (01) : 0 : 1 ;", "("),
        # A row with an edge is read as a sequential row, whatever the ports: this one lacks its next state.
        (COMBINATIONAL, "0r : 1 ;", ";"),
        (COMBINATIONAL, "0z : 1 ;", "z"),
        (COMBINATIONAL, "0_1 : 1 ;", "0_1"),
    ],
    ids=["two_edges_in_one_token", "two_edges_in_a_row", "edge_in_a_combinational_row", "z_is_no_symbol",
         "underscore_is_no_symbol"],
)
def test_rows_that_stay_refused(frame, rows, found):
    src = frame % rows
    err = error(src)
    assert src[err.span.bytes.start:err.span.bytes.end] == found
