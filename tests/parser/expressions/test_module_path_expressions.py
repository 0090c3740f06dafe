"""Module path expressions, reached from whole files through the condition of a state-dependent
path: the operators of paths bind by their powers, and an operator of expressions that is none of
theirs ends the condition."""
import pytest

from kolva_python import Token
from trees import at, brief, error, find, root


def path_source(condition):
    return "module m(input a, output q); specify if (%s) (a => q) = 1; endspecify endmodule" % condition


def condition(src):
    return at(find(root(src), "StateDependentPathDeclaration"), "ModulePathExpression")


@pytest.mark.parametrize(("text", "expected"), [
    ("a == 1'b1 && b", "ModulePathExpression(ModulePathExpression(a == 1'b1) && b)"),
    ("a & b | c", "ModulePathExpression(ModulePathExpression(a & b) | c)"),
    ("a | b & c", "ModulePathExpression(a | ModulePathExpression(b & c))"),
    ("a && b || c && d", "ModulePathExpression(ModulePathExpression(a && b) || ModulePathExpression(c && d))"),
    ("!a", "ModulePathExpression(! a)"),
    ("!(!a)", "ModulePathExpression(! ModulePathExpression(! a))"),
    ("a ? b : c", "ModulePathConditionalExpression(a b c)"),
    ("a ? b : c ? d : e", "ModulePathConditionalExpression(a b ModulePathConditionalExpression(c d e))"),
    ("a || b ? c : d", "ModulePathConditionalExpression(ModulePathExpression(a || b) c d)"),
    ("{a, b}", "ModulePathConcatenation(a b)"),
    ("{2{a}}", "ModulePathMultipleConcatenation(2 a)"),
    ("(1:2:3)", "ModulePathMintypmaxExpression(1 2 3)"),
    ("$sampled(a)", "SystemTfCall($sampled a)"),
    ("4'b1010", "4'b1010"),
], ids=["equality_before_and", "and_before_or", "or_after_and", "logical", "unary", "parenthesised_unary",
        "conditional", "conditional_chain", "condition_of_or", "concatenation", "multiple_concatenation", "mintypmax",
        "system_call", "number"])
def test_module_path_expression_trees(text, expected):
    src = path_source(text)
    assert brief(src, condition(src)) == expected


@pytest.mark.parametrize(("text", "stop", "found"), [
    ("a + b", "+ b", Token.Plus()),
    ("a < b", "< b", Token.Lt()),
    ("a === b", "=== b", Token.EqEqEq()),
    ("f(a)", "(a)", Token.Paren()),
    ("a.b", ".b", Token.Period()),
    ("!!a", "!a", Token.Exclamation()),
    ("{a, }", "}", Token.EBrace()),
], ids=["plus", "less", "case_equality", "call", "member", "unary_operand_is_a_primary", "trailing_comma"])
def test_module_path_expression_failures(text, stop, found):
    src = path_source(text)
    failure = error(src)
    assert failure.found == found
    assert failure.span.bytes.start == src.index(text) + text.index(stop)
