"""Constraint blocks, constraint expressions and distributions, reached through the inline
constraints of randomize ... with and through the constraints of classes."""
import pytest

from class_trees import spell
from kolva_python import Expectation, Token
from trees import at, brief, error, expects, find, find_all, root, shape, text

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


# A colon before a comment is a colon: only a slash that opens no comment makes the weight ":/".
@pytest.mark.parametrize("item", ["1:/2", "1 :/ /*w*/ 2", "1 :/ //w\n 2"],
                         ids=["weight_touching", "weight_then_block_comment", "weight_then_line_comment"])
def test_distribution_weight_beside_comments(item):
    src, node = block("x dist { %s };" % item)
    assert text(src, find(node, "DistItem")) == item
    assert text(src, find(node, "DistWeight")) == "2"


def test_a_colon_before_a_comment_is_no_weight():
    err = error(source("x dist { 1 :/*c*/ 2 };"))
    assert err.found == Token.Colon()


# Constraint declarations and prototypes, and what the constraints of a class hold.

def class_constraints(items):
    src = "class C; %s endclass" % items
    return [spell(src, n) for n in find_all(root(src), "ClassConstraint")]


@pytest.mark.parametrize(("items", "spelled"), [
    ("constraint c1;", "ClassConstraint(ConstraintPrototype(ConstraintIdentifier<c1>))"),
    ("extern constraint c1;",
     "ClassConstraint(ConstraintPrototype(ConstraintPrototypeQualifier<extern> ConstraintIdentifier<c1>))"),
    ("pure constraint c1;",
     "ClassConstraint(ConstraintPrototype(ConstraintPrototypeQualifier<pure> ConstraintIdentifier<c1>))"),
    ("extern static constraint c1;",
     "ClassConstraint(ConstraintPrototype(ConstraintPrototypeQualifier<extern> ConstraintIdentifier<c1>))"),
    ("static constraint c1 { }",
     "ClassConstraint(ConstraintDeclaration(ConstraintIdentifier<c1> ConstraintBlock<{ }>))"),
    ("constraint :initial c1 { }", "ClassConstraint(ConstraintDeclaration(DynamicOverrideSpecifiers<:initial> "
                                   "ConstraintIdentifier<c1> ConstraintBlock<{ }>))"),
    ("constraint :extends :final c1;", "ClassConstraint(ConstraintPrototype(DynamicOverrideSpecifiers<:extends :final> "
                                       "ConstraintIdentifier<c1>))"),
    ("constraint c { data inside {[0:15]}; }",
     "ClassConstraint(ConstraintDeclaration(ConstraintIdentifier<c> ConstraintBlock(ConstraintBlockItem("
     "ConstraintExpression(ExpressionOrDist(Expression<data inside {[0:15]}>))))))"),
], ids=["prototype", "extern_prototype", "pure_prototype", "extern_static_prototype", "static_declaration",
        "initial_specifier", "extends_and_final_specifiers", "inside_range"])
def test_class_constraints(items, spelled):
    assert class_constraints(items) == [spelled]


def test_static_stands_in_the_span_of_a_constraint():
    src = "class C; extern static constraint c1; endclass"
    assert text(src, find(root(src), "ConstraintPrototype")) == "extern static constraint c1;"


@pytest.mark.parametrize("src", [
    "constraint Cls::c1 { x > 0; }",
    "package p; static constraint Cls::c1 { x > 0; } endpackage",
], ids=["top_level", "package"])
def test_constraints_outside_their_class(src):
    [spelled] = [spell(src, n) for n in find_all(root(src), "ExternConstraintDeclaration")]
    assert spelled == ("ExternConstraintDeclaration(ClassScope<Cls::> ConstraintIdentifier<c1> ConstraintBlock("
                       "ConstraintBlockItem(ConstraintExpression(ExpressionOrDist(Expression<x > 0>)))))")


@pytest.mark.parametrize(("src", "rest", "wanted"), [
    ("class C; static extern constraint c1; endclass", "extern", ["Constraint"]),
    ("class C; constraint c1 :initial { } endclass", ":initial", ["SColon", "Brace"]),
    ("package p; constraint c1 { } endpackage", "{ }", ["ColonColon"]),
    ("class C; constraint c1 { x > 0 } endclass", "}", ["SColon", "MinusGt"]),
], ids=["qualifier_after_static", "specifier_after_the_name", "package_constraint_without_scope",
        "expression_without_semicolon"])
def test_constraint_declaration_failures(src, rest, wanted):
    err = error(src)
    assert src.encode()[err.span.bytes.start:].decode().startswith(rest)
    expects(err, *wanted)


def constraint_items(items):
    src = "class C; constraint c { %s } endclass" % items
    return [spell(src, n) for n in find(root(src), "ConstraintBlock").children]


@pytest.mark.parametrize(("items", "spelled"), [
    ("a -> if (k) d == 1;",
     "ConstraintBlockItem(ConstraintExpression(Expression<a> ConstraintSet(ConstraintExpression(Expression<k> "
     "ConstraintSet(ConstraintExpression(ExpressionOrDist(Expression<d == 1>)))))))"),
    ("(a <-> b) -> { k; }",
     "ConstraintBlockItem(ConstraintExpression(Expression<(a <-> b)> ConstraintSet(ConstraintExpression("
     "ExpressionOrDist(Expression<k>)))))"),
    ("if (a) {x == 1;} else {}",
     "ConstraintBlockItem(ConstraintExpression(Expression<a> ConstraintSet(ConstraintExpression(ExpressionOrDist("
     "Expression<x == 1>))) ConstraintSet<{}>))"),
    ("foreach (m[, j]) m[0][j] > 0;",
     "ConstraintBlockItem(ConstraintExpression(PsOrHierarchicalArrayIdentifier<m> LoopVariables<, j> "
     "ConstraintSet(ConstraintExpression(ExpressionOrDist(Expression<m[0][j] > 0>)))))"),
    ("s ? a : b dist { 1 };",
     "ConstraintBlockItem(ConstraintExpression(ExpressionOrDist(Expression<s ? a : b> DistList(DistItem("
     "ValueRange<1>)))))"),
    ("x dist { [0:$] :/ 1, [$:3] := 2, [1 +/- 2] };",
     "ConstraintBlockItem(ConstraintExpression(ExpressionOrDist(Expression<x> DistList(DistItem(ValueRange<[0:$]> "
     "DistWeight(Expression<1>)) DistItem(ValueRange<[$:3]> DistWeight(Expression<2>)) "
     "DistItem(ValueRange<[1 +/- 2]>)))))"),
    ("if (a) x == 1; else if (b) x == 2; else x == 3;",
     "ConstraintBlockItem(ConstraintExpression(Expression<a> ConstraintSet(ConstraintExpression(ExpressionOrDist("
     "Expression<x == 1>))) ConstraintSet(ConstraintExpression(Expression<b> ConstraintSet(ConstraintExpression("
     "ExpressionOrDist(Expression<x == 2>))) ConstraintSet(ConstraintExpression(ExpressionOrDist("
     "Expression<x == 3>)))))))"),
    ("if (a) x == 1; else if (b) if (c) x == 2; else x == 3; else x == 4;",
     "ConstraintBlockItem(ConstraintExpression(Expression<a> ConstraintSet(ConstraintExpression(ExpressionOrDist("
     "Expression<x == 1>))) ConstraintSet(ConstraintExpression(Expression<b> ConstraintSet(ConstraintExpression("
     "Expression<c> ConstraintSet(ConstraintExpression(ExpressionOrDist(Expression<x == 2>))) ConstraintSet("
     "ConstraintExpression(ExpressionOrDist(Expression<x == 3>))))) ConstraintSet(ConstraintExpression("
     "ExpressionOrDist(Expression<x == 4>)))))))"),
], ids=["implication_of_an_if", "parenthesised_antecedent", "empty_else", "foreach_without_first_variable",
        "distribution_of_a_conditional", "ranges_with_dollars", "else_if_chain", "else_if_holding_an_if_else"])
def test_constraint_expressions_in_classes(items, spelled):
    assert constraint_items(items) == [spelled]


@pytest.mark.parametrize(("items", "rest", "wanted"), [
    ("if (a) x == 1; else", "} endclass", []),
    ("if (a) x == 1; else if (b) }", "} } endclass", ["Soft"]),
    ("soft disable soft x;", "disable", []),
    ("unique {a, b}", "} endclass", ["SColon"]),
    ("x dist { 1, };", "}; } endclass", []),
    ("x dist { 1 := };", "}; } endclass", []),
    ("x dist { 1 := 2 } dist { 3 };", "dist { 3 }", ["SColon"]),
], ids=["else_without_set", "else_if_without_set", "soft_before_disable", "uniqueness_without_semicolon",
        "distribution_with_trailing_comma", "weight_without_expression", "second_distribution"])
def test_constraint_expression_failures(items, rest, wanted):
    src = "class C; constraint c { %s } endclass" % items
    err = error(src)
    assert src.encode()[err.span.bytes.start:].decode().startswith(rest)
    expects(err, *wanted)


def test_a_long_else_if_chain_nests_in_the_tree_only():
    # Read by a loop, the chain meets no nesting limit.
    chain = " else ".join("if (x == %d) y == %d;" % (i, i) for i in range(10000))
    src = "class C; constraint c { %s } endclass" % chain
    depth, node = 0, find(root(src), "ConstraintExpression")
    while len(node.children) == 3:
        depth, node = depth + 1, node.children[2].children[0]
    assert depth == 9999
