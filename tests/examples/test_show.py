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


def show(cwd, *args, stdout=subprocess.PIPE):
    env = dict(os.environ)
    env["PYTHONPATH"] = os.pathsep.join([os.path.dirname(kolva_python.__file__), env.get("PYTHONPATH", "")])
    env.pop("CLICOLOR_FORCE", None)
    return subprocess.run([sys.executable, str(SHOW), *args], cwd=cwd, env=env, stdout=stdout,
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
    module = f"{TOP.index('module')}..{TOP.index('endmodule') + len('endmodule')}"
    assert lines[0] == f"SourceText {module}"
    assert f"  Description {module}" in lines
    # Every node comes a line of its own, indented by its depth.
    assert all(line.startswith("  ") for line in lines[1:])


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


def test_byte_offsets_are_those_of_the_file_on_disk(tmp_path):
    (tmp_path / "crlf.sv").write_bytes(b"module a;\r\nendmodule\r\n")
    done = show(tmp_path, "crlf.sv")
    assert done.stdout.decode().splitlines()[0] == "SourceText 0..20"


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
    assert done.stdout.startswith(b"SourceText")


@pytest.mark.skipif(os.geteuid() == 0, reason="root reads every file")
def test_an_unreadable_file_is_one_line(project):
    (project / "top.sv").chmod(0)
    done = show(project, "top.sv")
    assert (done.returncode, done.stderr) == (1, b"show.py: top.sv: Permission denied\n")


def test_help_and_wrong_arguments(tmp_path):
    done = show(tmp_path, "--help")
    assert done.returncode == 0
    assert done.stdout.startswith(b"usage: show.py [-h] [-I DIR] [-D NAME[=VALUE]] FILE [FILE ...]\n")
    for args in [[], ["-D", "=1", "top.sv"]]:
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
