"""Loop statements: forever, repeat, while, for with its header, do-while and foreach."""
import pytest

from kolva_python import Expectation, Token
from statement_trees import (ASSIGN, find, parses_on_a_small_stack, shape, statement, statement_error,
                             statement_source, text)

INCREMENT = "Statement(StatementItem(BlockingAssignment(IncOrDecExpression)))"
ASSIGNMENTS = "ForInitialization(ListOfVariableAssignments(VariableAssignment(VariableLvalue Expression)))"
DECLARATION = "ForVariableDeclaration(DataType VariableIdentifier(Identifier) Expression)"


@pytest.mark.parametrize(
    ("src", "expected"),
    [
        ("forever ;", "LoopStatement(StatementOrNull)"),
        ("repeat (4) ;", "LoopStatement(Expression StatementOrNull)"),
        ("while (a) while (b) x = 1;", "LoopStatement(Expression StatementOrNull(Statement(StatementItem("
                                       "LoopStatement(Expression " + ASSIGN + ")))))"),
        ("for (;;) ;", "LoopStatement(StatementOrNull)"),
        ("for (i = 0; i < n; i++) s = s + i;",
         "LoopStatement(" + ASSIGNMENTS + " Expression ForStep(ForStepAssignment(IncOrDecExpression)) " + ASSIGN + ")"),
        ("for (int i = 0, j = 10; i < j; i++, j--) ;",
         "LoopStatement(ForInitialization(ForVariableDeclaration(DataType VariableIdentifier(Identifier) Expression "
         "VariableIdentifier(Identifier) Expression)) Expression ForStep(ForStepAssignment(IncOrDecExpression) "
         "ForStepAssignment(IncOrDecExpression)) StatementOrNull)"),
        ("for (int i = 0, int j = 10; ;) ;",
         "LoopStatement(ForInitialization(" + DECLARATION + " " + DECLARATION + ") StatementOrNull)"),
        ("for (int i = 0, T j = 10; ;) ;",
         "LoopStatement(ForInitialization(" + DECLARATION + " " + DECLARATION + ") StatementOrNull)"),
        ("for (var int i = 0; ;) ;", "LoopStatement(ForInitialization(" + DECLARATION + ") StatementOrNull)"),
        ("for (T i = 0; ;) ;", "LoopStatement(ForInitialization(" + DECLARATION + ") StatementOrNull)"),
        ("for (i = 0; ; f(i)) ;", "LoopStatement(" + ASSIGNMENTS + " ForStep(ForStepAssignment("
                                  "FunctionSubroutineCall(SubroutineCall))) StatementOrNull)"),
        ("for (i = 0; i < n; i += 2) ;", "LoopStatement(" + ASSIGNMENTS + " Expression ForStep(ForStepAssignment("
                                         "OperatorAssignment(VariableLvalue AssignmentOperator Expression))) "
                                         "StatementOrNull)"),
        ("do ; while (x);", "LoopStatement(StatementOrNull Expression)"),
        ("foreach (a[i, j]) x++;", "LoopStatement(PsOrHierarchicalArrayIdentifier LoopVariables("
                                   "IndexVariableIdentifier(Identifier) IndexVariableIdentifier(Identifier)) "
                                   + INCREMENT + ")"),
        ("foreach (a[, j]) x++;", "LoopStatement(PsOrHierarchicalArrayIdentifier LoopVariables("
                                  "IndexVariableIdentifier(Identifier)) " + INCREMENT + ")"),
        ("foreach (a[i,]) x++;", "LoopStatement(PsOrHierarchicalArrayIdentifier LoopVariables("
                                 "IndexVariableIdentifier(Identifier)) " + INCREMENT + ")"),
        ("foreach (a[]) x++;", "LoopStatement(PsOrHierarchicalArrayIdentifier LoopVariables " + INCREMENT + ")"),
    ],
    ids=["forever", "repeat", "nested_while", "empty_for", "for_assignments", "for_declaration_of_two",
         "for_two_declarations", "for_declarations_of_two_types", "for_var", "for_type_name", "for_call_step",
         "for_operator_step", "do_while", "foreach", "foreach_empty_first", "foreach_empty_last",
         "foreach_no_variables"],
)
def test_loops(src, expected):
    assert shape(find(statement(src), "LoopStatement")) == expected


@pytest.mark.parametrize(
    ("src", "loop_variables"),
    [("foreach (a[, j]) x++;", ", j"), ("foreach (a[i,]) x++;", "i,")],
    ids=["empty_first", "empty_last"],
)
def test_loop_variable_positions(src, loop_variables):
    assert text(statement_source(src), find(statement(src), "LoopVariables")) == loop_variables


def test_loop_variables_without_names_have_the_empty_span():
    span = find(statement("foreach (a[]) x++;"), "LoopVariables").span
    assert (span.file, span.bytes.start, span.bytes.end) == ("", 0, 0)


def test_var_belongs_to_the_declaration():
    src = "for (var int i = 0; ;) ;"
    assert text(statement_source(src), find(statement(src), "ForVariableDeclaration")) == "var int i = 0"


@pytest.mark.parametrize(
    "src",
    ["for (var i = 0; ;) ;", "for (i = 0, int j = 0; ;) ;", "for (int i = 0, j; ;) ;", "do x++; while (done)",
     "foreach (a[i]) ;"],
    ids=["var_without_type", "assignment_then_declaration", "declarator_without_value", "do_without_semicolon",
         "foreach_null_body"],
)
def test_rejected_loops(src):
    statement_error("begin " + src + " end")


def test_a_loop_wants_its_parentheses():
    src = "while x) y;"
    err = statement_error(src)
    assert err.span.bytes.start == statement_source(src).index("x)")
    assert Expectation.Token(Token.Paren()) in err.expected


@pytest.mark.parametrize(
    "opening",
    ["while (a) ", "for (i = 0; i < 2; i++) ", "repeat (2) ", "forever ",
     "foreach (a[i]) "],
    ids=["while", "for", "repeat", "forever", "foreach"],
)
def test_loops_nested_200_deep(opening):
    assert parses_on_a_small_stack(statement_source(opening * 200 + "return;")) == "Ok"


def test_do_while_nested_200_deep():
    assert parses_on_a_small_stack(statement_source("do " * 200 + "return;" + " while (a);" * 200)) == "Ok"
