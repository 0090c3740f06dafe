"""Conditional compilation: branches, macro expressions and their precedence, skipped text."""
import pytest

import kolva_python as kp
from pp_helpers import errors, tokens

EXPR = "a preprocessor macro expression"


def taken(condition, defined):
    """Whether "`ifdef <condition>" takes its branch with the names in `defined` defined."""
    defines = [kp.define_empty(n) for n in defined]
    return tokens(f"`ifdef {condition}\nyes\n`else\nno\n`endif", defines) == "yes"


@pytest.mark.parametrize("condition, defined, expected", [
    ("A", "A", True),
    ("A", "", False),
    ("(A || B && Z)", "A", True),
    ("(A || B && Z)", "B", False),  # A || (B && Z)
    ("((A || B) && Z)", "A", False),
    ("(!A && B)", "B", True),  # (!A) && B
    ("(!(A && B))", "AB", False),
    ("(A -> B)", "", True),
    ("(A -> B)", "A", False),
    ("(A <-> B)", "", True),
    ("(A <-> B)", "AB", True),
    ("(A <-> B)", "A", False),
    ("(A -> B <-> Z)", "A", True),  # A -> (B <-> Z)
    ("(A -> B -> Z)", "AB", False),  # A -> (B -> Z)
    ("(A && B || Z)", "Z", True),  # (A && B) || Z
    ("(A || B -> Z)", "A", False),  # (A || B) -> Z
])
def test_expressions(condition, defined, expected):
    assert taken(condition, defined) == expected


def test_escaped_names_are_macro_names():
    assert taken("(\\esc )", []) is False
    assert tokens("`define \\esc 1\n`ifdef \\esc x `endif") == "x"


# The reserved names that are no keywords are macro names in conditions too.
@pytest.mark.parametrize("condition, defined, expected", [
    ("sample", ["sample"], True),
    ("option", [], False),
    ("(type_option || std)", ["std"], True),
    ("(!randomize && PATHPULSE$)", ["PATHPULSE$"], True),
])
def test_reserved_names_are_macro_names(condition, defined, expected):
    defines = "".join(f"`define {name}\n" for name in defined)
    src = f"{defines}`ifdef X\n`elsif {condition}\nyes\n`else\nno\n`endif"
    assert tokens(src) == ("yes" if expected else "no")


@pytest.mark.parametrize("src, expected", [
    pytest.param("`ifdef A a `elsif B b `else c `endif", "c", id="else"),
    pytest.param("`define B\n`ifdef A a `elsif B b `else c `endif", "b", id="elsif"),
    pytest.param("`define A\n`define B\n`ifdef A a `elsif B b `else c `endif", "a", id="first branch only"),
    pytest.param("`ifndef A a `else b `endif", "a", id="ifndef"),
    pytest.param("`ifdef A `ifdef B x `else y `endif `elsif C z `else w `endif", "w", id="nested in skipped"),
    pytest.param("`define A\n`ifdef A `ifndef B x `else y `endif `else w `endif", "x", id="nested in taken"),
    pytest.param("`ifdef A `U `define X `include \"none\" `endif ok", "ok", id="skipped text does nothing"),
    pytest.param("`define A\n`ifdef A\n`define X\n`endif\n`ifdef X yes `endif", "yes", id="define in taken branch"),
    pytest.param("`ifdef A\n`define X\n`endif\n`ifdef X yes `endif", "", id="define in skipped branch"),
])
def test_branches(src, expected):
    assert tokens(src) == expected


def test_caller_empty_define_counts_as_defined():
    assert tokens("`ifdef A a `endif `ifndef A b `endif", [kp.define_empty("A")]) == "a"


@pytest.mark.parametrize("src, expected", [
    pytest.param("`ifdef", [("IncompleteDirective", "`ifdef")], id="no condition"),
    pytest.param("`ifdef !A x\n`endif", [("VerboseError", ("!", [EXPR], "!")), ("Endif", "`endif")],
                 id="negation needs parentheses"),
    pytest.param("`ifdef (A\nx\n`endif", [("VerboseError", ("newline", [")"], "\n")), ("Endif", "`endif")],
                 id="unclosed at line end"),
    pytest.param("`ifdef (A B) x\n`endif", [("VerboseError", ("B", [")"], "B")), ("Endif", "`endif")],
                 id="two names"),
    pytest.param("`ifdef (A", [("VerboseError", (None, [")"], "("))], id="input ends after expression"),
    pytest.param("`ifdef (A &&\nB) x\n`endif", [("VerboseError", ("newline", [EXPR], "\n")), ("Endif", "`endif")],
                 id="line break where operand expected"),
    pytest.param("`ifdef ((A x", [("VerboseError", ("(", ["a closing parenthesis"], "("))],
                 id="inner parenthesis unclosed"),
    pytest.param("`ifdef (A &&", [("IncompleteDirective", "`ifdef")], id="input ends in expression"),
    pytest.param("`ifdef A x", [("NoEndif", "`ifdef", "`ifdef")], id="no endif"),
    pytest.param("`ifndef A x", [("NoEndif", "`ifndef", "`ifndef")], id="no endif after ifndef"),
    pytest.param("`ifdef A `elsif B x", [("NoEndif", "`elsif", "`elsif")], id="no endif after elsif"),
    pytest.param("`ifdef A `else x", [("NoEndif", "`else", "`else")], id="no endif after else"),
    pytest.param("`ifdef A `else `else `endif", [("Else", "`else"), ("Endif", "`endif")], id="second else"),
    pytest.param("`ifdef A `else `elsif B `endif", [("Elsif", "`elsif"), ("Endif", "`endif")],
                 id="elsif after else"),
    pytest.param("`define A\n`ifdef A `elsif !B\n`endif", [("VerboseError", ("!", [EXPR], "!")), ("Endif", "`endif")],
                 id="elsif condition read after a taken branch"),
])
def test_condition_errors(src, expected):
    assert errors(src) == expected


def test_error_in_taken_branch_abandons_the_conditional():
    assert errors("`define A\n`ifdef A `U `else `V `endif") == [
        ("UndefinedMacro", "U", "`U"),
        ("Else", "`else"),
        ("UndefinedMacro", "V", "`V"),
        ("Endif", "`endif"),
    ]


def test_deep_nesting_costs_no_stack():
    depth = 100_000
    assert tokens("`ifndef A " * depth + "x" + " `endif" * depth) == "x"
    assert tokens("`ifdef A " * depth + "x" + " `endif" * depth + " y") == "y"
    assert tokens("`ifdef " + "(" * 200 + "A" + ")" * 200 + " x `else y `endif") == "y"


def test_too_deep_expression_is_an_error():
    [error] = errors("`ifdef " + "(" * 300 + "A" + ")" * 300 + " x `endif")[:1]
    assert error[0] == "VerboseError"
    assert error[1][1] == [EXPR + " nested at most 256 deep"]
