"""Subroutine call statements: a call followed by `;`, and the `void'( )` form."""
import pytest

from kolva_python import Expectation, Token
from statement_trees import (CALL, find, shape, statement, statement_error, statement_source)


@pytest.mark.parametrize(
    ("src", "call"),
    [
        ("f;", "TfCall"),
        ("f();", "TfCall"),
        ("f(1, b);", "TfCall"),
        ("obj.m(x);", "MethodCall"),
        ("$display(x);", "SystemTfCall"),
        ("std::randomize(v);", "RandomizeCall"),
        ("q[i].f().g();", "MethodCall"),
        ("a[0].b[1].randomize() with {x inside {1};};", "MethodCall"),
        ("{a, b}.sum();", "MethodCall"),
    ],
    ids=["without_arguments", "empty_arguments", "arguments", "method", "system_task", "randomize",
         "method_of_a_result", "randomize_after_selects", "method_of_a_concatenation"],
)
def test_call_form(src, call):
    item = find(statement(src), "SubroutineCallStatement")
    assert shape(item) == "SubroutineCallStatement(SubroutineCall)"
    assert [c.name for c in item.children[0].children] == [call]


@pytest.mark.parametrize(
    ("src", "path", "expected"),
    [
        ("void'(f(x));", "SubroutineCallStatement",
         "SubroutineCallStatement(FunctionSubroutineCall(SubroutineCall))"),
        ("begin void'(f()); end", "SeqBlock",
         "SeqBlock(StatementOrNull(Statement(StatementItem(SubroutineCallStatement(FunctionSubroutineCall("
         "SubroutineCall))))))"),
        ("if (cond) void'(f()); else g();", "ConditionalStatement",
         "ConditionalStatement(CondPredicate(ExpressionOrCondPattern(Expression)) StatementOrNull(Statement("
         "StatementItem(SubroutineCallStatement(FunctionSubroutineCall(SubroutineCall))))) " + CALL + ")"),
    ],
    ids=["void", "void_in_a_block", "void_with_else"],
)
def test_void_form(src, path, expected):
    assert shape(find(statement(src), path)) == expected


@pytest.mark.parametrize(
    "src", ["begin void'(f()) end", "begin f() end"], ids=["void", "call"],
)
def test_a_call_wants_its_semicolon(src):
    err = statement_error(src)
    assert err.found == Token.End()
    assert err.span.bytes.start == statement_source(src).index(" end") + 1
    assert Expectation.Token(Token.SColon()) in err.expected
