"""Case statements with plain, pattern and inside items, randcase, and the value ranges and range
lists that inside reads."""
import pytest

import trees

from kolva_python import Expectation, Token
from test_patterns import expression, failure
from statement_trees import (ASSIGN, CALL, find, parses_on_a_small_stack, root, shape, statement, statement_error,
                             statement_source, text)

HEAD = "CaseKeyword CaseExpression(Expression)"
ITEM = "CaseItemExpression(Expression)"


@pytest.mark.parametrize(
    ("src", "expected"),
    [
        ("case (sel) 2'b00: y = a; 2'b01, 2'b10: y = b; default y = z; endcase",
         "CaseStatement(" + HEAD + " CaseItem(" + ITEM + " " + ASSIGN + ") CaseItem(" + ITEM + " " + ITEM + " "
         + ASSIGN + ") CaseItem(" + ASSIGN + "))"),
        ("unique casez (op) 4'b1000: f(); endcase",
         "CaseStatement(UniquePriority " + HEAD + " CaseItem(" + ITEM + " " + CALL + "))"),
        ("case (v) matches .n &&& (n > 0): x = n; default: x = 0; endcase",
         "CaseStatement(" + HEAD + " CasePatternItem(Pattern Expression " + ASSIGN + ") CasePatternItem("
         + ASSIGN + "))"),
        ("case (v) matches 5: a = 1; endcase", "CaseStatement(" + HEAD + " CasePatternItem(Pattern " + ASSIGN + "))"),
        ("case (v) inside [0:3], 7: a = 1; default: a = 0; endcase",
         "CaseStatement(" + HEAD + " CaseInsideItem(RangeList(ValueRange(Expression Expression) ValueRange("
         "Expression)) " + ASSIGN + ") CaseInsideItem(" + ASSIGN + "))"),
        ("casez (v) inside 1: a = 1; endcase",
         "CaseStatement(" + HEAD + " CaseInsideItem(RangeList(ValueRange(Expression)) " + ASSIGN + "))"),
        ("case (x) default: ; endcase", "CaseStatement(" + HEAD + " CaseItem(StatementOrNull))"),
        ("case (s) 3'b000://round\n y = a; endcase", "CaseStatement(" + HEAD + " CaseItem(" + ITEM + " " + ASSIGN + "))"),
        ("randcase 3: x = 1; 1: x = 2; endcase",
         "RandcaseStatement(RandcaseItem(Expression " + ASSIGN + ") RandcaseItem(Expression " + ASSIGN + "))"),
    ],
    ids=["plain_items", "unique_casez", "pattern_items_with_guard", "pattern_item", "inside_items",
         "casez_inside", "default_null", "label_before_a_comment", "randcase"],
)
def test_case_statements(src, expected):
    assert shape(statement(src).children[-1].children[0]) == expected


@pytest.mark.parametrize(
    ("src", "priority", "keyword"),
    [
        ("unique casez (op) 1: f(); endcase", "unique", "casez"),
        ("priority casex (op) 1: f(); endcase", "priority", "casex"),
        ("unique0 case (op) 1: f(); endcase", "unique0", "case"),
        ("casex (v) inside 1: a = 1; endcase", None, "casex"),
    ],
    ids=["unique_casez", "priority_casex", "unique0_case", "casex_inside"],
)
def test_keywords(src, priority, keyword):
    source = statement_source(src)
    case = find(statement(src), "CaseStatement")
    assert text(source, find(case, "CaseKeyword")) == keyword
    if priority is None:
        assert case.children[0].name == "CaseKeyword"
    else:
        assert text(source, find(case, "UniquePriority")) == priority


# A case compares types as a generate case does: its expression and its items type references.
@pytest.mark.parametrize(("src", "expected"), [
    ("case (type(T)) type(int): x = 1; type(real), type(bit): x = 2; default: x = 3; endcase",
     "CaseStatement(case T CaseItem(int OperatorAssignment(x = 1)) CaseItem(real bit OperatorAssignment(x = 2)) "
     "OperatorAssignment(x = 3))"),
    ("case (type(a)) type(b): ; endcase", "CaseStatement(case a CaseItem(b ;))"),
], ids=["items_and_default", "expression_forms"])
def test_a_case_of_types(src, expected):
    source = statement_source(src)
    assert trees.brief(source, find(root(source), "CaseStatement")) == expected


def test_the_expression_and_items_of_a_case_of_types_are_type_references():
    case = statement("case (type(T)) type(int): ; endcase")
    for name in ("CaseExpression", "CaseItemExpression"):
        assert trees.shape(find(case, name), {"TypeReference"}) == name + "(Expression(Primary(TypeReference)))"


@pytest.mark.parametrize(("src", "found", "where"), [
    ("case (type(T)) int: x = 1; endcase", Token.Colon(), ": x"),
    ("case (type(T) x) endcase", Token.SimpleIdentifier("x"), "x)"),
], ids=["item_without_type", "expression_followed_by_a_name"])
def test_case_of_types_errors(src, found, where):
    err = statement_error(src)
    assert (err.found, err.span.bytes.start) == (found, statement_source(src).index(where))


def test_a_default_item_without_colon():
    src = "case (x) default y = z; endcase"
    item = find(statement(src), "CaseItem")
    assert text(statement_source(src), item) == "default y = z;"


def test_a_pattern_item_takes_a_whole_conditional():
    # Unlike the pattern after `matches` in an expression, which leaves `?` to the expression.
    src = "case (v) matches 1 ? 2 : 3: a = 1; endcase"
    pattern = find(statement(src), "CasePatternItem").children[0]
    assert text(statement_source(src), pattern) == "1 ? 2 : 3"


@pytest.mark.parametrize(
    ("src", "found", "where", "expected"),
    [
        ("case (x) endcase", Token.Endcase(), "endcase", [Token.Default(), Token.Matches(), Token.Inside()]),
        ("case x 1: a = 1; endcase", None, "x 1", [Token.Paren()]),
        ("case (x 1: a = 1; endcase", None, "1:", [Token.EParen()]),
        ("case (x) default endcase", Token.Endcase(), "endcase", [Token.SColon()]),
        ("case (x) 1: a = 1; matches 2: b = 1; endcase", Token.Matches(), "matches", [Token.Endcase()]),
        # The second item stops at the final endcase, further than the missing endcase at `2`.
        ("case (x) 1: a = 1; 2: endcase", Token.Endcase(), "endcase", [Token.SColon()]),
        ("randcase endcase", Token.Endcase(), "endcase", []),
        ("randcase 1 x = 1; endcase", None, "x =", [Token.Colon()]),
    ],
    ids=["no_items", "expression_without_parentheses", "unclosed_expression", "default_without_statement",
         "items_of_two_kinds", "unfinished_second_item", "randcase_without_items", "weight_without_colon"],
)
def test_errors(src, found, where, expected):
    err = statement_error(src)
    source = statement_source(src)
    if found is not None:
        assert err.found == found
    assert err.span.bytes.start == source.index(where, len("module m;\ninitial "))
    for t in expected:
        assert Expectation.Token(t) in err.expected
    if src == "case (x) endcase":
        found_order = [e for e in err.expected if e in [Expectation.Token(t) for t in expected]]
        assert found_order[0] == Expectation.Token(Token.Default())
        assert found_order.index(Expectation.Token(Token.Matches())) < found_order.index(
            Expectation.Token(Token.Inside()))


def test_unique_if_is_a_conditional_statement():
    assert shape(statement("unique if (a) b = 1;").children[-1]) == (
        "StatementItem(ConditionalStatement(UniquePriority CondPredicate(ExpressionOrCondPattern(Expression)) "
        "StatementOrNull(Statement(StatementItem(BlockingAssignment(OperatorAssignment(VariableLvalue "
        "AssignmentOperator Expression)))))))")


def test_a_case_of_10000_items():
    src = statement_source("case (x)\n" + "".join("%d: y = %d;\n" % (i, i) for i in range(10000)) + "endcase")
    assert len(find(root(src), "CaseStatement").children) == 2 + 10000


def test_case_statements_nested_200_deep():
    src = statement_source("case (x) 1: " * 200 + "y = 1;" + " endcase" * 200)
    assert parses_on_a_small_stack(src) == "Ok"


@pytest.mark.parametrize(("ranges", "expected"), [
    ("1, [2:5], [7:$]", "RangeList(1 ValueRange(2 5) 7)"),
    ("$", "$"),
    ("[x +/- 2]", "ValueRange(x 2)"),
    ("[x +%- 10]", "ValueRange(x 10)"),
    ("[a ? b : c : d]", "ValueRange(ConditionalExpression(a b c) d)"),
], ids=["three_forms", "dollar", "absolute_tolerance", "relative_tolerance",
        "conditional_bound"])
def test_range_lists(ranges, expected):
    src, node = expression(f"v inside {{{ranges}}}")
    assert trees.brief(src, trees.at(node, "InsideExpression", "RangeList")) == expected


@pytest.mark.parametrize(("ranges", "expected"), [
    ("[$:5]", "ValueRange(Expression(Primary(PrimaryLiteral(Number(IntegralNumber(DecimalNumber(UnsignedNumber)))))))"),
    ("[$:$]", "ValueRange(Expression(Primary))"),
    ("[4:$]", "ValueRange(Expression(Primary(PrimaryLiteral(Number(IntegralNumber(DecimalNumber(UnsignedNumber)))))))"),
], ids=["from_dollar", "both_dollars", "to_dollar"])
def test_value_ranges_with_dollars_keep_the_token(ranges, expected):
    _, node = expression(f"v inside {{{ranges}}}")
    assert trees.shape(trees.at(node, "InsideExpression", "RangeList", "ValueRange")) == expected


@pytest.mark.parametrize(("ranges", "found", "expected"), [
    ("[a:b:c]", Token.Colon(), [Expectation.Token(Token.EBracket())]),
    ("a, ", Token.EBrace(), [Expectation.Label("an identifier")]),
    ("[a ; b]", Token.SColon(), [Expectation.Token(Token.Colon()), Expectation.Token(Token.Colon()),
                                 Expectation.Token(Token.PlusSlashMinus()), Expectation.Token(Token.PlusPercentMinus())]),
], ids=["two_colons", "trailing_comma", "no_separator"])
def test_value_range_failures(ranges, found, expected):
    error = failure(f"v inside {{{ranges}}}")
    assert error.found == found
    remaining = iter(error.expected)
    assert all(e in remaining for e in expected)
