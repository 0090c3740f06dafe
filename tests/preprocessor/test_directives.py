"""Net-type, drive and cell directives, "`resetall", "`undefineall" and "`pragma"."""
import pytest

import kolva_python as kp
from pp_helpers import errors, tokens

NETTYPES = ["wire", "tri", "tri0", "tri1", "wand", "triand", "wor", "trior", "trireg", "uwire", "'none'"]


@pytest.mark.parametrize("src", [
    "`default_nettype wire x",
    "`default_nettype uwire x",
    "`default_nettype none x",
    "`define W wire\n`default_nettype `W x",
    "`default_nettype /* c\n */ trireg x",
    "`begin_keywords \"1364-1995\" `default_nettype uwire `end_keywords x",
    "`unconnected_drive pull0 x",
    "`unconnected_drive pull1 `nounconnected_drive x",
    "`celldefine x `endcelldefine",
    "`resetall x",
])
def test_directives_accepted(src):
    assert tokens(src) == "x"


@pytest.mark.parametrize("src, expected", [
    pytest.param("`default_nettype supply0", [("VerboseError", ("supply0", NETTYPES, "supply0"))], id="supply0"),
    pytest.param("`default_nettype\nx\ny", [("VerboseError", ("newline", NETTYPES, "\n"))], id="line break"),
    pytest.param("`default_nettype", [("IncompleteDirective", "`default_nettype")], id="nothing"),
    pytest.param("`unconnected_drive /* c */ pull0", [("VerboseError", (" c ", ["a valid unconnected drive"],
                                                                         "/* c */"))], id="comment not skipped"),
    pytest.param("`define P pull0\n`unconnected_drive `P", [("VerboseError", ("`P", ["a valid unconnected drive"],
                                                                               "`P"))], id="macro not expanded"),
    pytest.param("`unconnected_drive\nx\ny", [("VerboseError", ("newline", ["a valid unconnected drive"], "\n"))],
                 id="line break"),
    pytest.param("`unconnected_drive", [("IncompleteDirective", "`unconnected_drive")], id="nothing"),
])
def test_directive_errors(src, expected):
    assert errors(src) == expected


def test_resetall_keeps_macros_and_keyword_standard():
    assert tokens('`define A a\n`begin_keywords "1364-1995" `resetall `A logic `end_keywords') == "a logic"


def test_undefineall_removes_every_macro():
    assert errors("`define A 1\n`undefineall\n`A `B", [kp.define_empty("B")]) == [
        ("UndefinedMacro", "A", "`A"), ("UndefinedMacro", "B", "`B"),
    ]


def test_pragma_passes_through_with_its_line():
    assert tokens("`define M m\n`pragma protect `M begin\nx") == "`pragma protect m begin x"


@pytest.mark.parametrize("src", [
    pytest.param("`pragma", id="at the end"),
    pytest.param("`pragma\nx", id="before a line break"),
    pytest.param("`pragma = 1\nx", id="before an operator"),
    pytest.param('`pragma "protect"\nx', id="before a string"),
])
def test_a_pragma_needs_its_name(src):
    assert errors(src) == [("IncompleteDirective", "`pragma")]


@pytest.mark.parametrize("src, expected", [
    pytest.param("`pragma translate_off\nx", "`pragma translate_off x", id="name alone"),
    pytest.param("`define N protect\n`pragma `N\nx", "`pragma protect x", id="name from a macro"),
    pytest.param('`begin_keywords "1364-1995"\n`pragma logic\n`end_keywords', "`pragma logic",
                 id="keyword the standard does not reserve"),
])
def test_a_pragma_with_its_name_passes(src, expected):
    assert tokens(src) == expected
