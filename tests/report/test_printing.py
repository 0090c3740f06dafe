"""Printing reports from Python: each report is printed by a child interpreter whose standard
streams are pipes (or a pseudo-terminal), and its output is compared whole."""
import os
import pty
import subprocess
import sys
import textwrap
import time

import pytest
from report_helpers import environment

from kolva_python import Report, ReportKind, lex

TOP = "module top;\n  wire a\nendmodule\n"

# A · stands for a blank at the end of a row.
WIRE_ROWS = """\
[E1] Error: bad wire
   ╭─[ top.sv:2:3 ]
   │
 2 │   wire a
   │   ──┬─··
   │     ╰─── here
───╯
""".replace("·", " ")

PRELUDE = """\
import sys
from kolva_python import Report, ReportKind, lex
TOP = "module top;\\n  wire a\\nendmodule\\n"
def span_of(src, name, index):
    return lex(src, name)[index].span
def wire_report():
    wire = span_of(TOP, "top.sv", 4)
    report = Report(ReportKind.Error(), wire, "E1", "bad wire")
    report.label(wire, ReportKind.Error(), "here")
    report.include("top.sv", TOP)
    return report
"""

def run(code, cwd=None, **env):
    return subprocess.run([sys.executable, "-c", PRELUDE + textwrap.dedent(code)], capture_output=True,
                          env=environment(**env), cwd=cwd, check=False)


def test_print_draws_the_report_on_standard_output():
    done = run("wire_report().print()")
    assert done.returncode == 0, done.stderr
    assert done.stdout.decode() == WIRE_ROWS
    assert done.stderr == b""


def test_eprint_draws_it_on_standard_error():
    done = run("wire_report().eprint()")
    assert done.stdout == b""
    assert done.stderr.decode() == WIRE_ROWS


def test_python_output_keeps_its_place():
    done = run("""\
        print("before")
        sys.stdout.write("unflushed ")
        wire_report().print()
        print("after")
    """)
    assert done.stdout.decode() == "before\nunflushed " + WIRE_ROWS + "after\n"


def test_files_are_read_from_disk_and_includes_take_their_place(tmp_path):
    (tmp_path / "top.sv").write_text(TOP)
    (tmp_path / "other.sv").write_text("disk text\n")
    done = run("""\
        wire = span_of(TOP, "top.sv", 4)
        other = span_of("given text\\n", "other.sv", 1)
        report = Report(ReportKind.Warning(), wire, "W2", "two files")
        report.label(wire, ReportKind.Warning(), "on disk")
        report.label(other, ReportKind.Note(), "given")
        report.include("other.sv", "stale text\\n")
        report.include("other.sv", "given text\\n")
        report.print()
    """, cwd=tmp_path)
    assert done.stdout.decode() == """\
[W2] Warning: two files
   ╭─[ top.sv:2:3 ]
   │
 2 │   wire a
   │   ──┬─··
   │     ╰─── on disk
   │
   ├─[ other.sv:1:7 ]
   │
 1 │ given text
   │       ──┬─··
   │         ╰─── given
───╯
""".replace("·", " ")


def test_a_report_without_labels_is_its_heading():
    done = run("""\
        report = Report(ReportKind.Note(), span_of(TOP, "top.sv", 0), "N1", "just a note")
        report.include("top.sv", TOP)
        report.print()
    """)
    assert done.stdout.decode() == "[N1] note: just a note\n"


@pytest.mark.parametrize(
    "code, message",
    [
        ("report = Report(ReportKind.Error(), span_of(TOP, 'missing.sv', 0), 'E', 'm')",
         "No such file or directory (os error 2)"),
        ("report = wire_report(); report.label(span_of(TOP, 'latin1.sv', 0), ReportKind.Error(), 'm')",
         "stream did not contain valid UTF-8"),
        ("report = Report(ReportKind.Error(), span_of(TOP, '', 0), 'E', 'm')",
         "No such file or directory (os error 2)"),
        ("report = Report(ReportKind.Error(), span_of(TOP, 'a\\0b', 0), 'E', 'm')",
         "file name contained an unexpected NUL byte"),
    ],
    ids=["missing", "not_utf8", "empty_name", "nul_in_name"],
)
def test_unreadable_sources_raise_oserror_before_writing(tmp_path, code, message):
    (tmp_path / "latin1.sv").write_bytes(b"caf\xe9\n")
    done = run(f"""\
        {code}
        try:
            report.print()
        except OSError as e:
            assert type(e) is OSError
            print(e.args)
    """, cwd=tmp_path)
    assert done.stdout.decode() == repr((message,)) + "\n", done.stderr


def test_label_span_ending_before_its_start_is_refused():
    done = run("""\
        report = wire_report()
        bad = span_of(TOP, "top.sv", 4)
        b = bad.bytes
        b.start, b.end = 9, 4
        bad.bytes = b
        report.label(bad, ReportKind.Error(), "backwards")
        try:
            report.print()
        except ValueError as e:
            print(e)
        report.print()
    """)
    lines = done.stdout.decode().split("\n", 1)
    assert lines[0] == "a label span ends before it starts (bytes 9..4 of 'top.sv')"
    assert lines[1] == ""


def test_out_of_range_spans_are_left_out():
    done = run("""\
        report = wire_report()
        for start, end in [(30, 32), (31, 31), (2**64 - 2, 2**64 - 1), (100, 200)]:
            far = span_of(TOP, "top.sv", 4)
            b = far.bytes
            b.start, b.end = start, end
            far.bytes = b
            report.label(far, ReportKind.Advice(), f"at {start}")
        report.print()
    """)
    assert done.returncode == 0, done.stderr
    rows = done.stdout.decode()
    assert "at 31" in rows and "at 100" not in rows and "at 30" not in rows
    assert " 3 │ endmodule\n" in rows


def test_a_closed_pipe_is_an_oserror():
    reader, writer = os.pipe()
    os.close(reader)
    code = PRELUDE + textwrap.dedent("""\
        try:
            wire_report().print()
        except OSError as e:
            sys.stderr.write(str(e))
    """)
    done = subprocess.run([sys.executable, "-c", code], stdout=writer, stderr=subprocess.PIPE,
                          env=environment(), check=False)
    os.close(writer)
    assert done.returncode == 0
    assert done.stderr.decode() == "Broken pipe (os error 32)"


COLOURED_HEADING = "\x1b[31m[E1] Error:\x1b[0m bad wire\n"


@pytest.mark.parametrize(
    "env, coloured",
    [
        ({}, False),
        ({"CLICOLOR_FORCE": "1"}, True),
        ({"CLICOLOR_FORCE": "1", "NO_COLOR": "1", "CLICOLOR": "0"}, True),
        ({"TERM": "xterm"}, False),
    ],
)
def test_colour_through_a_pipe(env, coloured):
    done = run("wire_report().print()", **env)
    assert done.stdout.decode().startswith(COLOURED_HEADING) is coloured
    assert (b"\x1b" in done.stdout) is coloured


def terminal_output(**env):
    pid, fd = pty.fork()
    if pid == 0:
        os.execve(sys.executable, [sys.executable, "-c", PRELUDE + "wire_report().print()"], environment(**env))
    chunks = []
    while True:
        try:
            chunk = os.read(fd, 4096)
        except OSError:
            break
        if not chunk:
            break
        chunks.append(chunk)
    os.close(fd)
    os.waitpid(pid, 0)
    # The terminal turns each line feed into a carriage return and a line feed.
    return b"".join(chunks).decode().replace("\r\n", "\n")


@pytest.mark.parametrize(
    "env, coloured",
    [
        ({"TERM": "xterm-256color"}, True),
        ({"TERM": "xterm-256color", "NO_COLOR": "1"}, False),
        ({"TERM": "dumb"}, False),
    ],
)
def test_colour_on_a_terminal(env, coloured):
    assert terminal_output(**env).startswith(COLOURED_HEADING) is coloured


def test_report_equality_follows_every_part():
    wire = lex(TOP, "top.sv")[4].span

    def build(labels, includes):
        report = Report(ReportKind.Error(), wire, "E1", "bad wire")
        for kind, msg in labels:
            report.label(wire, kind, msg)
        for name, text in includes:
            report.include(name, text)
        return report

    one = build([(ReportKind.Error(), "a"), (ReportKind.Note(), "b")], [("top.sv", TOP)])
    assert one == build([(ReportKind.Error(), "a"), (ReportKind.Note(), "b")], [("top.sv", TOP)])
    assert one != build([(ReportKind.Note(), "b"), (ReportKind.Error(), "a")], [("top.sv", TOP)])
    assert one != build([(ReportKind.Error(), "a"), (ReportKind.Note(), "b")], [("top.sv", TOP + " ")])
    assert one != Report(ReportKind.Warning(), wire, "E1", "bad wire")
    assert (one == 1) is False
    with pytest.raises(TypeError):
        hash(one)
    with pytest.raises(TypeError):
        one < one


def test_refused_label_leaves_the_report_unchanged():
    wire = lex(TOP, "top.sv")[4].span
    report = Report(ReportKind.Error(), wire, "E1", "bad wire")
    with pytest.raises(TypeError) as e:
        report.label(wire, ReportKind.Error(), 1)
    assert e.value.__notes__ == ["while processing 'msg'"]
    with pytest.raises(TypeError) as e:
        report.include("top.sv", None)
    assert e.value.__notes__ == ["while processing 'file_content'"]
    assert report == Report(ReportKind.Error(), wire, "E1", "bad wire")


def test_printing_takes_time_in_proportion_to_the_labels(tmp_path):
    # 100,000 labels, one a line, print in a fraction of a second; drawn line by line against
    # every label, as they once were, they took 20 seconds. The bound is generous for slow builds.
    count = 100_000
    path = tmp_path / "wires.sv"
    path.write_text("".join(f"  wire w{i};\n" for i in range(count)))
    names = [t.span for t in lex(path.read_text(), str(path)) if type(t.token).__name__ == "SimpleIdentifier"]
    report = Report(ReportKind.Error(), names[0], "E1", "many")
    for span in names:
        report.label(span, ReportKind.Error(), "here")
    saved = os.dup(1)
    try:
        with open(os.devnull, "wb") as sink:
            os.dup2(sink.fileno(), 1)
            start = time.perf_counter()
            report.print()
            took = time.perf_counter() - start
    finally:
        os.dup2(saved, 1)
        os.close(saved)
    assert took < 5, took


def test_a_report_under_a_huge_token_stays_short(tmp_path):
    # The excerpt and the messages keep the ends of the name: a name of 4 MB reports as one of 1 MB.
    path = tmp_path / "huge.sv"
    printed = []
    for length in (1 << 20, 4 << 20):
        path.write_text("module m; initial x = 1 " + "a" * length + ";\nendmodule\n")
        done = run("""\
            import kolva_python as kp
            src = open("huge.sv").read()
            kp.parse(src, "huge.sv", [], []).error.report().print()
        """, cwd=tmp_path)
        assert done.returncode == 0, done.stderr
        printed.append(done.stdout)
    assert printed[0] == printed[1]
    assert len(printed[1]) < 4096
    rows = printed[1].decode().splitlines()
    assert rows[1] == "   ╭─[ huge.sv:1:25 ]"
    assert rows[3] == " 1 │ module m; initial x = 1 " + "a" * 40 + "…" + "a" * 40 + ";"


def test_a_byte_order_mark_is_drawn_without_width():
    done = run("""\
        src = "\\ufeffmodule m;\\n"
        m = lex(src, "bom.sv")[1].span
        report = Report(ReportKind.Error(), m, "E1", "after a mark")
        report.label(m, ReportKind.Error(), "here")
        report.include("bom.sv", src)
        report.print()
    """)
    assert done.stdout.decode() == """\
[E1] Error: after a mark
   ╭─[ bom.sv:1:9 ]
   │
 1 │ \ufeffmodule m;
   │        ┬··
   │        ╰── here
───╯
""".replace("·", " ")


def test_printing_twice_draws_the_same():
    done = run("""\
        report = wire_report()
        report.print()
        report.print()
    """)
    assert done.stdout.decode() == WIRE_ROWS * 2


@pytest.mark.parametrize(
    "kind, heading, colour",
    [
        ("Error", "Error", "31"),
        ("Warning", "Warning", "33"),
        ("Advice", "Advice", "38;5;147"),
        ("Note", "note", "38;5;81"),
    ],
)
def test_each_kind_has_its_heading_and_colour(kind, heading, colour):
    done = run(f"""\
        wire = span_of(TOP, "top.sv", 4)
        report = Report(ReportKind.{kind}(), wire, "K1", "kinds")
        report.label(wire, ReportKind.{kind}(), "here")
        report.include("top.sv", TOP)
        report.print()
    """, CLICOLOR_FORCE="1")
    rows = done.stdout.decode()
    assert rows.startswith(f"\x1b[{colour}m[K1] {heading}:\x1b[0m kinds\n")
    assert f"\x1b[{colour}m╰\x1b[0m" in rows


def test_text_from_the_input_cannot_steer_the_terminal(tmp_path):
    # Control characters in a found token, a file name, a note and a report's own texts are drawn
    # with the pictures of the excerpt lines, whose own escape is drawn as ␛ too.
    (tmp_path / "bad\x1b[7m.svh").write_bytes(b'module m; localparam p = 1 "a\x1b[2J"; endmodule\n')
    done = run(f"""\
        import kolva_python as kp
        result = kp.parse('`include "bad\\x1b[7m.svh"\\n', "top\\x1b]0;x\\x07.sv", [{str(tmp_path)!r}], [])
        error = result.error
        error.report().print()
        report = Report(ReportKind.Error(), error.span, "E\\x1b1", "m\\x1b[31m\\tz\\nq")
        report.label(error.span, ReportKind.Error(), "l\\x9b1m")
        report.print()
    """)
    out = done.stdout.decode()
    assert done.returncode == 0, done.stderr
    assert "\x1b" not in out and "\x07" not in out and "\x9b" not in out
    assert out.startswith('[P1] Error: found string "a␛[2J", expected ')
    assert '╭─[ ' + str(tmp_path / "bad␛[7m.svh") + ':1:28 ]' in out
    assert 'Didn\'t expect string "a␛[2J"' in out
    assert "Note: Included from top␛]0;x␇.sv" in out
    assert "[E␛1] Error: m␛[31m  z q\n" in out
    assert "─ l\ufffd1m\n" in out


LABELLED = """\
span = span_of("module m;", PATH, 0)
report = Report(ReportKind.Error(), span, "E1", "x")
report.label(span, ReportKind.Error(), "here")
report.print()
"""
AT_THE_END = """\
from kolva_python import parse
parse("module m;", PATH, [], []).error.report().print()
"""


def printed(code, path):
    # A child process prints, so that a read that waited would fail the test by its timeout.
    return subprocess.run([sys.executable, "-c", PRELUDE + code.replace("PATH", repr(path))], capture_output=True,
                          env=environment(), check=False, timeout=60)


@pytest.mark.skipif(not os.path.exists("/proc/version"), reason="no /proc")
@pytest.mark.parametrize("code", [LABELLED, AT_THE_END], ids=["label", "end of input"])
def test_a_proc_file_is_drawn_as_a_regular_file_of_its_bytes(tmp_path, code):
    # It tells a size of 0 whatever it holds.
    copy = tmp_path / "version.sv"
    copy.write_bytes(open("/proc/version", "rb").read())
    proc, regular = printed(code, "/proc/version"), printed(code, str(copy))
    assert proc.returncode == 0, proc.stderr
    assert proc.stdout.decode() == regular.stdout.decode().replace(str(copy), "/proc/version")


@pytest.mark.parametrize("path, stdout, error", [
    pytest.param("pipe", b"[E1] Error: x\n", b"", id="fifo without writer"),
    pytest.param("/dev/zero", b"", b"OSError: File too large (os error 27)", id="endless device"),
])
def test_a_source_that_tells_no_size_is_read_to_its_end(tmp_path, path, stdout, error):
    if path == "pipe":
        path = str(tmp_path / "pipe.sv")
        os.mkfifo(path)
    if not os.path.exists(path):
        pytest.skip(f"{path} is not there")
    done = printed(LABELLED, path)
    assert done.stdout == stdout
    assert error in done.stderr
