"""The main loop: what passes through, what is dropped, and recovery after each kind of error."""
import pytest

import kolva_python as kp
from pp_helpers import errors, kinds, run, tokens


@pytest.mark.parametrize("src, expected", [
    pytest.param("// c\n/* d\n */\n`define A\n`resetall\n\n", "", id="nothing but comments and directives"),
    pytest.param("a é b", "a a lexer error b", id="lexer errors pass through"),
    pytest.param("`define A\n`include /* c\n */ `A \"x\"", None, id="block comment before argument"),
])
def test_passing_through(src, expected, files):
    if expected is None:
        d = files({"x": "found"})
        assert tokens(src, include_paths=[d]) == "found"
    else:
        assert tokens(src) == expected


def test_only_warnings_is_success():
    assert tokens("`define A 1\n`define A 2\n`undef Z\nx") == "x"


def test_errors_and_warnings_are_kept_in_order():
    assert errors("`undef Z\n`U\n`define Y\n`define Y") == [
        ("NotPreviouslyDefinedMacro", "Z", "Z"), ("UndefinedMacro", "U", "`U"), ("RedefinedMacro", "Y", "Y", "Y"),
    ]


@pytest.mark.parametrize("directive, kind", [
    ("`endif", "Endif"), ("`else", "Else"), ("`elsif", "Elsif"), ("`end_keywords", "EndKeywords"),
])
def test_lone_branch_ends(directive, kind):
    result = run(f"a {directive} b")
    assert [type(e).__name__ for e in result.errors] == [kind]


@pytest.mark.parametrize("src, expected", [
    pytest.param("`timescale 5ns/1ns x\n`U", ["VerboseError", "UndefinedMacro"], id="skip to end of line"),
    pytest.param("`timescale 5ns/1ns \\\n`U\n`V", ["VerboseError", "UndefinedMacro"], id="skip continued line"),
    pytest.param("`timescale 5ns/1ns /* a\n b */ `U\n`V", ["VerboseError", "UndefinedMacro"],
                 id="block comment is one token"),
    pytest.param("`timescale 5ns", ["VerboseError"], id="input ends in skip"),
    pytest.param("`include // c\n`U", ["VerboseError", "UndefinedMacro"], id="comment taken as argument"),
    pytest.param("`U `V\n`W", ["UndefinedMacro", "UndefinedMacro", "UndefinedMacro"], id="continue"),
    pytest.param("`ifdef A x", ["NoEndif"], id="stop"),
])
def test_recovery(src, expected):
    result = run(src)
    assert [type(e).__name__ for e in result.errors] == expected


def test_keywords_and_pragma_reach_the_output():
    assert kinds("module m; `pragma x endmodule") == [
        "Module", "SimpleIdentifier", "SColon", "DirPragma", "SimpleIdentifier", "Endmodule",
    ]


def test_caller_tokens_are_preprocessed_like_text():
    src = "`define A(x) [x]\n`A(1) `ifdef B no `else yes `endif\n"
    from_lex = kp.preprocess_from_lex(kp.lex(src, "main.sv"), [], [])
    assert from_lex == kp.preprocess(src, "main.sv", [], [])


# A text's tokens are taken in runs of 128: wherever a run ends, in a directive, a macro use or its
# arguments, the text reads as the same tokens do when the caller gives them one at a time.
RUN_ENDS_IN = (
    " `define W 8\n`define A(x, y=`W) [x y] \\\n + x\n`A(1, (2, 3)) // c\n"
    "`ifdef B no `else yes `endif `W'hff 4'b1 /* d */ `A(\n  5)\n"
    '`begin_keywords "1364-1995" logic `end_keywords `pragma p q\n'
)


@pytest.mark.parametrize("filler", range(60, 130, 3))
def test_runs_of_a_text_end_anywhere(filler):
    src = " ".join(["a"] * filler) + RUN_ENDS_IN
    from_lex = kp.preprocess_from_lex(kp.lex(src, "main.sv"), [], [])
    assert from_lex == kp.preprocess(src, "main.sv", [], [])
