"""Keyword standards: "`begin_keywords" regions and the words each version reserves."""
import pytest

from pp_helpers import errors, kinds, spanned, tokens


def kind_in(version, word):
    return kinds(f'`begin_keywords "{version}" {word} `end_keywords')[0]


@pytest.mark.parametrize("version, word, kind", [
    ("1364-1995", "logic", "SimpleIdentifier"),
    ("1364-1995", "always", "Always"),
    ("1364-1995", "generate", "SimpleIdentifier"),
    ("1364-2001", "generate", "Generate"),
    ("1364-2001", "config", "Config"),
    ("1364-2001-noconfig", "config", "SimpleIdentifier"),
    ("1364-2001-noconfig", "generate", "Generate"),
    ("1364-2001", "uwire", "SimpleIdentifier"),
    ("1364-2005", "uwire", "Uwire"),
    ("1364-2005", "logic", "SimpleIdentifier"),
    ("1800-2005", "logic", "Logic"),
    ("1800-2005", "checker", "SimpleIdentifier"),
    ("1800-2009", "checker", "Checker"),
    ("1800-2009", "soft", "SimpleIdentifier"),
    ("1800-2012", "soft", "Soft"),
    ("1800-2017", "interconnect", "Interconnect"),
    ("1800-2023", "nettype", "Nettype"),
])
def test_reserved_words(version, word, kind):
    assert kind_in(version, word) == kind


def test_replaced_keyword_keeps_its_text_and_span():
    assert spanned('`begin_keywords "1364-1995" logic `end_keywords logic') == [("logic", "logic"), ("logic", "logic")]
    assert kinds('`begin_keywords "1364-1995" logic `end_keywords logic') == ["SimpleIdentifier", "Logic"]


def test_regions_nest_and_restore():
    src = ('`begin_keywords "1800-2005" always_ff `begin_keywords "1364-1995" always_ff `end_keywords always_ff '
           "`end_keywords soft")
    assert kinds(src) == ["AlwaysFf", "SimpleIdentifier", "AlwaysFf", "Soft"]


def test_macro_bodies_are_replaced_when_expanded():
    assert kinds('`define L logic\n`begin_keywords "1364-1995" `L `end_keywords `L') == ["SimpleIdentifier", "Logic"]


@pytest.mark.parametrize("src", [
    '`define V "1364-1995"\n`begin_keywords `V logic `end_keywords',
    '`begin_keywords /* c */ "1364-1995" logic `end_keywords',
])
def test_version_through_macro_or_comment(src):
    assert kinds(src) == ["SimpleIdentifier"]


@pytest.mark.parametrize("src, expected", [
    pytest.param("`begin_keywords", [("IncompleteDirective", "`begin_keywords")], id="nothing"),
    pytest.param('`begin_keywords\n"1364-1995"', [("InvalidVersionSpecifier", "newline", "\n")], id="next line"),
    pytest.param('`begin_keywords "1364-1995 "', [("InvalidVersionSpecifier", '"1364-1995 "', '"1364-1995 "')],
                 id="trailing blank"),
    pytest.param("`begin_keywords foo", [("InvalidVersionSpecifier", "foo", "foo")], id="identifier"),
    pytest.param('`begin_keywords "1364-1995" x', [("NoEndKeywords", "`begin_keywords")], id="no end"),
    pytest.param("x `end_keywords y", [("EndKeywords", "`end_keywords")], id="unmatched end"),
])
def test_keyword_errors(src, expected):
    assert errors(src) == expected


def test_error_in_region_restores_the_standard():
    src = '`begin_keywords "1364-1995" `U logic `end_keywords'
    assert errors(src) == [("UndefinedMacro", "U", "`U"), ("EndKeywords", "`end_keywords")]


def test_endif_closes_the_conditional_around_an_open_region():
    assert tokens('`ifndef A `begin_keywords "1364-1995" `endif logic') == "logic"
    assert kinds('`ifndef A `begin_keywords "1364-1995" `endif logic') == ["Logic"]


def test_deeply_nested_regions_cost_no_stack():
    depth = 50_000
    assert tokens('`begin_keywords "1800-2023" ' * depth + "x" + " `end_keywords" * depth) == "x"
