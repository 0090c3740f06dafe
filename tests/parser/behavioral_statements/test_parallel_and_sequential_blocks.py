"""Sequential and parallel blocks with their names, declarations and statements, and action
blocks."""
import pytest

from kolva_python import Expectation, Token
from statement_trees import (ASSIGN, CALL, error, find, parses_on_a_small_stack, root, shape, statement,
                             statement_error, statement_source, text)

INCREMENT = "StatementOrNull(Statement(StatementItem(BlockingAssignment(IncOrDecExpression))))"


@pytest.mark.parametrize(
    ("src", "expected", "names"),
    [
        ("begin end", "SeqBlock", []),
        ("begin : blk end : blk", "SeqBlock(BlockIdentifier(Identifier) BlockIdentifier(Identifier))",
         ["blk", "blk"]),
        ("begin : a end : b", "SeqBlock(BlockIdentifier(Identifier) BlockIdentifier(Identifier))", ["a", "b"]),
        ("begin end : b", "SeqBlock(BlockIdentifier(Identifier))", ["b"]),
        ("begin ; ; end", "SeqBlock(StatementOrNull StatementOrNull)", []),
        ("begin int x; x++; end", "SeqBlock(BlockItemDeclaration " + INCREMENT + ")", []),
        # A leading assignment is a statement: a declaration without `var` needs a type.
        ("begin x = 1; end", "SeqBlock(" + ASSIGN + ")", []),
        ("fork a = 1; b = 2; join_none", "ParBlock(" + ASSIGN + " " + ASSIGN + " JoinKeyword)", []),
        ("fork : f join_any : f", "ParBlock(BlockIdentifier(Identifier) JoinKeyword BlockIdentifier(Identifier))",
         ["f", "f"]),
        ("fork join", "ParBlock(JoinKeyword)", []),
    ],
    ids=["empty", "names", "names_that_differ", "closing_name_only", "null_statements", "declaration_first",
         "leading_assignment", "fork_join_none", "fork_names", "fork_join"],
)
def test_blocks(src, expected, names):
    source = statement_source(src)
    block = statement(src).children[-1].children[0]
    assert shape(block) == expected
    assert [text(source, c) for c in block.children if c.name == "BlockIdentifier"] == names


@pytest.mark.parametrize(
    ("src", "keyword"),
    [("fork join", "join"), ("fork join_any", "join_any"), ("fork join_none", "join_none")],
    ids=["join", "join_any", "join_none"],
)
def test_join_keywords(src, keyword):
    assert text(statement_source(src), find(statement(src), "JoinKeyword")) == keyword


@pytest.mark.parametrize(
    ("src", "found", "where", "expected"),
    [
        ("fork a = 1; end", Token.End(), " end", [Token.Join(), Token.JoinAny(), Token.JoinNone()]),
    ],
    ids=["fork_closed_by_end"],
)
def test_block_errors(src, found, where, expected):
    err = statement_error(src)
    assert err.found == found
    assert err.span.bytes.start == statement_source(src).index(where) + where.startswith(" ")
    run = [Expectation.Token(t) for t in expected]
    assert any(err.expected[i:i + len(run)] == run for i in range(len(err.expected)))


def test_a_declaration_ends_the_statements():
    src = "begin x++; int y; end"
    err = statement_error(src)
    # The block wants end at int; the lvalue an int begins reads further, to where it wants '.
    assert err.span.bytes.start >= statement_source(src).index("int")
    assert Expectation.Token(Token.Apost()) in err.expected


def test_a_block_at_the_end_of_the_input():
    assert error("module m; initial begin x++;").found is None


@pytest.mark.parametrize(
    ("src", "expected", "block"),
    [
        ("assert (a) x = 1; else y = 2;", "ActionBlock(Statement(StatementItem(BlockingAssignment("
         "OperatorAssignment(VariableLvalue AssignmentOperator Expression)))) " + ASSIGN + ")", "x = 1; else y = 2;"),
        ("assert (a) else y = 2;", "ActionBlock(" + ASSIGN + ")", "else y = 2;"),
        ("assert (a) x = 1;", "ActionBlock(" + ASSIGN + ")", "x = 1;"),
        ("assert (a);", "ActionBlock(StatementOrNull)", ";"),
        # The else belongs to the conditional statement, which has none of its own.
        ("assert (a) if (b) f; else g;", "ActionBlock(StatementOrNull(Statement(StatementItem("
         "ConditionalStatement(CondPredicate(ExpressionOrCondPattern(Expression)) " + CALL + " " + CALL
         + ")))))", "if (b) f; else g;"),
        ("assert (a) if (b) f; else g; else h;", "ActionBlock(Statement(StatementItem(ConditionalStatement("
         "CondPredicate(ExpressionOrCondPattern(Expression)) " + CALL + " " + CALL + "))) " + CALL + ")",
         "if (b) f; else g; else h;"),
        ("wait_order (a, b) x = 1; else y = 2;", "ActionBlock(Statement(StatementItem(BlockingAssignment("
         "OperatorAssignment(VariableLvalue AssignmentOperator Expression)))) " + ASSIGN + ")", "x = 1; else y = 2;"),
    ],
    ids=["statement_and_else", "else_only", "statement_only", "null", "conditional_takes_the_else",
         "conditional_then_else", "wait_order"],
)
def test_action_blocks(src, expected, block):
    source = statement_source(src)
    node = find(root(source), "ActionBlock")
    assert shape(node) == expected
    assert text(source, node) == block


@pytest.mark.parametrize(
    ("src", "found", "expected"),
    [
        # A null statement cannot stand before else: the else is left to the caller.
        ("wait_order (a) ; else y = 2;", Token.Else(), []),
        ("begin wait_order (a) end", Token.End(), [Token.Else(), Token.SColon()]),
    ],
    ids=["null_before_else", "nothing_after_the_events"],
)
def test_action_block_errors(src, found, expected):
    err = statement_error(src)
    assert err.found == found
    for t in expected:
        assert Expectation.Token(t) in err.expected


@pytest.mark.parametrize(
    ("opening", "closing"),
    [("begin ", " end"), ("fork ", " join"), ("l: begin : n ", " end : n")],
    ids=["begin", "fork", "named"],
)
def test_blocks_nested_200_deep(opening, closing):
    src = statement_source(opening * 200 + "disable fork;" + closing * 200)
    assert parses_on_a_small_stack(src) == "Ok"


def test_a_block_of_100000_statements():
    src = statement_source("begin\n" + "disable fork;\n" * 100000 + "end")
    assert len(find(root(src), "SeqBlock").children) == 100000


def test_blocks_nested_beyond_the_limit_fail_cleanly():
    src = statement_source("begin " * 5000 + "disable fork;" + " end" * 5000)
    assert parses_on_a_small_stack(src) == "ParserErr"
