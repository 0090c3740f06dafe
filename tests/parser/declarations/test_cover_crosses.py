"""Cover crosses with their items, guards and bodies, bins selections, and the select expressions
they select with."""
import pytest

from covergroup_trees import (body_item, covergroup_source, error, expectation_names, fails_at, find, root,
                              select_expression, select_source, shape, spell_select, text)
from trees import parses_on_a_small_stack

CROSS_ITEM = "CrossItem(CoverPointIdentifier(Identifier))"
SELECTION = ("CrossBodyItem(BinsSelectionOrOption(BinsSelection(BinsKeyword BinIdentifier(Identifier) "
             "SelectExpression(SelectCondition(BinsExpression(CoverPointIdentifier(Identifier)))))))")


@pytest.mark.parametrize(("body", "expected"), [
    ("cross a, b;", "CoverCross(ListOfCrossItems(" + CROSS_ITEM + " " + CROSS_ITEM + ") CrossBody)"),
    ("lbl : cross a, b, d iff (en) { bins x = binsof(a); }",
     "CoverCross(CrossIdentifier(Identifier) ListOfCrossItems(" + CROSS_ITEM + " " + CROSS_ITEM + " " + CROSS_ITEM
     + ") Expression CrossBody(" + SELECTION + "))"),
    ("cross a, b { option.weight = 2; }",
     "CoverCross(ListOfCrossItems(" + CROSS_ITEM + " " + CROSS_ITEM + ") CrossBody(CrossBodyItem("
     "BinsSelectionOrOption(CoverageOption(MemberIdentifier(Identifier) Expression)))))"),
    ("cross a, b { (* k *) ignore_bins x = binsof(a); }",
     "CoverCross(ListOfCrossItems(" + CROSS_ITEM + " " + CROSS_ITEM + ") CrossBody(CrossBodyItem("
     "BinsSelectionOrOption(AttributeInstance BinsSelection(BinsKeyword BinIdentifier(Identifier) "
     "SelectExpression(SelectCondition(BinsExpression(CoverPointIdentifier(Identifier)))))))))"),
    ("cross a, b { function int f(int x); return x; endfunction bins x = binsof(a); }",
     "CoverCross(ListOfCrossItems(" + CROSS_ITEM + " " + CROSS_ITEM + ") CrossBody(CrossBodyItem(FunctionDeclaration) "
     + SELECTION + "))"),
    ("cross a, b { }", "CoverCross(ListOfCrossItems(" + CROSS_ITEM + " " + CROSS_ITEM + ") CrossBody)"),
    ("cross a, b { bins x = binsof(a) iff (en); }",
     "CoverCross(ListOfCrossItems(" + CROSS_ITEM + " " + CROSS_ITEM + ") CrossBody(CrossBodyItem("
     "BinsSelectionOrOption(BinsSelection(BinsKeyword BinIdentifier(Identifier) SelectExpression(SelectCondition("
     "BinsExpression(CoverPointIdentifier(Identifier)))) Expression)))))"),
], ids=["two_items", "label_three_items_guard_body", "option", "attributed_selection", "function_then_selection",
        "empty_body", "guard_of_the_selection"])
def test_crosses(body, expected):
    src, node = body_item(body)
    assert shape(node.children[0]) == expected


def test_a_cross_of_a_variable_holds_a_cover_point_name():
    src, node = body_item("cross a, addr_q;")
    items = find(node, "ListOfCrossItems").children
    assert [c.children[0].name for c in items] == ["CoverPointIdentifier", "CoverPointIdentifier"]


@pytest.mark.parametrize(("keyword", "expected"), [
    ("bins", "bins"), ("illegal_bins", "illegal_bins"), ("ignore_bins", "ignore_bins"),
], ids=["bins", "illegal_bins", "ignore_bins"])
def test_bins_selection_keywords(keyword, expected):
    src, node = body_item("cross a, b { " + keyword + " x = binsof(a); }")
    assert text(src, find(node, "BinsKeyword")) == expected


@pytest.mark.parametrize(("body", "where", "kind", "wanted"), [
    ("cross a;", ";", "SColon", ["Comma"]),
    # The tail gives up its last comma, where no body begins; the item it wanted after the
    # comma lies further.
    ("cross a, b, ;", ";", "SColon", ["an identifier", "an identifier"]),
    ("cross a, b { bins x = binsof(a) }", "}", "EBrace", ["SColon"]),
    ("cross a, b", "endgroup", "Endgroup", ["Brace", "SColon"]),
    ("cross , b;", ", b", "Comma", ["an identifier", "an identifier"]),
    ("cross a, b { bins = binsof(a); }", "= binsof", "Eq", ["an identifier"]),
    ("cross a, b { bins x binsof(a); }", "binsof", "Binsof", ["Eq"]),
    ("cross a, b { x = binsof(a); }", "x =", "SimpleIdentifier",
     ["Function", "Option", "TypeOption", "Bins", "IllegalBins", "IgnoreBins"]),
], ids=["one_item", "trailing_comma", "selection_without_semicolon", "no_body", "no_first_item", "no_bin_name",
        "no_eq", "no_bins_keyword"])
def test_cross_errors(body, where, kind, wanted):
    src = covergroup_source(body)
    got = fails_at(src, where, kind, src.index("cross") + 5)
    assert all(w in got for w in wanted), got


# ---- select expressions

@pytest.mark.parametrize(("select", "expected"), [
    ("binsof(a)", "a"),
    ("binsof(a.b1) intersect {[0:3], 5}", "a.b1 intersect [0:3], 5"),
    ("!binsof(a)", "not(a)"),
    ("binsof(a) && binsof(b) || binsof(d)", "or(and(a, b), d)"),
    ("binsof(a) || binsof(b) && binsof(d)", "or(a, and(b, d))"),
    ("binsof(a) && binsof(b) && binsof(d)", "and(and(a, b), d)"),
    ("binsof(a) || binsof(b) || binsof(d)", "or(or(a, b), d)"),
    ("binsof(a) && binsof(b) with (e > 1)", "and(a, with(b, e > 1))"),
    ("(binsof(a) || binsof(b)) with (e) matches 2", "with(paren(or(a, b)), e, matches 2)"),
    ("binsof(a) with (e) && binsof(b)", "and(with(a, e), b)"),
    ("binsof(a) with (e) with (f)", "with(with(a, e), f)"),
    ("x", "set(x)"),
    ("x && y", "set(x && y)"),
    ("x && binsof(b)", "and(name(x), b)"),
    ("binsof(a) && x || y", "and(a, set(x || y))"),
    ("(x)", "paren(set(x))"),
    ("x with (x > 2) matches 2", "with(set(x), x > 2, matches 2)"),
    ("x ? y : z", "set(x ? y : z)"),
    ("!binsof(a) || (binsof(b) && !binsof(d))", "or(not(a), paren(and(b, not(d))))"),
], ids=["condition", "condition_with_bin_and_intersect", "negated", "and_binds_tighter", "or_then_and",
        "and_groups_left", "or_groups_left", "with_takes_the_operand_before_it", "parenthesised_with_matches",
        "with_then_and", "two_withs", "cross_set", "cross_set_of_a_whole_expression", "name_before_a_condition",
        "cross_set_after_and", "parenthesised_cross_set", "cross_set_with_filter", "conditional_cross_set",
        "nested"])
def test_select_expressions(select, expected):
    src, node = select_expression(select)
    assert spell_select(src, node) == expected


def test_a_bins_expression_names_its_cover_point_and_bin():
    src, node = select_expression("binsof(a.b1)")
    bins = find(node, "BinsExpression")
    assert [c.name for c in bins.children] == ["CoverPointIdentifier", "BinIdentifier"]
    assert [text(src, c) for c in bins.children] == ["a", "b1"]


# Mend: a cross set with a count. The expression parser takes matches as a pattern that ? must
# follow, so the expression is read short of matches where the whole one fails.
@pytest.mark.parametrize(("select", "expected"), [
    ("x matches 2", "set(x, matches 2)"),
    ("x + 1 matches $", "set(x + 1, matches $)"),
    ("x || y matches 2", "set(x || y, matches 2)"),
    ("(x matches 2) && binsof(a)", "and(paren(set(x, matches 2)), a)"),
    ("x matches 2 with (y)", "with(set(x, matches 2), y)"),
    ("x matches 2 ? a : b", "set(x matches 2 ? a : b)"),
], ids=["count", "dollar_count", "or_expression", "parenthesised_then_and", "then_with", "pattern_of_a_conditional"])
def test_cross_sets_with_counts(select, expected):
    src, node = select_expression(select)
    assert spell_select(src, node) == expected


@pytest.mark.parametrize(("select", "where", "kind", "wanted"), [
    # The . group is given up at ), where its bin name was expected.
    ("binsof(a.)", ")", "EParen", ["an identifier"]),
    ("!(binsof(a))", "binsof(a))", "Binsof", []),
    ("binsof(a) with e", "e;", "SimpleIdentifier", ["Paren"]),
    ("binsof(a) &&", ";", "SColon", ["Binsof", "Exclamation", "Paren"]),
    ("binsof(a) with (e", ";", "SColon", ["EParen"]),
    ("(x) + 1", "+ 1", "Plus", ["SColon"]),
    # Neither reading has a count: the failure is the whole expression's, which wanted a pattern.
    ("x matches", ";", "SColon", ["an identifier"]),
    ("binsof a", "a;", "SimpleIdentifier", ["Paren"]),
    ("binsof(a) intersect 1", "1;", "UnsignedNumber", ["Brace"]),
], ids=["bin_name_missing", "negated_parentheses", "with_without_parenthesis", "and_without_operand",
        "unclosed_with", "parenthesised_then_operator", "matches_without_count", "binsof_without_parenthesis",
        "intersect_without_braces"])
def test_select_expression_errors(select, where, kind, wanted):
    src = select_source(select)
    got = fails_at(src, where, kind, src.index("= ") + 2)
    assert all(w in got for w in wanted), got


def test_an_operand_that_cannot_begin_lists_the_prefix_forms_in_order():
    err = error(select_source(")"))
    got = expectation_names(err)
    assert got.index("Binsof") < got.index("Exclamation") < got.index("Paren")
    assert got[-1] == "an identifier"


@pytest.mark.parametrize("op", ["&&", "||"], ids=["and", "or"])
def test_a_chain_of_100000_conditions(op):
    select = (" %s " % op).join("binsof(c%d)" % i for i in range(100000))
    src, node = select_expression(select)
    last = node.children[-1]
    assert text(src, last) == "binsof(c99999)"


def test_a_mixed_chain_of_100000_conditions():
    select = " || ".join("binsof(a%d) && binsof(b%d)" % (i, i) for i in range(50000))
    src, node = select_expression(select)
    assert text(src, node.children[-1]) == "binsof(a49999) && binsof(b49999)"


def test_a_cross_body_of_100000_selections():
    items = "".join("bins s%d = binsof(a) intersect {%d};\n" % (i, i) for i in range(100000))
    src = covergroup_source("cross a, b {\n" + items + "}")
    assert len(find(root(src), "CrossBody").children) == 100000


def test_select_expressions_nested_200_deep_on_a_small_stack():
    select = "(" * 200 + "binsof(a) && !binsof(b)" + ")" * 200
    assert parses_on_a_small_stack(select_source(select)) == "Ok"


def test_select_expressions_nested_past_the_limit_end_cleanly():
    select = "(" * 5000 + "binsof(a)" + ")" * 5000
    err = error(select_source(select))
    assert "less deeply nested code" in expectation_names(err)
