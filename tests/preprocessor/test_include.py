"""File inclusion: the search through the include directories, reading, nesting and its bounds."""
import os
import pathlib
import subprocess
import sys
import time

import pytest

import kolva_python as kp
from pp_helpers import errors, errors_of, run, spanned, tokens

PATH = "an include path"


def test_included_tokens_stand_in_place_of_the_directive(files):
    d = files({"a.svh": "a1 a2\n"})
    assert spanned('x\n`include "a.svh"\ny', include_paths=[d]) == [
        ("x", "x"), ("a1", "a.svh:a1"), ("a2", "a.svh:a2"), ("y", "y"),
    ]


BOM = "\ufeff"


@pytest.mark.parametrize("main, header, expected", [
    pytest.param('`include "a.svh"\ny', BOM + "a1 a2\n", [("a1", "a.svh:a1"), ("a2", "a.svh:a2"), ("y", "y")],
                 id="at the include's start"),
    pytest.param(BOM + '`include "a.svh"\ny', "a1\n", [("a1", "a.svh:a1"), ("y", "y")],
                 id="at the main text's start"),
    pytest.param('`include "a.svh"', BOM + "`define A a1\n`A\n", [("a1", "a.svh:`A")],
                 id="before a directive"),
    pytest.param('`include "a.svh"', "a1\n" + BOM + "a2", [("a1", "a.svh:a1"), ("a lexer error", "a.svh:" + BOM),
                                                          ("a2", "a.svh:a2")], id="elsewhere an error"),
])
def test_a_byte_order_mark_starting_a_file_is_passed_over(files, main, header, expected):
    # The spans keep the offsets of the bytes after the mark: the texts shown are read from disk.
    d = files({"a.svh": header})
    assert spanned(main, include_paths=[d]) == expected


def test_each_inclusion_has_its_own_include_parent(files):
    d = files({"a.svh": "a\n"})
    first, second = run('`include "a.svh"\n`include "a.svh"', [], [d]).tokens
    assert first.span.file == second.span.file == os.path.join(d, "a.svh")
    assert first.span.bytes.start == second.span.bytes.start
    assert first.span != second.span
    assert first.span != kp.lex("a\n", os.path.join(d, "a.svh"))[0].span


@pytest.mark.parametrize("then", [
    pytest.param("b1 b2\n", id="same size"),
    pytest.param("a1  a2\n", id="other size"),
    pytest.param("a1 a2\n", id="same bytes"),
])
def test_a_file_rewritten_between_calls_reads_as_it_is_now(files, then):
    # Each call reads the file's bytes again, whatever an earlier call lexed of it.
    d = files({"a.svh": "a1 a2\n"})
    assert tokens('`include "a.svh"', include_paths=[d]) == "a1 a2"
    files({"a.svh": then})
    assert spanned('`include "a.svh"', include_paths=[d]) == [(t, "a.svh:" + t) for t in then.split()]


def test_macros_of_a_file_included_twice_are_redefined(files):
    d = files({"m.svh": "`define M 1\n"})
    result = run('`include "m.svh"\n`include "m.svh"\n`U', [], [d])
    assert [type(e).__name__ for e in result.errors] == ["RedefinedMacro", "UndefinedMacro"]


@pytest.mark.parametrize("paths, expected", [
    pytest.param(["first", "second"], "one", id="first directory wins"),
    pytest.param(["second", "first"], "two", id="order is the caller's"),
    pytest.param(["empty", "second"], "two", id="later directory searched"),
])
def test_search_order(files, paths, expected):
    d = files({"first/f.svh": "one", "second/f.svh": "two", "empty/.keep": ""})
    assert tokens('`include "f.svh"', include_paths=[os.path.join(d, p) for p in paths]) == expected


def test_nested_includes_resolve_through_the_include_directories(files):
    d = files({"inc/outer.svh": '`include "sub/inner.svh"\nouter', "inc/sub/inner.svh": "inner"})
    assert tokens('`include "outer.svh"', include_paths=[os.path.join(d, "inc")]) == "inner outer"


@pytest.mark.parametrize("name", ["<a b.svh>", "< a.svh >"])
def test_angle_brackets_take_the_characters_between_them(files, name):
    d = files({name[1:-1]: "found"})
    assert tokens(f"`include {name}", include_paths=[d]) == "found"


def test_macro_as_path(files):
    d = files({"a.svh": "found"})
    assert tokens('`define P "a.svh"\n`include `P', include_paths=[d]) == "found"


@pytest.mark.parametrize("src, expected", [
    pytest.param('`include "nowhere.svh"\nx', [("Include", "nowhere.svh", '"nowhere.svh"', "entity not found")],
                 id="not found"),
    pytest.param("`include", [("IncompleteDirective", "`include")], id="no path"),
    pytest.param("`include\nx\ny", [("VerboseError", ("newline", [PATH], "\n"))], id="line break"),
    pytest.param("`include foo", [("VerboseError", ("foo", [PATH], "foo"))], id="identifier"),
    pytest.param("`include <a.svh\n", [("VerboseError", ("<", [PATH], "<"))], id="unclosed angle bracket"),
    pytest.param('`include "a\\x00b.svh"', [("Include", "a\\x00b.svh", '"a\\x00b.svh"', "entity not found")],
                 id="written NUL escape is no NUL"),
])
def test_include_errors(files, src, expected):
    assert errors(src, include_paths=[files({})]) == expected


# An absolute name stands for itself, whatever include directories the caller gives, or none; a
# relative one is found only in them.
@pytest.mark.parametrize("include_paths", [[], ["/nonexistent"], ["."]], ids=["none", "missing", "current"])
def test_an_absolute_name_stands_for_itself(files, include_paths):
    path = os.path.join(files({"a.svh": "a\n"}), "a.svh")
    assert spanned(f'`include "{path}"\nb', include_paths=include_paths) == [("a", "a.svh:a"), ("b", "b")]


def test_an_absolute_name_that_names_nothing_fails(files):
    path = os.path.join(files({}), "nowhere.svh")
    assert errors(f'`include "{path}"') == [("Include", path, f'"{path}"', "entity not found")]


def test_a_relative_name_without_include_directories_fails(files, monkeypatch):
    monkeypatch.chdir(files({"a.svh": "a"}))
    assert errors('`include "a.svh"') == [("Include", "a.svh", '"a.svh"', "entity not found")]


def test_nul_in_name_is_refused(files):
    d = files({"a": "x"})
    [(kind, name, _, reason)] = errors('`include "a\x00b"', include_paths=[d])
    assert (kind, name, reason) == ("Include", "a\x00b", "invalid input parameter")


# `include of what tells no size, run by a child process: a read that waited would fail the test
# by its timeout rather than hang the suite. It prints the tokens, or the read failures.
INCLUDE = r"""
import sys
import kolva_python as kp
sys.path.insert(0, sys.argv[2])
from pp_helpers import show_token
result = kp.preprocess('x\n`include "' + sys.argv[1] + '"\ny', "main.sv", ["/"], [])
if isinstance(result, kp.PreprocessorResult.Ok):
    print(" ".join(show_token(t.token) for t in result.tokens))
else:
    print(", ".join(e.read_err for e in result.errors))
"""


def proc_version(tmp_path, hold):
    # Tells a size of 0, and reads as a regular file of the same bytes would.
    if not os.path.exists("/proc/version"):
        pytest.skip("no /proc")
    copy = tmp_path / "version.svh"
    copy.write_bytes(pathlib.Path("/proc/version").read_bytes())
    return "/proc/version", tokens(f'x\n`include "{copy}"\ny', include_paths=["/"])


def fifo(tmp_path):
    path = tmp_path / "pipe.svh"
    os.mkfifo(path)
    return str(path)


def fifo_left_by_its_writer(tmp_path, hold):
    path = fifo(tmp_path)
    hold(os.open(path, os.O_RDONLY | os.O_NONBLOCK))  # keeps what was written in the pipe
    writer = os.open(path, os.O_WRONLY)
    os.write(writer, b"a b\n")
    os.close(writer)
    return path, "x a b y"


def fifo_with_a_silent_writer(tmp_path, hold):
    path = fifo(tmp_path)
    hold(os.open(path, os.O_RDWR))
    return path, "operation would block"


@pytest.mark.parametrize("make", [
    pytest.param(proc_version, id="proc file"),
    pytest.param(lambda tmp_path, hold: ("/dev/null", "x y"), id="/dev/null"),
    pytest.param(lambda tmp_path, hold: (fifo(tmp_path), "x y"), id="fifo without writer"),
    pytest.param(fifo_left_by_its_writer, id="fifo left by its writer"),
    pytest.param(fifo_with_a_silent_writer, id="fifo with a silent writer"),
    pytest.param(lambda tmp_path, hold: ("/dev/zero", "file too large"), id="endless device"),
    pytest.param(lambda tmp_path, hold: (str(tmp_path), "is a directory"), id="directory"),
])
def test_what_tells_no_size_is_read_to_its_end(tmp_path, make):
    held = []
    try:
        path, expected = make(tmp_path, held.append)
        if not os.path.exists(path):
            pytest.skip(f"{path} is not there")
        child = subprocess.run([sys.executable, "-c", INCLUDE, path, os.path.dirname(__file__)],
                               capture_output=True, text=True, timeout=60)
    finally:
        for fd in held:
            os.close(fd)
    assert child.returncode == 0, child.stderr
    assert child.stdout.strip() == expected


def test_file_too_large_is_refused_unread(tmp_path):
    with open(tmp_path / "big.svh", "wb") as f:
        f.truncate(2**28 + 1)  # sparse: no disk space used
    [error] = errors('`include "big.svh"', include_paths=[str(tmp_path)])
    assert error[-1] == "file too large"


def test_invalid_utf8_is_invalid_data(tmp_path):
    (tmp_path / "bad.svh").write_bytes(b"\xff\xfe")
    [error] = errors('`include "bad.svh"', include_paths=[str(tmp_path)])
    assert error[-1] == "invalid data"


# Long runs of ASCII are checked many bytes at a time: a bad byte is found wherever it stands in
# them, and a good character after them reads.
@pytest.mark.parametrize("text, read", [
    pytest.param(b"a" * 15 + b"\xff", False, id="bad byte ending a short run"),
    pytest.param(b"a" * 16 + b"\xff" + b"b" * 16, False, id="bad byte after a whole block"),
    pytest.param(b"a" * 37 + b"\x80" + b"b" * 40, False, id="stray continuation inside a block"),
    pytest.param(b"a" * 47 + b"\xc3", False, id="sequence cut short at the end"),
    pytest.param(b"a" * 33 + "\u00e9".encode() + b"b" * 30 + "\u20ac".encode(), True, id="good characters"),
])
def test_utf8_is_checked_across_ascii_runs(tmp_path, text, read):
    (tmp_path / "h.svh").write_bytes(text)
    src = '`include "h.svh"'
    found = errors_of(src, run(src, include_paths=[str(tmp_path)])) or []
    assert [error[-1] for error in found] == ([] if read else ["invalid data"])


def test_error_inside_an_included_file_ends_that_file(files):
    d = files({"a.svh": "`U a\nb\n"})
    assert errors('`include "a.svh" `V\nc', include_paths=[d]) == [
        ("UndefinedMacro", "U", "a.svh:`U"),
        ("UndefinedMacro", "V", "`V"),
    ]


def test_self_inclusion_stops_at_depth_fifty(files):
    d = files({"self.svh": 'x\n`include "self.svh"\n'})
    result = run('`include "self.svh"\n`U', [], [d])
    kinds = [type(e).__name__ for e in result.errors]
    assert kinds == ["IncludeDepth", "UndefinedMacro"]
    assert result.errors[0].include_span.file == os.path.join(d, "self.svh")


GUARDED = "`ifndef G\n`define G\ng\n`endif\n"


@pytest.mark.parametrize("header, between, before, expected", [
    pytest.param(GUARDED, "", "", "g", id="guarded"),
    pytest.param(GUARDED, "`undef G\n", "", "g g g", id="guard undefined before each"),
    pytest.param(GUARDED, "", "`define G\n", "", id="guard defined before"),
    pytest.param("// c\n`ifndef G /* c */\n`define G\ng\n`endif // e\n/* t */\n", "", "", "g",
                 id="comments around the guard"),
    pytest.param("`ifndef G\n`define G\n`ifdef X\nx\n`else\ny\n`endif\n`endif\n", "", "", "y",
                 id="conditionals inside"),
    pytest.param("`ifndef G\n`define G\ng\n`else\nagain\n`endif\n", "", "", "g again again",
                 id="an else of its own"),
    pytest.param("`ifndef G\n`define G\ng\n`endif\ntail\n", "", "", "g tail tail tail", id="a token after it"),
    pytest.param("x\n`ifndef G\n`define G\ng\n`endif\n", "", "", "x g x x", id="a token before it"),
    pytest.param("`ifndef G\n`define G\ng\n`endif\n`ifndef H\nh\n`endif\n", "", "", "g h h h",
                 id="two conditionals"),
    pytest.param("`ifdef G\ng\n`endif\n", "", "`define G\n", "g g g", id="ifdef"),
])
def test_a_file_included_again_gives_what_its_conditionals_give(files, header, between, before, expected):
    # A guarded file included again is not read: what it would give is known.
    d = files({"h.svh": header})
    main = before + between.join(['`include "h.svh"\n'] * 3)
    assert tokens(main, include_paths=[d]) == expected


@pytest.mark.parametrize("leaf", ["leaf\n", "`ifndef L\n`define L\nleaf\n`endif\n"], ids=["plain", "guarded"])
def test_files_that_include_others_twice_end_promptly(files, leaf):
    # Twenty files deep, each including the next twice: a million inclusions if unbounded.
    levels = 20
    contents = {f"f{i}.svh": f'`include "f{i + 1}.svh"\n`include "f{i + 1}.svh"\n' for i in range(levels)}
    contents[f"f{levels}.svh"] = leaf
    d = files(contents)
    start = time.monotonic()
    result = run('`include "f0.svh"\n', [], [d])
    assert time.monotonic() - start < 5
    assert [type(e).__name__ for e in result.errors] == ["IncludeDepth"]


def test_path_objects_and_sequences_are_accepted(files):
    import pathlib
    d = files({"a.svh": "a"})
    assert tokens('`include "a.svh"', include_paths=(pathlib.Path(d),)) == "a"


# A small file that includes a 1 MiB header of 512 Ki tokens 64 times asks for 32 Mi tokens: more
# than a call may produce. Once the budget is spent the inclusion ends with IncludeDepth, whose
# report names the budget, so the call fits in an address space far smaller than what the tokens
# would need (about 6 GB before).
BOMB = r"""
import resource, sys
import kolva_python as kp
resource.setrlimit(resource.RLIMIT_AS, (3 << 30, 3 << 30))
src = open(sys.argv[1]).read()
for result in (kp.preprocess(src, "top.sv", [sys.argv[2]], []), kp.parse(src, "top.sv", [sys.argv[2]], [])):
    print(type(result).__name__, sorted({type(e).__name__ for e in result.errors}))
error = result.errors[0]
expected = kp.Report(kp.ReportKind.Error(), error.include_span, "PP23",
                     "Include limit reached: token budget of the call spent")
expected.label(error.include_span, kp.ReportKind.Error(), "Included here")
print(error.report() == expected)
"""


@pytest.mark.skipif(os.environ.get("KOLVA_SANITIZED") == "1", reason="the sanitizer's shadow memory needs more address space than the limit")
def test_include_bomb_stays_within_an_address_space_limit(files):
    d = files({"h.svh": "a " * (1 << 19), "top.sv": '`include "h.svh"\n' * 64})
    child = subprocess.run([sys.executable, "-c", BOMB, os.path.join(d, "top.sv"), d], capture_output=True,
                           text=True, timeout=120)
    assert child.returncode == 0, child.stderr
    assert child.stdout.splitlines() == ["Err ['IncludeDepth']", "PreprocessorErr ['IncludeDepth']", "True"]
