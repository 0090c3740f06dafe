"""Cover points with their labels, guards and bins blocks, and the seven forms of a bins item."""
import pytest

from covergroup_trees import (bins_item, bins_source, body_item, covergroup_source, error, expectation_names, expects,
                              fails_at, found, shape, text)
from trees import contains_run

GUARD = "Expression"  # the guard's expression stands after the covered one
RANGES_1 = "CovergroupRangeList(CovergroupValueRange(CovergroupExpression(Expression)))"


@pytest.mark.parametrize(("body", "expected"), [
    ("coverpoint a;", "CoverPoint(Expression BinsOrEmpty)"),
    ("coverpoint a {}", "CoverPoint(Expression BinsOrEmpty)"),
    ("cp : coverpoint x iff (en) { bins lo = {[0:3]}; }",
     "CoverPoint(DataTypeOrImplicit(ImplicitDataType) CoverPointIdentifier(Identifier) Expression " + GUARD + " "
     "BinsOrEmpty(BinsOrOptions(BinsKeyword BinIdentifier(Identifier) CovergroupRangeList(CovergroupValueRange("
     "CovergroupExpression(Expression) CovergroupExpression(Expression))))))"),
    ("int cp : coverpoint x;", "CoverPoint(DataTypeOrImplicit(DataType) CoverPointIdentifier(Identifier) Expression "
                               "BinsOrEmpty)"),
    ("bit [3:0] cp : coverpoint x;",
     "CoverPoint(DataTypeOrImplicit(DataType) CoverPointIdentifier(Identifier) Expression BinsOrEmpty)"),
    ("signed [7:0] cp : coverpoint x;",
     "CoverPoint(DataTypeOrImplicit(ImplicitDataType) CoverPointIdentifier(Identifier) Expression BinsOrEmpty)"),
    ("my_t cp : coverpoint x;",
     "CoverPoint(DataTypeOrImplicit(DataType) CoverPointIdentifier(Identifier) Expression BinsOrEmpty)"),
    ("coverpoint x { (* full *) bins a = {1}; bins b = {2}; }",
     "CoverPoint(Expression BinsOrEmpty(AttributeInstance BinsOrOptions(BinsKeyword BinIdentifier(Identifier) "
     + RANGES_1 + ") BinsOrOptions(BinsKeyword BinIdentifier(Identifier) " + RANGES_1 + ")))"),
    ("coverpoint x { option.weight = 2; bins a = {1}; }",
     "CoverPoint(Expression BinsOrEmpty(BinsOrOptions(CoverageOption(MemberIdentifier(Identifier) Expression)) "
     "BinsOrOptions(BinsKeyword BinIdentifier(Identifier) " + RANGES_1 + ")))"),
    ("c1 : cross a, b;", None),
], ids=["no_bins", "empty_block", "label_guard_bins", "int_label", "vector_label", "implicit_signed_label",
        "type_name_label", "attributes_then_items", "option_then_bins", "labelled_cross"])
def test_cover_points(body, expected):
    src, node = body_item(body)
    item = node.children[0]
    if expected is None:
        assert item.name == "CoverCross"
    else:
        assert shape(item) == expected


@pytest.mark.parametrize(("label", "type_text"), [
    ("cp : ", ""), ("int cp : ", "int"), ("bit [3:0] cp : ", "bit [3:0]"), ("signed [7:0] cp : ", "signed [7:0]"),
    ("my_t cp : ", "my_t"),
], ids=["name_alone", "int", "vector", "implicit", "type_name"])
def test_a_label_keeps_its_type_only_in_front_of_the_name(label, type_text):
    src, node = body_item(label + "coverpoint x;")
    point = node.children[0]
    assert text(src, point.children[0]) == type_text
    assert text(src, point.children[1]) == "cp"


def test_an_empty_bins_block_spans_its_braces():
    src, node = body_item("coverpoint a { }")
    bins = node.children[0].children[-1]
    assert text(src, bins) == "{ }"


@pytest.mark.parametrize(("body", "where", "kind", "wanted"), [
    # The guard without parentheses is given up at en; the bins block then fails at iff.
    ("coverpoint x iff en;", "en;", "SimpleIdentifier", ["Paren"]),
    # An attribute instance between two items stops them: } was expected at its (.
    ("coverpoint x { bins a = {1}; (* k *) bins b = {2}; }", "(* k", "Paren", ["EBrace"]),
    # The item without its ; is given back; the ; it wanted at } lies furthest.
    ("coverpoint x { bins a = {1} }", "}\nendgroup", "EBrace", ["SColon"]),
    ("coverpoint x", "endgroup", "Endgroup", ["Brace", "SColon"]),
    ("coverpoint ;", ";", "SColon", []),
    ("cp coverpoint x;", "coverpoint", "Coverpoint", ["Colon"]),
], ids=["guard_without_parentheses", "attribute_between_items", "item_without_semicolon", "no_bins",
        "no_expression", "label_without_colon"])
def test_cover_point_errors(body, where, kind, wanted):
    got = fails_at(covergroup_source(body), where, kind, len("package p;\ncovergroup cg;\n"))
    assert all(w in got for w in wanted), got


def test_a_missing_bins_block_expects_braces_or_semicolon_in_that_order():
    err = error(covergroup_source("coverpoint x iff (en) endgroup"))
    assert contains_run(expectation_names(err), ["Brace", "SColon"])


# ---- bins items

def spell_bins(src, node):
    """A bins item's children by name, an identifier or keyword as its text."""
    out = []
    for child in node.children:
        if child.name in ("BinsKeyword", "BinIdentifier", "CoverPointIdentifier"):
            out.append(text(src, child))
        else:
            out.append(child.name)
    return out


@pytest.mark.parametrize(("bins", "expected", "starts"), [
    ("bins a = {1, [2:3]}", ["bins", "a", "CovergroupRangeList"], "bins a = {"),
    ("bins a[] = {1, 2, 3}", ["bins", "a", "CovergroupRangeList"], "bins a[] = {"),
    ("bins a[4] = {[0:15]}", ["bins", "a", "CovergroupExpression", "CovergroupRangeList"], "bins a[4]"),
    ("wildcard bins w = {4'b1??0}", ["bins", "w", "CovergroupRangeList"], "wildcard bins"),
    ("bins a = {[0:7]} with (item % 2 == 0) iff (en)",
     ["bins", "a", "CovergroupRangeList", "WithCovergroupExpression", "Expression"], "bins a"),
    ("bins a = cp with (item > 3)", ["bins", "a", "cp", "WithCovergroupExpression"], "bins a"),
    ("bins a[2] = cp with (item > 3) iff (en)",
     ["bins", "a", "CovergroupExpression", "cp", "WithCovergroupExpression", "Expression"], "bins a[2]"),
    ("bins a = vals", ["bins", "a", "SetCovergroupExpression"], "bins a"),
    ("bins a = vals iff (en)", ["bins", "a", "SetCovergroupExpression", "Expression"], "bins a"),
    ("bins a = 5", ["bins", "a", "SetCovergroupExpression"], "bins a"),
    ("bins t = (1 => 2), (3 => 4)", ["bins", "t", "TransList"], "bins t"),
    ("bins t = (1)", ["bins", "t", "SetCovergroupExpression"], "bins t"),
    ("bins t[] = (1 => 2)", ["bins", "t", "TransList"], "bins t[]"),
    ("wildcard bins t = (1 => 2) iff (en)", ["bins", "t", "TransList", "Expression"], "wildcard"),
    ("bins d = default", ["bins", "d"], "bins d = default"),
    ("bins d[] = default iff (en)", ["bins", "d", "Expression"], "bins d[]"),
    ("ignore_bins d[4] = default", ["ignore_bins", "d", "CovergroupExpression"], "ignore_bins"),
    ("bins s = default sequence", ["bins", "s"], "bins s = default sequence"),
    ("illegal_bins bad = {7}", ["illegal_bins", "bad", "CovergroupRangeList"], "illegal_bins"),
    ("ignore_bins ig = {0}", ["ignore_bins", "ig", "CovergroupRangeList"], "ignore_bins"),
], ids=["values", "values_array", "values_sized", "wildcard_values", "values_with_and_iff", "cover_point_with",
        "cover_point_with_size_and_iff", "set_expression", "set_expression_with_iff", "set_expression_number",
        "transitions", "parenthesised_set_expression", "transitions_array", "wildcard_transitions", "default",
        "default_array_with_iff", "default_sized", "default_sequence", "illegal_bins", "ignore_bins"])
def test_bins_forms(bins, expected, starts):
    src, node = bins_item(bins)
    assert spell_bins(src, node) == expected
    assert text(src, node).startswith(starts)
    assert text(src, node) == bins


def test_a_coverage_option_among_the_bins():
    src, node = bins_item("option.auto_bin_max = 4")
    assert shape(node) == "BinsOrOptions(CoverageOption(MemberIdentifier(Identifier) Expression))"


@pytest.mark.parametrize("bins", [
    "bins a = cp with item",
    "bins t[2] = (1 => 2)",
    "bins t = (1 => 2) with (x)",
    "wildcard bins d = default",
    "bins d = default with (x)",
    "bins s[] = default sequence",
    "wildcard bins s = default sequence",
    "bins a = 5 with (x)",
], ids=["cover_point_without_filter", "sized_transitions", "filtered_transitions", "wildcard_default",
        "filtered_default", "default_sequence_array", "wildcard_default_sequence", "filtered_set_expression"])
def test_combinations_no_bins_form_allows(bins):
    # The bins form fails at the item's first token with nothing expected, and the coverage
    # option there; the final error is one the optional parts after the item noted.
    src = bins_source(bins)
    err = error(src)
    start = src.index(bins)
    assert err.span.bytes.start > start
    got = expectation_names(err)
    assert "Iff" in got or "Paren" in got, got


@pytest.mark.parametrize(("bins", "where", "kind", "wanted"), [
    # All six tails fail at ; and the item with their failures merged, default twice last.
    ("bins a = ", ";", "SColon", ["Brace", "Default", "Default"]),
    ("bins = {1}", "= {1}", "Eq", ["an identifier"]),
    ("bins a {1}", "{1}", "Brace", ["Bracket", "Eq"]),
    ("bins a = {1 2}", "2}", "UnsignedNumber", ["Comma", "EBrace"]),
    ("bins a = cp with", ";", "SColon", ["Paren"]),
    ("foo a = 1", "foo", "SimpleIdentifier",
     ["Wildcard", "Bins", "IllegalBins", "IgnoreBins", "Option", "TypeOption"]),
], ids=["no_tail", "no_name", "no_eq", "unclosed_values", "with_without_filter", "no_bins_keyword"])
def test_bins_errors(bins, where, kind, wanted):
    src = bins_source(bins)
    got = fails_at(src, where, kind, src.index("{ ") + 2)
    if kind == "SColon" and wanted[-1] == "Default":
        assert got[-2:] == ["Default", "Default"], got
    else:
        assert contains_run(got, wanted), got


def test_a_parenthesised_set_then_a_comma_ends_the_item():
    # (1) is a set expression, not a transition list: the item ends before the comma.
    src = bins_source("bins t = (1), (2)")
    err = error(src)
    assert found(err) == "Comma"
    expects(err, "SColon")
