"""Continuous assignments in their net and variable forms, and net aliases."""
import pytest

from kolva_python import Expectation, Token
from statement_trees import (error, item, module, shape, text)

NET = "NetAssignment(NetLvalue Expression)"
VARIABLE = "VariableAssignment(VariableLvalue Expression)"


@pytest.mark.parametrize(
    ("src", "expected"),
    [
        ("assign a = b;", "ContinuousAssign(ListOfNetAssignments(" + NET + "))"),
        ("assign (strong0, weak1) #2 a = b, x = y;",
         "ContinuousAssign(DriveStrength Delay3 ListOfNetAssignments(" + NET + " " + NET + "))"),
        ("assign #5 v = w;", "ContinuousAssign(Delay3 ListOfNetAssignments(" + NET + "))"),
        ("assign {>> 8 {a, b}} = y;", "ContinuousAssign(ListOfVariableAssignments(" + VARIABLE + "))"),
        ("assign #(2) {>> 8 {a}} = y;",
         "ContinuousAssign(DelayControl(MintypmaxExpression) ListOfVariableAssignments(" + VARIABLE + "))"),
        ("assign a = b, {>> 8 {x}} = y;",
         "ContinuousAssign(ListOfVariableAssignments(" + VARIABLE + " " + VARIABLE + "))"),
        ("assign y = sel ? a : b;", "ContinuousAssign(ListOfNetAssignments(" + NET + "))"),
        ("alias a = b;", "NetAlias(NetLvalue NetLvalue)"),
        ("alias a = b = n;", "NetAlias(NetLvalue NetLvalue NetLvalue)"),
    ],
    ids=["net", "strength_delay_and_list", "delay_is_delay3", "streaming_target", "variable_form_delay",
         "mixed_targets_take_the_variable_form", "conditional_value", "alias", "alias_of_three"],
)
def test_items(src, expected):
    node = item(src)
    assert shape(node) == expected
    assert text(module(src), node) == src


@pytest.mark.parametrize(
    ("src", "found", "where", "expectation"),
    [
        # A drive strength exists only in the net form, which cannot take a streaming target.
        ("assign (strong0, weak1) {>> 8 {a}} = y;", None, None, None),
        ("assign a = b", Token.Endmodule(), "endmodule", Expectation.Token(Token.SColon())),
        ("assign ;", Token.SColon(), ";", None),
        ("alias a;", Token.SColon(), ";", Expectation.Token(Token.Eq())),
        ("alias a = b", Token.Endmodule(), "endmodule", None),
    ],
    ids=["strength_with_variable_target", "without_semicolon", "without_assignments", "alias_of_one",
         "alias_without_semicolon"],
)
def test_errors(src, found, where, expectation):
    source = module(src)
    err = error(source)
    if where is not None:
        assert err.found == found
        assert err.span.bytes.start == source.index(where, len("module m;\n"))
    if expectation is not None:
        assert expectation in err.expected
