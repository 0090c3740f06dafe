"""Module paths: simple paths in the parallel and full forms, edge-sensitive paths with and
without a data source, state-dependent paths, and their polarities, which may be joined to the
arrow or to the data source's colon."""
import pytest

from specify_trees import IN, ONE_DELAY, OUT, check_error, item, module, shape
from trees import find, find_all, outcome_on_a_small_stack, root, text

PARALLEL = "ParallelPathDescription(" + IN + " " + OUT + ")"
SOURCE = "DataSourceExpression(Expression)"


@pytest.mark.parametrize(
    ("body", "expected"),
    [
        ("(a => b) = 1;", "PathDeclaration(SimplePathDeclaration(" + PARALLEL + " " + ONE_DELAY + "))"),
        ("(a + => b) = 1;",
         "SimplePathDeclaration(ParallelPathDescription(" + IN + " PolarityOperator " + OUT + ") " + ONE_DELAY + ")"),
        ("(a, b *> q) = 1;",
         "SimplePathDeclaration(FullPathDescription(ListOfPathInputs(" + IN + " " + IN + ") ListOfPathOutputs(" + OUT
         + ")) " + ONE_DELAY + ")"),
        ("(a *> q) = 1;",
         "SimplePathDeclaration(FullPathDescription(ListOfPathInputs(" + IN + ") ListOfPathOutputs(" + OUT + ")) "
         + ONE_DELAY + ")"),
        ("(a, b +*> q) = 1;",
         "SimplePathDeclaration(FullPathDescription(ListOfPathInputs(" + IN + " " + IN + ") PolarityOperator "
         "ListOfPathOutputs(" + OUT + ")) " + ONE_DELAY + ")"),
        ("(posedge clk => (q : d)) = 1;",
         "EdgeSensitivePathDeclaration(ParallelEdgeSensitivePathDescription(EdgeIdentifier " + IN + " " + OUT + " "
         + SOURCE + ") " + ONE_DELAY + ")"),
        ("(clk => (q : d)) = 1;",
         "EdgeSensitivePathDeclaration(ParallelEdgeSensitivePathDescription(" + IN + " " + OUT + " " + SOURCE + ") "
         + ONE_DELAY + ")"),
        ("(posedge clk => (q + : d)) = 1;",
         "ParallelEdgeSensitivePathDescription(EdgeIdentifier " + IN + " " + OUT + " PolarityOperator " + SOURCE + ")"),
        ("(negedge clk - => q) = 1;",
         "ParallelEdgeSensitivePathDescription(EdgeIdentifier " + IN + " PolarityOperator " + OUT + ")"),
        ("(posedge clk => q) = 1;", "ParallelEdgeSensitivePathDescription(EdgeIdentifier " + IN + " " + OUT + ")"),
        ("(posedge clk *> (q1, q2 : d)) = 1;",
         "FullEdgeSensitivePathDescription(EdgeIdentifier ListOfPathInputs(" + IN + ") ListOfPathOutputs(" + OUT + " "
         + OUT + ") " + SOURCE + ")"),
        ("(posedge a, b *> q) = 1;",
         "FullEdgeSensitivePathDescription(EdgeIdentifier ListOfPathInputs(" + IN + " " + IN + ") ListOfPathOutputs("
         + OUT + "))"),
        ("if (a) (b => q) = 1;",
         "PathDeclaration(StateDependentPathDeclaration(ModulePathExpression SimplePathDeclaration(" + PARALLEL + " "
         + ONE_DELAY + ")))"),
        ("if (a == 1'b1) (posedge clk => (q : d)) = 1;",
         "StateDependentPathDeclaration(ModulePathExpression EdgeSensitivePathDeclaration("
         "ParallelEdgeSensitivePathDescription(EdgeIdentifier " + IN + " " + OUT + " " + SOURCE + ") " + ONE_DELAY
         + "))"),
        ("if (a) (posedge clk => q) = 1;",
         "StateDependentPathDeclaration(ModulePathExpression EdgeSensitivePathDeclaration("
         "ParallelEdgeSensitivePathDescription(EdgeIdentifier " + IN + " " + OUT + ") " + ONE_DELAY + "))"),
        ("ifnone (a => b) = 1;",
         "PathDeclaration(StateDependentPathDeclaration(SimplePathDeclaration(" + PARALLEL + " " + ONE_DELAY + ")))"),
    ],
    ids=["parallel", "parallel_polarity", "full", "full_one_each", "full_polarity_touching", "data_source",
         "data_source_without_edge", "data_source_polarity", "short_form_polarity", "short_form", "full_data_source",
         "full_short_form", "if_simple", "if_edge_sensitive", "if_short_form", "ifnone"],
)
def test_paths(body, expected):
    declaration = item(body)
    node = find(declaration, expected.split("(")[0])
    assert shape(node) == expected


@pytest.mark.parametrize(
    ("body", "node"),
    [
        # Plain terminals are always a simple path, never the short edge-sensitive form.
        ("(clk => q) = 1;", "SimplePathDeclaration"),
        ("(posedge clk => (q : d)) = (1, 2);", "EdgeSensitivePathDeclaration"),
        ("ifnone (a, b *> q) = (1, 2, 3);", "StateDependentPathDeclaration"),
        ("if (en && !rst) (a, b *> q) = (tPLH, tPHL);", "StateDependentPathDeclaration"),
    ],
    ids=["plain_is_simple", "edge_sensitive_two_delays", "ifnone_full", "if_full_named_delays"],
)
def test_path_kinds(body, node):
    assert [c.name for c in item(body).children] == [node]


@pytest.mark.parametrize(
    ("body", "polarities"),
    [
        ("(a + => b) = 1;", ["+"]),
        ("(a - => b) = 1;", ["-"]),
        # Joined to the arrow or to the data source's colon: the polarity is the first byte.
        ("(a +=> b) = 1;", ["+"]),
        ("(a -=> b) = 1;", ["-"]),
        ("(negedge clk -=> q) = 1;", ["-"]),
        ("(posedge clk => (q +: d)) = (10, 8);", ["+"]),
        ("(posedge clk -=> (q -: d)) = 1;", ["-", "-"]),
        ("(posedge clk +*> (q1, q2 +: d)) = 1;", ["+", "+"]),
        ("(posedge clk *> (q1, q2 -: d)) = 1;", ["-"]),
        ("(edge clk => (q : d)) = 1;", []),
    ],
    ids=["plus", "minus", "plus_joined", "minus_joined", "short_form_joined", "data_source_joined",
         "both_joined", "both_joined_full", "full_data_source_joined", "edge"],
)
def test_polarities(body, polarities):
    src = module(body)
    assert [text(src, p) for p in find_all(root(src), "PolarityOperator")] == polarities


def test_the_edge_keyword_and_the_path_span():
    src = module("(edge clk => (q : d)) = 1 ;")
    declaration = find(root(src), "PathDeclaration")
    assert text(src, declaration) == "(edge clk => (q : d)) = 1 ;"
    assert text(src, find(declaration, "EdgeIdentifier")) == "edge"
    assert text(src, find(declaration, "EdgeSensitivePathDeclaration")) == "(edge clk => (q : d)) = 1"


@pytest.mark.parametrize(
    ("body", "found", "occurrence", "expected"),
    [
        # A blank between the += and the > is no arrow.
        ("(a += > b) = 1;", "+=", 1, ["EqGt", "Plus", "Minus"]),
        ("(a => b, q) = 1;", ",", 1, ["EParen"]),
        ("(a => b);", ";", 1, ["Eq"]),
        ("( => b) = 1;", "=>", 1, ["an identifier"]),
        ("(posedge clk => (q : d));", ";", 1, ["Eq"]),
        ("(posedge clk => (q : d) = 1;", "=", 2, ["EParen"]),
        ("ifnone (posedge clk => (q : d)) = 1;", "posedge", 1, ["an identifier"]),
        ("if (a) = 1;", "=", 1, ["Paren"]),
        ("if a (b => q) = 1;", "a", 1, ["Paren"]),
        ("(posedge clk => (q +: )) = 1;", ")", 1, ["an identifier"]),
    ],
    ids=["blank_inside_arrow", "parallel_with_two_outputs", "no_delay", "no_input", "edge_path_without_delay",
         "data_source_unclosed", "ifnone_edge", "if_without_path", "if_without_parentheses",
         "data_source_without_expression"],
)
def test_path_errors(body, found, occurrence, expected):
    check_error(body, found, expected, occurrence)


def test_a_condition_nested_200_deep_parses_on_a_small_stack():
    condition = "(" * 200 + "en" + ")" * 200
    assert outcome_on_a_small_stack(module("if (%s) (posedge clk => (q : d)) = 1;" % condition)) == (0, "Ok\n")


def test_a_condition_of_100000_terms():
    condition = " && ".join("e%d" % i for i in range(100_000))
    assert find(item("if (%s) (a => q) = 1;" % condition), "StateDependentPathDeclaration") is not None
