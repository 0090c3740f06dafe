"""Line, file and timescale directives: "`line", "`__LINE__", "`__FILE__" and "`timescale"."""
import os

import pytest

import kolva_python as kp
from pp_helpers import MAIN, errors, spanned, tokens

LINE = "a line number"


@pytest.mark.parametrize("src, expected", [
    pytest.param("a\nb `__LINE__", "a b 2", id="plain"),
    pytest.param("a\rb\r`__LINE__", "a b 1", id="carriage returns do not count"),
    pytest.param("a\r\n`__LINE__", "a 2", id="crlf counts once"),
    pytest.param('`line 10 "f.v" 0\nx `__LINE__ `__FILE__', 'x 10 "f.v"', id="line directive"),
    pytest.param('`line 10 "f" 0\n\n\n`__LINE__', "12", id="lines further down"),
    pytest.param('`line 10 "f" 0 `__LINE__', "9", id="same line"),
    pytest.param('`__LINE__ `__FILE__\n`line 10 "f" 0\n`__LINE__', f'1 "{MAIN}" 10', id="before the directive"),
    pytest.param('\n`line 0 "f" 0 `__LINE__', "18446744073709551615", id="wraps around"),
    pytest.param('`line 18446744073709551615 "f" 2\n`__LINE__', "18446744073709551615", id="largest number"),
    pytest.param("`define L `__LINE__ `__FILE__\n\n`L", f'3 "{MAIN}"', id="from a macro body"),
    pytest.param('`define N 7\n`line `N /* c */ "f" 1\n`__LINE__', "7", id="arguments through macros"),
])
def test_line_and_file(src, expected):
    assert tokens(src) == expected


def test_line_tokens_carry_the_directive_span():
    assert spanned("`__LINE__ `__FILE__") == [("1", "`__LINE__"), (f'"{MAIN}"', "`__FILE__")]


def test_included_files_report_their_own_names(files):
    d = files({"a.svh": "`__FILE__ `__LINE__\n"})
    assert tokens('`line 5 "renamed" 0\n\n`include "a.svh" `__FILE__', include_paths=[d]) == (
        f'"{os.path.join(d, "a.svh")}" 1 "renamed"')


@pytest.mark.parametrize("src, expected", [
    pytest.param("`line", [("IncompleteDirective", "`line")], id="nothing"),
    pytest.param("`line x", [("VerboseError", ("x", [LINE], "x"))], id="not a number"),
    pytest.param('`line 99999999999999999999 "f" 0', [("VerboseError", ("99999999999999999999", [LINE],
                                                                         "99999999999999999999"))],
                 id="too large"),
    pytest.param('`line 1_0 "f" 0', [("VerboseError", ("1_0", [LINE], "1_0"))], id="underscore"),
    pytest.param("`line 1 f 0", [("VerboseError", ("f", ["a file name"], "f"))], id="file not a string"),
    pytest.param('`line 1 "f" 3', [("VerboseError", ("3", [LINE], "3"))], id="level 3"),
    pytest.param('`line 1 "f" 00', [("VerboseError", ("00", [LINE], "00"))], id="level of two digits"),
    pytest.param('`line 1 "f"\nx\ny', [("VerboseError", ("newline", [LINE], "\n"))], id="level on next line"),
    pytest.param('`line 1 "f"', [("IncompleteDirective", "`line")], id="input ends"),
])
def test_line_errors(src, expected):
    assert errors(src) == expected


def test_lines_counted_again_from_an_earlier_place(files):
    # The second inclusion asks for lines before those the first asked for last.
    d = files({"a.svh": "`__LINE__\n" + "x\n" * 300 + "\r\n" * 5 + "`__LINE__\n"})
    assert tokens('`include "a.svh"\n`include "a.svh"\n`__LINE__', include_paths=[d]) == (
        " ".join((["1"] + ["x"] * 300 + ["307"]) * 2 + ["3"]))


def test_line_of_caller_tokens_counts_their_line_breaks():
    src = "a\n\nb `__LINE__\n"
    result = kp.preprocess_from_lex(kp.lex(src, MAIN), [], [])
    assert [t.token.text for t in result.tokens][-1] == "3"


@pytest.mark.parametrize("src", [
    "`timescale 1ns/1ps x",
    "`timescale 10 ns / 10 ns x",
    "`timescale 100ps/100fs x",
    "`timescale 1s / 1fs x",
    "`define U ns\n`timescale 1`U/* c */ / 1ps x",
])
def test_timescales_accepted(src):
    assert tokens(src) == "x"


@pytest.mark.parametrize("src, expected", [
    pytest.param("`timescale 1ps/1ns `U", [("InvalidRelativeTimescales", "`timescale"), ("UndefinedMacro", "U", "`U")],
                 id="finer unit, processing goes on"),
    pytest.param("`timescale 10ns/100ns", [("InvalidRelativeTimescales", "`timescale")], id="larger magnitude"),
    pytest.param("`timescale 1ns\nx\ny", [("VerboseError", ("newline", ["/"], "\n"))], id="line ends after unit"),
    pytest.param("`timescale 5ns/1ns", [("VerboseError", ("5", ["1, 10, or 100"], "5"))], id="magnitude 5"),
    pytest.param("`timescale 1NS/1ps", [("VerboseError", ("NS", ["a recognized unit of time"], "NS"))],
                 id="unit in capitals"),
    pytest.param("`timescale", [("IncompleteDirective", "`timescale")], id="nothing"),
    pytest.param("`timescale 1ns/1", [("IncompleteDirective", "`timescale")], id="input ends"),
])
def test_timescale_errors(src, expected):
    assert errors(src) == expected
