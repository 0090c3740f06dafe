"""Constraint blocks, constraint expressions and distributions, reached through the inline
constraints of randomize ... with."""
import pytest

from kolva_python import Expectation, Token
from trees import at, brief, error, find, root, shape, text

EXPRESSION = ("Description", "PackageDeclaration", "PackageItem", "PackageOrGenerateItemDeclaration", "DataDeclaration",
              "ListOfVariableDeclAssignments", "VariableDeclAssignment", "Expression")


def source(items):
    return "package p; int x = obj.randomize() with { %s }; endpackage" % items


def block(items):
    src = source(items)
    return src, find(at(root(src), *EXPRESSION), "ConstraintBlock")


@pytest.mark.parametrize(("items", "expected"), [
    ("", "ConstraintBlock"),
    ("x < 10;", "ConstraintBlock(ConstraintBlockItem(ConstraintExpression(ExpressionOrDist(Expression(Expression("
                "Primary(ClassQualifierOrPackageScope(ClassQualifier) HierarchicalIdentifier(Identifier) Select(BitSelect))) "
                "BinaryOperator Expression(Primary(PrimaryLiteral(Number(IntegralNumber(DecimalNumber(UnsignedNumber)))))))))))"),
    ("solve a before b;", "ConstraintBlock(ConstraintBlockItem(SolveBeforeList(ConstraintPrimary(HierarchicalIdentifier("
                          "Identifier) Select(BitSelect))) SolveBeforeList(ConstraintPrimary(HierarchicalIdentifier("
                          "Identifier) Select(BitSelect)))))"),
    ("disable soft x;", "ConstraintBlock(ConstraintBlockItem(ConstraintExpression(ConstraintPrimary(HierarchicalIdentifier("
                        "Identifier) Select(BitSelect)))))"),
], ids=["empty", "expression", "solve", "disable_soft"])
def test_constraint_block_names(items, expected):
    _, node = block(items)
    assert shape(node) == expected


@pytest.mark.parametrize(("items", "expected"), [
    ("solve a, b before d;", "ConstraintBlockItem(SolveBeforeList(a b) d)"),
    ("solve this.x before Cls::y;", "ConstraintBlockItem(ConstraintPrimary(this x) ConstraintPrimary(Cls y))"),
    ("solve q.size() before q;", "ConstraintBlockItem(HierarchicalIdentifier(q size) q)"),
    ("solve a[1] before b;", "ConstraintBlockItem(ConstraintPrimary(a 1) b)"),
    ("soft x == 1;", "Expression(x == 1)"),
    ("x dist { 1 := 2, [3:5] :/ 4, default :/ 1 };",
     "ExpressionOrDist(x DistList(DistItem(1 2) DistItem(ValueRange(3 5) 4) 1))"),
    ("x dist { 1 };", "ExpressionOrDist(x 1)"),
    ("a -> b dist { 0 := 1 };", "ExpressionOrDist(Expression(a -> b) DistItem(0 1))"),
    ("unique {a, b};", "RangeList(a b)"),
    ("if (a) x == 1; else x == 2;", "ConstraintExpression(a Expression(x == 1) Expression(x == 2))"),
    ("if (a) { x == 1; }", "ConstraintExpression(a Expression(x == 1))"),
    ("if (a) if (b) x == 1; else x == 2;",
     "ConstraintExpression(a ConstraintExpression(b Expression(x == 1) Expression(x == 2)))"),
    ("if (k) {a, b} == 0;", "ConstraintExpression(k Expression(Concatenation(a b) == 0))"),
    ("foreach (arr[i]) arr[i] < 10;", "ConstraintExpression(arr i Expression(Primary(arr i) < 10))"),
    ("foreach (m[i, j]) m[i][j] > 0;",
     "ConstraintExpression(m LoopVariables(i j) Expression(Primary(m BitSelect(i j)) > 0))"),
    ("a -> b;", "Expression(a -> b)"),
    ("a -> { b; k; }", "ConstraintExpression(a ConstraintSet(b k))"),
    ("a -> b -> { k; }", "ConstraintExpression(a ConstraintExpression(b k))"),
    ("a ? b : k -> { d; }", "ConstraintExpression(ConditionalExpression(a b k) d)"),
], ids=["solve_lists", "solve_prefixes", "solve_call_pair", "solve_select", "soft", "distribution",
        "distribution_without_weight", "distribution_of_an_implication", "uniqueness", "if_else", "if_braced",
        "else_to_the_nearest_if", "concatenation_is_no_braced_set", "foreach", "foreach_two_variables",
        "implication_as_an_expression", "implication_of_a_set", "implication_chain", "conditional_antecedent"])
def test_constraint_trees(items, expected):
    src, node = block(items)
    assert brief(src, node) == expected


def test_a_distribution_weight_spans_its_expression():
    src, node = block("x dist { 1 := 2 };")
    assert (text(src, find(node, "DistWeight")), text(src, find(node, "DistItem"))) == ("2", "1 := 2")
    assert text(src, find(node, "ExpressionOrDist")) == "x dist { 1 := 2 }"


@pytest.mark.parametrize(("items", "found", "wanted"), [
    ("x < 10", Token.EBrace(), [Expectation.Token(Token.SColon()), Expectation.Token(Token.MinusGt())]),
    ("solve a before b", Token.EBrace(), [Expectation.Token(Token.SColon())]),
    ("soft unique {a};", Token.Unique(), []),
    ("x dist { };", Token.EBrace(), []),
    ("x dist { default := 1 };", Token.ColonEq(), [Expectation.Token(Token.ColonSlash())]),
], ids=["without_semicolon", "solve_without_semicolon", "soft_before_no_expression", "empty_distribution",
        "default_without_divide"])
def test_constraint_failures(items, found, wanted):
    err = error(source(items))
    assert err.found == found
    remaining = iter(err.expected)
    assert all(w in remaining for w in wanted)
