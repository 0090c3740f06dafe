"""PreprocessorError.report: every kind's code, message and labels, taken from errors of real
preprocessing runs, and whole renderings of errors inside an include and a macro expansion."""
import re
import subprocess
import sys
import textwrap

import pytest
from report_helpers import environment

import kolva_python as kp
from kolva_python import Expectation, PreprocessorError, Report, ReportKind

N2 = "`define N(a, b) a\n"
# Twenty files deep, each including the next twice: a million inclusions, none deeper than 21.
TWICE_OVER = {f"f{i}.svh": f'`include "f{i + 1}.svh"\n`include "f{i + 1}.svh"\n'.encode() for i in range(20)}
TWICE_OVER["f20.svh"] = b"leaf\n"

# Each label is (field, kind, text); the last label is the main one and lies at the report's own
# location. A field may be a path into the error ("err.span").
CASES = [
    pytest.param("`endif\n", {}, "Endif", "PP1", "Error", "Unexpected `endif",
                 [("endif_span", "Error", "Unexpected `endif")], id="PP1"),
    pytest.param("`ifdef A\nx\n", {}, "NoEndif", "PP2", "Error", "No matching `endif for `ifdef",
                 [("cond_token_span", "Error", "No matching `endif")], id="PP2"),
    pytest.param("`ifdef A\n`else\n", {}, "NoEndif", "PP2", "Error", "No matching `endif for `else",
                 [("cond_token_span", "Error", "No matching `endif")], id="PP2 after else"),
    pytest.param("`elsif B\n", {}, "Elsif", "PP3", "Error", "Unexpected `elsif",
                 [("elsif_span", "Error", "Unexpected `elsif")], id="PP3"),
    pytest.param("`else\n", {}, "Else", "PP4", "Error", "Unexpected `else",
                 [("else_span", "Error", "Unexpected `else")], id="PP4"),
    pytest.param("`end_keywords\n", {}, "EndKeywords", "PP5", "Error",
                 "`end_keywords with no previous `begin_keywords",
                 [("end_keywords_span", "Error", "No matching `begin_keywords")], id="PP5"),
    pytest.param('`begin_keywords "1800-2017"\nx\n', {}, "NoEndKeywords", "PP6", "Error",
                 "`begin_keywords with no matching `end_keywords",
                 [("begin_keywords_span", "Error", "No matching `end_keywords")], id="PP6"),
    pytest.param("`define F(1) x\n", {}, "InvalidDefineParameter", "PP7", "Error",
                 "Found number '1' , expected a preprocessor macro parameter/identifier",
                 [("other_span", "Error", "Unexpected number '1' ")], id="PP7 parameter"),
    pytest.param("`define F(a b) x\n", {}, "InvalidDefineArgument", "PP7", "Error",
                 "Found identifier 'b', expected a comma, ), or a preprocessor macro argument",
                 [("other_span", "Error", "Unexpected identifier 'b'")], id="PP7 argument"),
    pytest.param('`begin_keywords "1800-2099"\n', {}, "InvalidVersionSpecifier", "PP8", "Error",
                 "1800-2099 is not a valid version specifier",
                 [("invalid_version_span", "Error", "Invalid version specifier")], id="PP8 string"),
    pytest.param("`begin_keywords 5\n", {}, "InvalidVersionSpecifier", "PP8", "Error",
                 "number '5'  isn't a version specifier",
                 [("invalid_version_span", "Error", "Invalid version specifier")], id="PP8 number"),
    pytest.param('`begin_keywords """1800-2017"""\n', {}, "InvalidVersionSpecifier", "PP8", "Error",
                 'string """1800-2017""" isn\'t a version specifier',
                 [("invalid_version_span", "Error", "Invalid version specifier")], id="PP8 triple-quoted"),
    pytest.param("`ifdef", {}, "IncompleteDirective", "PP9", "Error", "Incomplete directive",
                 [("directive_span", "Error", "Expected a complete directive")], id="PP9"),
    pytest.param("`define F(a,\n", {}, "IncompleteDefine", "PP10", "Error",
                 "Found a comma, expected more in the preprocessor definition",
                 [("other_span", "Error", "Expected more after")], id="PP10"),
    pytest.param("`U\n", {}, "UndefinedMacro", "PP11", "Error", "U has not been previously defined",
                 [("undefined_span", "Error", "Not previously defined")], id="PP11"),
    pytest.param("`define A 1\n`define A 2\n`endif\n", {}, "RedefinedMacro", "PP12", "Warning", "Redefining A",
                 [("prev_def_span", "Note", "Previously defined here"), ("redef_span", "Warning", "Redefined here")],
                 id="PP12"),
    pytest.param("`undef X\n`endif\n", {}, "NotPreviouslyDefinedMacro", "PP13", "Warning",
                 "Undefining X, which has not been previously defined",
                 [("macro_span", "Warning", "Not previously defined")], id="PP13"),
    pytest.param("`define F(a, a) x\n", {}, "DuplicateMacroParameter", "PP14", "Error",
                 "'a' was already declared as a macro parameter for F",
                 [("prev_span", "Note", "Previously declared here"),
                  ("dup_span", "Error", "Duplicate parameter declaration")], id="PP14"),
    pytest.param(N2 + "`N x\n", {}, "NoMacroArguments", "PP16", "Error", "Expected arguments when using N",
                 [("define_span", "Note", "Macro defined here"),
                  ("use_span", "Error", "Expected arguments not present")], id="PP16"),
    pytest.param(N2 + "`N(1, 2, 3)\n", {}, "TooManyMacroArguments", "PP17", "Error",
                 "N expected 2 arguments, but 3 were provided",
                 [("define_span", "Note", "Macro definition expects 2 arguments"),
                  ("use_span", "Error", "3 arguments provided")], id="PP17"),
    pytest.param(N2 + "`N(1)\n", {}, "MissingMacroArgument", "PP18", "Error",
                 "'b' wasn't specified and has no default",
                 [("define_span", "Note", "Macro defined here"), ("use_span", "Error", "Missing argument")],
                 id="PP18"),
    pytest.param("`define P(a) x``a\n`P(b``c)\n", {}, "InvalidIdentifierFormation", "PP19", "Error",
                 "The argument for 'a' cannot be concatenated into an identifier",
                 [("arg_span", "Error", "No valid conversion to identifier")], id="PP19"),
    pytest.param("`timescale 1ns/1s\n", {}, "InvalidRelativeTimescales", "PP20", "Error",
                 "Time precision is larger than the time unit",
                 [("timescale_span", "Error", "Cannot have delay unit be smaller than precision")], id="PP20"),
    pytest.param(N2 + "`N(1, ]\n", {}, "IncompleteMacroWithToken", "PP21", "Error",
                 "Usage of ] resulted in an incomplete macro",
                 [("error_span", "Error", "Expected a complete macro argument or escaped newline after")], id="PP21"),
    pytest.param('`include "nowhere.svh"\n', {}, "Include", "PP22", "Error", "Error when reading nowhere.svh",
                 [("include_path_span", "Error", "entity not found")], id="PP22 not found"),
    pytest.param('`include "latin1.svh"\n', {"latin1.svh": b"caf\xe9\n"}, "Include", "PP22", "Error",
                 "Error when reading latin1.svh", [("include_path_span", "Error", "invalid data")],
                 id="PP22 not UTF-8"),
    pytest.param('`include "self.svh"\n', {"self.svh": b'`include "self.svh"\n'}, "IncludeDepth", "PP23", "Error",
                 "Max include depth reached", [("include_span", "Error", "Check for an `include loop")], id="PP23"),
    pytest.param('`include "f0.svh"\n', TWICE_OVER, "IncludeDepth", "PP23", "Error",
                 "Include limit reached: 65536 files included", [("include_span", "Error", "Included here")],
                 id="PP23 inclusions"),
    pytest.param('`include "mib.svh"\n' * 257, {"mib.svh": b"/*" + b"-" * (1 << 20) + b"*/"}, "IncludeDepth", "PP23",
                 "Error", "Include limit reached: 256 MiB included", [("include_span", "Error", "Included here")],
                 id="PP23 bytes"),
    pytest.param("`include foo\n", {}, "VerboseError", "PP24", "Error",
                 "found identifier 'foo', expected an include path",
                 [("err.span", "Error", "Didn't expect identifier 'foo'")], id="PP24"),
]


def field(error, path):
    for name in path.split("."):
        error = getattr(error, name)
    return error


@pytest.mark.parametrize("src, files, name, code, kind, message, labels", CASES)
def test_each_kind_reports_its_code_message_and_labels(tmp_path, src, files, name, code, kind, message, labels):
    for file, content in files.items():
        (tmp_path / file).write_bytes(content)
    result = kp.preprocess(src, "main.sv", [str(tmp_path)], [])
    error = next(e for e in result.errors if type(e).__name__ == name)
    expected = Report(getattr(ReportKind, kind)(), field(error, labels[-1][0]), code, message)
    for path, label_kind, text in labels:
        expected.label(field(error, path), getattr(ReportKind, label_kind)(), text)
    assert error.report() == expected


def test_the_bound_an_include_error_names_is_no_field(tmp_path):
    # The bound travels with the error and its copies; one made from its fields names the depth.
    for name, content in TWICE_OVER.items():
        (tmp_path / name).write_bytes(content)
    result = kp.preprocess('`include "f0.svh"\n', "main.sv", [str(tmp_path)], [])
    error = result.errors[0]
    assert error == result.errors[0]
    remade = PreprocessorError.IncludeDepth(error.include_span)
    assert remade != error
    expected = Report(ReportKind.Error(), error.include_span, "PP23", "Max include depth reached")
    expected.label(error.include_span, ReportKind.Error(), "Check for an `include loop")
    assert remade.report() == expected


def test_a_default_before_a_plain_formal_reports_as_pp15():
    # Preprocessing no longer produces the kind, since any formal may have a default; one made in
    # Python still reports.
    tokens = kp.lex("`define F(a=1, b) x\n", "main.sv")
    a, b = (t.span for t in tokens if getattr(t.token, "text", None) in ("a", "b"))
    expected = Report(ReportKind.Error(), b, "PP15", "No default specified for argument after one with a default")
    expected.label(a, ReportKind.Note(), "a had a default specified")
    expected.label(b, ReportKind.Error(), "No default specified for b")
    assert PreprocessorError.NoDefaultAfterDefault("a", a, "b", b).report() == expected


def test_a_parse_error_at_end_of_input_points_past_the_file_on_disk(tmp_path, error):
    path = tmp_path / "top.sv"
    path.write_text("x" * 120)
    span = error.span
    span.file = str(path)
    error.span = span
    error.found = None
    error.expected = [Expectation.Label("an include path")]
    end = error.span
    b = end.bytes
    b.start, b.end = 120, 120
    end.bytes = b
    expected = Report(ReportKind.Error(), end, "PP24", "found end of input, expected an include path")
    expected.label(end, ReportKind.Error(), "Didn't expect end of input")
    assert PreprocessorError.VerboseError(error).report() == expected


def test_a_parse_error_at_end_of_input_of_a_missing_file_raises_oserror(tmp_path, error):
    span = error.span
    span.file = str(tmp_path / "missing.sv")
    error.span = span
    error.found = None
    with pytest.raises(OSError) as raised:
        PreprocessorError.VerboseError(error).report()
    assert type(raised.value) is OSError
    assert raised.value.args == ("No such file or directory (os error 2)",)


# ---- rendered -----------------------------------------------------------------------------------

PRINT_ERRORS = """\
import kolva_python as kp
src = open("main.sv").read()
for error in kp.preprocess(src, "main.sv", ["include"], []).errors:
    error.report().print()
"""


def printed(tmp_path, files, **env):
    """What the reports of preprocessing main.sv print, its includes in the folder include."""
    for name, text in files.items():
        path = tmp_path / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    done = subprocess.run([sys.executable, "-c", PRINT_ERRORS], capture_output=True, cwd=tmp_path,
                          env=environment(**env), check=False)
    assert done.returncode == 0, done.stderr
    return done.stdout.decode()


# A · stands for a blank at the end of a row.
def rows(text):
    return textwrap.dedent(text).replace("·", " ")


def test_an_error_inside_an_include_names_the_files_that_included_it(tmp_path):
    assert printed(tmp_path, {
        "main.sv": 'module top;\n`include "a.svh"\nendmodule\n',
        "include/a.svh": '`include "b.svh"\n',
        "include/b.svh": "wire w;\n`endif\n",
    }) == rows("""\
        [PP1] Error: Unexpected `endif
           ╭─[ include/b.svh:2:1 ]
           │
         2 │ `endif
           │ ───┬──··
           │    ╰──── Unexpected `endif
           │·
           │ Note: Included from include/a.svh
           │       ╰-Included from main.sv
        ───╯
        """)


def test_an_error_inside_a_macro_expansion_labels_every_step(tmp_path):
    assert printed(tmp_path, {
        "main.sv": "`define A `B\n`define B `C\nmodule top;\n`A\nendmodule\n",
    }) == rows("""\
        [PP11] Error: C has not been previously defined
           ╭─[ main.sv:4:1 ]
           │
         1 │ `define A `B
           │           ─┬··
           │            ╰── Expanded here 1st
         2 │ `define B `C
           │           ─┬··
           │            ╰── Original token
           │·
         4 │ `A
           │ ─┬··
           │  ╰── Expanded here 2nd
           │  │··
           │  ╰── Not previously defined
        ───╯
        """)


WARNINGS = {"main.sv": "`define A 1\n`define A 2\n`undef X\n`endif\n"}


@pytest.mark.parametrize("code, message, corners", [
    ("PP12", "Redefining A", ["38;5;81", "33"]),
    ("PP13", "Undefining X, which has not been previously defined", ["33"]),
])
def test_warnings_render_as_warnings(tmp_path, code, message, corners):
    output = printed(tmp_path, WARNINGS, CLICOLOR_FORCE="1")
    reports = {re.match(r"\x1b\[[\d;]+m\[(PP\d+)\]", r).group(1): r for r in output.split("╯\x1b[0m\n") if r}
    assert reports.keys() == {"PP12", "PP13", "PP1"}
    report = reports[code]
    assert report.startswith(f"\x1b[33m[{code}] Warning:\x1b[0m {message}\n")
    # The note of a redefinition keeps its own colour; the labels of the warning itself are yellow.
    assert re.findall(r"\x1b\[([\d;]+)m╰", report) == corners
