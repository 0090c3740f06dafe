"""Long operator chains and deep nesting of properties and sequences: chains of every infix
operator, grouping to the left or to the right, and chains of cycle delays, are read in a loop;
nesting 200 deep parses on a small stack; past the nesting limit the parse ends with an error."""
import pytest

from assertion_trees import SLOW_BUILD, error, parse, parses_on_a_small_stack, property_expr, property_source, \
    sequence_expr, sequence_source
from kolva_python import ParserResult
from trees import expectation_names

TERMS = 1_000 if SLOW_BUILD else 100_000


@pytest.mark.parametrize(
    ("make", "operator"),
    [
        (sequence_expr, " and "),
        (sequence_expr, " or "),
        (sequence_expr, " intersect "),
        (sequence_expr, " within "),
        (property_expr, " and "),
    ],
    ids=["sequence_and", "sequence_or", "intersect", "within", "property_of_sequence_and"],
)
def test_long_chains_group_to_the_left(make, operator):
    node, _ = make(operator.join("a%d" % i for i in range(TERMS)))
    if node.name == "PropertyExpr":
        node = node.children[0]
    depth = 0
    while node.children and node.children[0].name == node.name:
        node = node.children[0]
        depth += 1
    assert depth >= TERMS - 1


@pytest.mark.parametrize("make", [sequence_expr, property_expr], ids=["sequence", "property"])
def test_a_long_chain_of_cycle_delays_nests_to_the_right(make):
    node, _ = make(" ##1 ".join("a%d" % i for i in range(TERMS)))
    if node.name == "PropertyExpr":
        node = node.children[0]
    depth = 0
    while len(node.children) == 3:
        node = node.children[2]
        depth += 1
    assert depth == TERMS - 1


def test_a_long_chain_of_property_operators():
    # `not` keeps every operand from the sequence, so the property loop takes each `or`.
    node, _ = property_expr(" or ".join("not a%d" % i for i in range(TERMS)))
    assert len(node.children) == 2 and node.children[1].name == "PropertyExpr"


RIGHT_GROUPING = [
    (property_expr, property_source, op) for op in
    (" |-> ", " |=> ", " #-# ", " #=# ", " until ", " s_until ", " until_with ", " s_until_with ", " implies ",
     " iff ")
] + [(sequence_expr, sequence_source, " throughout ")]
RIGHT_IDS = ["overlapping_implication", "non_overlapping_implication", "overlapping_followed_by",
             "non_overlapping_followed_by", "until", "s_until", "until_with", "s_until_with", "implies", "iff",
             "throughout"]


@pytest.mark.parametrize(("make", "source", "operator"), RIGHT_GROUPING, ids=RIGHT_IDS)
def test_a_long_chain_that_groups_to_the_right(make, source, operator):
    node, _ = make(operator.join("a%d" % i for i in range(TERMS)))
    depth = 0
    while len(node.children) == 2 and node.children[1].name == node.name:
        node = node.children[1]
        depth += 1
    assert depth == TERMS - 1


@pytest.mark.parametrize(("make", "source", "operator"), RIGHT_GROUPING, ids=RIGHT_IDS)
def test_a_chain_that_groups_to_the_right_costs_no_stack(make, source, operator):
    # Ten times as long as the nesting limit lets nesting go; a longer text would not fit the
    # command line of the interpreter that parses it.
    assert parses_on_a_small_stack(source(operator.join("a%d" % i for i in range(5_000)))) == "Ok"


def test_a_property_of_a_thousand_and_terms():
    node, _ = property_expr(" and ".join("(x%d |-> y%d)" % (i, i) for i in range(1000)))
    depth = 0
    while node.children[0].name == "PropertyExpr" and len(node.children) == 2:
        node = node.children[0]
        depth += 1
    assert depth == 999


DEEP = [
    ("parenthesized_properties", lambda d: property_source("(" * d + "a |-> b" + ")" * d)),
    ("parenthesized_sequences", lambda d: sequence_source("(" * d + "a ##1 b" + ")" * d)),
    ("implications_in_parentheses", lambda d: property_source("a |-> (" * d + "b" + ")" * d)),
    ("not_chain", lambda d: property_source("not " * d + "a")),
    ("nested_temporal_forms", lambda d: property_source("nexttime always " * (d // 2) + "a")),
    ("nested_first_match", lambda d: sequence_source("first_match(a ##1 " * d + "b" + ")" * d)),
    ("delay_after_a_delayed_sequence", lambda d: sequence_source("a ##1 b ##" + "(" * d + "1" + ")" * d + " c")),
]


@pytest.mark.parametrize(("name", "make"), DEEP, ids=[name for name, _ in DEEP])
def test_nesting_200_deep_parses_on_a_small_stack(name, make):
    assert parses_on_a_small_stack(make(200)) == "Ok"


@pytest.mark.parametrize(("name", "make"), DEEP, ids=[name for name, _ in DEEP])
def test_beyond_the_nesting_limit_the_parse_ends_with_an_error(name, make):
    assert isinstance(parse(make(5000)), ParserResult.ParserErr)


def test_a_delay_past_the_nesting_limit_after_a_delayed_sequence_ends_the_parse_there():
    # The sequence's loop leaves the delay it cannot read to the repetition that ends the delayed
    # form, which meets the same Cut.
    err = error(sequence_source("a ##1 b ##" + "(" * 5000 + "1" + ")" * 5000 + " c"))
    assert expectation_names(err) == ["less deeply nested code"]
