"""Conditional statements: one flat node per if / else if / else chain."""
import pytest

from kolva_python import Expectation, Token
from statement_trees import (CALL, PREDICATE, error, find, parses_on_a_small_stack, root, shape, statement,
                             statement_error, statement_source, text)
from trees import at, brief, expectation_names


def nested(inner):
    return "StatementOrNull(Statement(StatementItem(" + inner + ")))"


@pytest.mark.parametrize(
    ("src", "expected"),
    [
        ("if (a) x;", "ConditionalStatement(" + PREDICATE + " " + CALL + ")"),
        ("unique0 if (a) x; else if (b) y; else if (c) z; else w;",
         "ConditionalStatement(UniquePriority " + " ".join([PREDICATE, CALL] * 3) + " " + CALL + ")"),
        ("priority if (a) x; else if (b) y;", "ConditionalStatement(UniquePriority " + " ".join([PREDICATE, CALL] * 2)
         + ")"),
        ("if (a) if (b) x; else y;", "ConditionalStatement(" + PREDICATE + " " + nested(
            "ConditionalStatement(" + PREDICATE + " " + CALL + " " + CALL + ")") + ")"),
        ("if (a) x; else unique if (b) y;", "ConditionalStatement(" + PREDICATE + " " + CALL + " " + nested(
            "ConditionalStatement(UniquePriority " + PREDICATE + " " + CALL + ")") + ")"),
        ("if (a) x; else begin if (b) y; end", "ConditionalStatement(" + PREDICATE + " " + CALL + " " + nested(
            "SeqBlock(" + nested("ConditionalStatement(" + PREDICATE + " " + CALL + ")") + ")") + ")"),
        ("if (a) ; else ;", "ConditionalStatement(" + PREDICATE + " StatementOrNull StatementOrNull)"),
        ("if (x matches 5) y;",
         "ConditionalStatement(CondPredicate(ExpressionOrCondPattern(CondPattern(Expression Pattern))) " + CALL + ")"),
        ("if (x matches .v &&& v > 0) y;",
         "ConditionalStatement(CondPredicate(ExpressionOrCondPattern(CondPattern(Expression Pattern)) "
         "ExpressionOrCondPattern(Expression)) " + CALL + ")"),
        ("if (a &&& b) y;", "ConditionalStatement(CondPredicate(ExpressionOrCondPattern(Expression) "
                            "ExpressionOrCondPattern(Expression)) " + CALL + ")"),
        ("if (a || b matches p) y;",
         "ConditionalStatement(CondPredicate(ExpressionOrCondPattern(CondPattern(Expression Pattern))) " + CALL + ")"),
        ("if (a inside {1, 2}) y;", "ConditionalStatement(" + PREDICATE + " " + CALL + ")"),
    ],
    ids=["if", "unique0_chain", "priority_else_if", "dangling_else", "else_unique_if", "else_block",
         "null_branches", "matches", "matches_and_expression", "two_expressions", "pattern_of_an_or",
         "inside"],
)
def test_conditional_statements(src, expected):
    assert shape(find(statement(src), "ConditionalStatement")) == expected


@pytest.mark.parametrize(
    ("src", "keyword"),
    [("unique if (a) x;", "unique"), ("unique0 if (a) x;", "unique0"), ("priority if (a) x;", "priority")],
    ids=["unique", "unique0", "priority"],
)
def test_unique_priority(src, keyword):
    assert text(statement_source(src), find(statement(src), "UniquePriority")) == keyword


def test_the_predicate_of_an_or_is_the_whole_or():
    src = "if (a || b matches p) y;"
    pattern = find(statement(src), "CondPattern")
    assert text(statement_source(src), pattern.children[0]) == "a || b"


@pytest.mark.parametrize(
    ("src", "predicates"),
    [
        ("if (a ? b : c) x;", ["ConditionalExpression(a b c)"]),
        ("if (a -> b) x;", ["Expression(a -> b)"]),
        ("if (a <-> b) x;", ["Expression(a <-> b)"]),
        ("if (a) x; else if (b ? c : d) y; else if (e -> f) z;",
         ["a", "ConditionalExpression(b c d)", "Expression(e -> f)"]),
        ("if (e &&& a ? b : c &&& d) x;", ["CondPredicate(e ConditionalExpression(a b c) d)"]),
        ("if (a || b ? c : d ? e : f) x;",
         ["ConditionalExpression(Expression(a || b) c ConditionalExpression(d e f))"]),
        ("if (a ? b : c -> d) x;", ["Expression(ConditionalExpression(a b c) -> d)"]),
        ("if (a -> b <-> c) x;", ["Expression(a -> Expression(b <-> c))"]),
        ("if (a -> b matches 1) x;", ["CondPattern(Expression(a -> b) 1)"]),
    ],
    ids=["conditional", "implication", "equivalence", "else_if", "after_amps", "chained_conditionals",
         "conditional_then_implication", "implications_to_the_right", "pattern_of_an_implication"],
)
def test_a_condition_takes_the_conditional_operator_and_implications(src, predicates):
    chain = find(statement(src), "ConditionalStatement")
    assert [brief(statement_source(src), p) for p in chain.children if p.name == "CondPredicate"] == predicates


def test_a_parenthesised_conditional_in_a_condition_stays_a_primary():
    src = "if ((a ? b : c)) x;"
    predicate = find(statement(src), "CondPredicate")
    assert at(predicate, "ExpressionOrCondPattern", "Expression").children[0].name == "Primary"


@pytest.mark.parametrize(
    ("src", "found_at"),
    [("if (a ? b) x;", "? b"), ("if (a -> ) x;", "-> )"), ("if (a matches 1 ? b : c) x;", "? b")],
    ids=["conditional_without_colon", "implication_without_operand", "after_a_pattern"],
)
def test_a_condition_that_cannot_go_on_fails_at_the_operator(src, found_at):
    err = statement_error(src)
    assert err.span.bytes.start == statement_source(src).index(found_at)
    assert {"AmpAmpAmp", "EParen"} <= set(expectation_names(err))
    assert "Colon" not in expectation_names(err)


def test_an_else_without_a_statement_at_the_end_of_the_input():
    assert error("module m; initial if (a) x; else").found is None


def test_a_condition_wants_parentheses():
    src = "if a x;"
    err = statement_error(src)
    assert err.found.__class__.__name__ == "SimpleIdentifier"
    assert err.span.bytes.start == statement_source(src).index("a x")
    assert Expectation.Token(Token.Paren()) in err.expected


def test_a_condition_ends_before_an_operand_it_cannot_take():
    src = "if (a b) x;"
    err = statement_error(src)
    assert err.span.bytes.start == statement_source(src).index("b)")
    for t in (Token.Matches(), Token.AmpAmpAmp(), Token.EParen()):
        assert Expectation.Token(t) in err.expected


def test_an_else_if_chain_of_10000_branches_is_one_flat_node():
    src = statement_source("if (a) x = 0;\n" + "else if (a) x = 1;\n" * 10000 + "else x = 2;")
    chain = find(root(src), "ConditionalStatement")
    assert len(chain.children) == 2 * 10001 + 1
    assert all(c.name != "ConditionalStatement" for c in chain.children)


def test_conditional_statements_nested_200_deep():
    src = statement_source("if (a) " * 200 + "x = 1;" + " else y = 1;" * 200)
    assert parses_on_a_small_stack(src) == "Ok"
