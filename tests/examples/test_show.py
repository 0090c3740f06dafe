"""The command of the README, examples/show.py, run as a user runs it: a child process in a
folder of its own."""
import os
import subprocess
import sys
from pathlib import Path

import pytest

import kolva_python

SHOW = Path(__file__).resolve().parents[2] / "examples" / "show.py"

HEADER = "`define WIDTH 8\n"
TOP = '`include "defs.svh"\nmodule `NAME;\n  parameter int W = `WIDTH;\nendmodule\n'


def show_env():
    env = dict(os.environ)
    env["PYTHONPATH"] = os.pathsep.join([os.path.dirname(kolva_python.__file__), env.get("PYTHONPATH", "")])
    env.pop("CLICOLOR_FORCE", None)
    return env


def show(cwd, *args, stdout=subprocess.PIPE):
    return subprocess.run([sys.executable, str(SHOW), *args], cwd=cwd, env=show_env(), stdout=stdout,
                          stderr=subprocess.PIPE, check=False, timeout=120)


@pytest.fixture
def project(tmp_path):
    (tmp_path / "include").mkdir()
    (tmp_path / "include" / "defs.svh").write_text(HEADER)
    (tmp_path / "top.sv").write_text(TOP)
    return tmp_path


def test_prints_the_tree_with_include_folders_and_defines(project):
    done = show(project, "-I", "include", "-D", "NAME=top", "-D", "UNUSED", "top.sv")
    assert (done.returncode, done.stderr) == (0, b"")
    lines = done.stdout.decode().splitlines()
    assert lines[:3] == ["top.sv", "SourceText 2:1-4:10", "  Description 2:1-4:10"]
    # Every node comes a line of its own, indented by its depth; a macro's use is its text.
    assert all(line.startswith("  ") for line in lines[3:])
    assert "            Identifier 2:8-2:13 `NAME" in lines


@pytest.mark.parametrize("args, code", [
    (["-D", "NAME=top", "top.sv"], "[PP22] Error: Error when reading defs.svh"),
    (["-I", "include", "top.sv"], "[PP11] Error: NAME has not been previously defined"),
], ids=["no_include_folder", "no_define"])
def test_prints_the_report_of_the_first_error(project, args, code):
    done = show(project, *args)
    assert done.returncode == 1
    assert done.stdout == b""
    assert done.stderr.decode().startswith(code + "\n")


def test_a_warning_is_not_the_error_reported(tmp_path):
    (tmp_path / "w.sv").write_text("`define A 1\n`define A 2\n`endif\n")
    done = show(tmp_path, "w.sv")
    assert done.returncode == 1
    assert done.stderr.decode().startswith("[PP1] Error: Unexpected `endif\n")




def test_files_that_cannot_be_read_are_one_line_each(project):
    (project / "latin1.sv").write_bytes(b"module caf\xe9;\nendmodule\n")
    os.mkfifo(project / "fifo.sv")
    done = show(project, "missing.sv", "include", "latin1.sv", "fifo.sv", "-I", "include", "-D", "NAME=top",
                "top.sv")
    assert done.returncode == 1
    assert done.stderr.decode() == (
        "show.py: missing.sv: No such file or directory\n"
        "show.py: include: Is a directory\n"
        "show.py: latin1.sv: not UTF-8 text (byte 10)\n"
        "show.py: fifo.sv: not a regular file\n")
    # The readable file after them is shown all the same.
    assert done.stdout.startswith(b"top.sv\nSourceText")


@pytest.mark.skipif(os.geteuid() == 0, reason="root reads every file")
def test_an_unreadable_file_is_one_line(project):
    (project / "top.sv").chmod(0)
    done = show(project, "top.sv")
    assert (done.returncode, done.stderr) == (1, b"show.py: top.sv: Permission denied\n")


def test_help_and_wrong_arguments(tmp_path):
    done = show(tmp_path, "--help")
    assert done.returncode == 0
    assert done.stdout.startswith(b"usage: show.py [-h] [-I DIR] [-D NAME[=VALUE]] [--depth N] [--kind NAME]")
    for args in [[], ["-D", "=1", "top.sv"], ["--depth", "-1", "top.sv"], ["--depth", "two", "top.sv"]]:
        done = show(tmp_path, *args)
        assert done.returncode == 2
        assert done.stderr.startswith(b"usage: show.py")
        assert b"Traceback" not in done.stderr


def test_a_closed_pipe_ends_quietly(project):
    # Enough modules that the tree fills the pipe many times over.
    (project / "many.sv").write_text("module m;\n  parameter int W = 8;\nendmodule\n" * 2000)
    reader, writer = os.pipe()
    os.close(reader)
    done = show(project, "many.sv", stdout=writer)
    os.close(writer)
    assert (done.returncode, done.stderr) == (1, b"")


# A module with an item from an included file, and parts left absent (no select after `a` or `b`).
ITEM = "logic a;\n"
ITEMS = 'module m;\n`include "item.svh"\n  assign a = b;\nendmodule\n'


@pytest.fixture
def items(project):
    (project / "include" / "item.svh").write_text(ITEM)
    (project / "items.sv").write_text(ITEMS)
    return project


@pytest.mark.parametrize("args, shown", [
    pytest.param([], [
        "items.sv",
        "SourceText 1:1-4:10",
        # An included file's node names its file; the tree's own nodes do not.
        "        NonPortModuleItem include/item.svh:1:1-1:9",
        "                        IntegerVectorType include/item.svh:1:1-1:6 logic",
        "        NonPortModuleItem 3:3-3:16",
        "                              Identifier 3:10-3:11 a",
        "                          Identifier 3:14-3:15 b",
    ], id="names_places_and_leaf_texts"),
    pytest.param(["--absent"], [
        "                        ConstantSelect (absent)",
        "                          ConstantBitSelect (absent)",
        "                          Identifier 3:14-3:15 b",
    ], id="absent"),
])
def test_the_tree_shows(items, args, shown):
    done = show(items, "-I", "include", *args, "items.sv")
    assert (done.returncode, done.stderr) == (0, b"")
    lines = done.stdout.decode().splitlines()
    assert [line for line in lines if line in shown] == shown
    assert ("(absent)" in done.stdout.decode()) == ("--absent" in args)


@pytest.mark.parametrize("args, out", [
    pytest.param(["--depth", "2"], [
        "SourceText 1:1-4:10",
        "  Description 1:1-4:10",
        "    ModuleDeclaration 1:1-4:10",
    ], id="depth"),
    pytest.param(["--depth", "0"], ["SourceText 1:1-4:10"], id="depth_0"),
    # Subtrees of either kind, with a node of a kind inside another's subtree shown there once.
    pytest.param(["--kind", "Expression", "--kind", "NetLvalue", "--kind", "Identifier"], [
        "Identifier 1:8-1:9 m",
        "Identifier include/item.svh:1:7-1:8 a",
        "NetLvalue 3:10-3:11",
        "  SelectionNetLvalue 3:10-3:11",
        "    PsOrHierarchicalNetIdentifier 3:10-3:11",
        "      HierarchicalNetIdentifier 3:10-3:11",
        "        HierarchicalIdentifier 3:10-3:11",
        "          Identifier 3:10-3:11 a",
        "Expression 3:14-3:15",
        "  Primary 3:14-3:15",
        "    HierarchicalIdentifier 3:14-3:15",
        "      Identifier 3:14-3:15 b",
    ], id="kinds"),
    pytest.param(["--kind", "Expression", "--depth", "1", "--absent"], [
        "Expression 3:14-3:15",
        "  Primary 3:14-3:15",
    ], id="kind_to_a_depth"),
    pytest.param(["--kind", "BitSelect"], [], id="kind_only_absent"),
])
def test_part_of_the_tree(items, args, out):
    done = show(items, "-I", "include", *args, "items.sv")
    assert (done.returncode, done.stderr) == (0, b"")
    assert done.stdout.decode().splitlines() == ["items.sv", *out]


@pytest.mark.parametrize("end", ["\n", "\r\n", "\r", "\f", "\u0085", "\u2028", "\u2029"],
                         ids=["lf", "crlf", "cr", "ff", "nel", "ls", "ps"])
def test_lines_end_as_reports_end_them(tmp_path, end):
    (tmp_path / "ends.sv").write_text(f"module m;{end}  wire c;{end}endmodule\n", newline="")
    done = show(tmp_path, "ends.sv")
    assert "                          Identifier 2:8-2:9 c" in done.stdout.decode().splitlines()


def test_places_agree_with_reports(tmp_path):
    # Columns count characters, here after a two-byte one, on a line after a form feed.
    line = '  parameter string S = "\u00e9", T = 1;'
    (tmp_path / "good.sv").write_text(f"module m;\f{line}\nendmodule\n")
    (tmp_path / "bad.sv").write_text(f"module m;\f{line.replace('T =', '+')}\nendmodule\n")
    good = show(tmp_path, "good.sv").stdout.decode()
    bad = show(tmp_path, "bad.sv").stderr.decode()
    assert "                          Identifier 2:29-2:30 T" in good.splitlines()
    assert "[ bad.sv:2:29 ]" in bad


def test_a_leaf_text_is_one_line(tmp_path):
    (tmp_path / "tab.sv").write_text('module m;\n  parameter string S = "a\tb";\nendmodule\n')
    done = show(tmp_path, "tab.sv")
    assert '                                    QuotedString 2:24-2:29 "a\\tb"' in done.stdout.decode().splitlines()


def test_each_file_s_tree_comes_under_its_name(items):
    done = show(items, "-I", "include", "-D", "NAME=top", "--depth", "0", "items.sv", "top.sv")
    assert done.stdout.decode() == "items.sv\nSourceText 1:1-4:10\ntop.sv\nSourceText 2:1-4:10\n"


@pytest.mark.parametrize("args, code, out, err", [
    pytest.param(["--quiet", "-D", "NAME=top", "items.sv", "top.sv"], 0, b"", b"", id="quiet_parsed"),
    pytest.param(["--quiet", "items.sv", "top.sv"], 1, b"", b"[PP11] Error: NAME has not been previously defined\n",
                 id="quiet_one_fails"),
    # The file that parses is shown all the same, before the report of the one that does not.
    pytest.param(["--depth", "0", "items.sv", "top.sv"], 1, b"items.sv\nSourceText 1:1-4:10\n",
                 b"[PP11] Error: NAME has not been previously defined\n", id="one_fails"),
    pytest.param(["--kind", "Identifer", "items.sv"], 2, b"",
                 b"show.py: error: --kind Identifer: no node kind of that name; the nearest: Identifier, ",
                 id="bad_kind"),
    pytest.param(["--kind", "Expression", "--kind", "xyzzy", "items.sv"], 2, b"",
                 b"show.py: error: --kind xyzzy: no node kind of that name\n", id="bad_kind_near_nothing"),
])
def test_exit_codes_and_reports(items, args, code, out, err):
    done = show(items, "-I", "include", *args)
    assert (done.returncode, done.stdout) == (code, out)
    if code == 2:
        assert done.stderr.startswith(b"usage: show.py")
        assert err in done.stderr
    else:
        assert done.stderr.startswith(err)


def test_a_copy_away_from_the_checkout_says_why_it_cannot_check_kinds(items):
    copy = items / "show.py"
    copy.write_bytes(SHOW.read_bytes())
    done = subprocess.run([sys.executable, str(copy), "--kind", "Expression", "items.sv"], cwd=items,
                          env=show_env(), capture_output=True, check=False, timeout=120)
    assert done.returncode == 2
    assert b"--kind needs the list of node kinds" in done.stderr
    assert show(items, "-I", "include", "--kind", "Expression", "items.sv").returncode == 0


def test_passes_mypy_strict(tmp_path):
    pytest.importorskip("mypy")
    done = subprocess.run([sys.executable, "-m", "mypy", "--strict", "--no-incremental", "--cache-dir",
                           str(tmp_path / "cache"), str(SHOW)], capture_output=True, text=True, cwd=tmp_path,
                          env=dict(os.environ, MYPYPATH=os.path.dirname(kolva_python.__file__)), check=False)
    assert done.returncode == 0, done.stdout + done.stderr
