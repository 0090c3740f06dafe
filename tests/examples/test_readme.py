"""The Python snippets of the README's "Using it from Python", run one after another as a user
would paste them, from the top of the checkout, and read by mypy --strict."""
import os
import re
import subprocess
import sys
from pathlib import Path

import pytest

import kolva_python

ROOT = Path(__file__).resolve().parents[2]
MODULE_DIR = os.path.dirname(kolva_python.__file__)


def snippets():
    readme = (ROOT / "README.md").read_text()
    section = readme.split("## Using it from Python", 1)[1].split("\n## ", 1)[0]
    return re.findall(r"```python\n(.*?)```", section, re.S)


def run(code):
    env = dict(os.environ)
    env["PYTHONPATH"] = os.pathsep.join([MODULE_DIR, env.get("PYTHONPATH", "")])
    env.pop("CLICOLOR_FORCE", None)
    return subprocess.run([sys.executable, "-c", code], cwd=ROOT, env=env, capture_output=True, text=True,
                          check=False, timeout=120)


def test_the_snippets_run_and_print_what_they_say():
    code = snippets()
    assert len(code) == 3
    done = run("\n".join(code))
    assert done.returncode == 0, done.stderr
    lines = done.stdout.splitlines()
    assert lines[:4] == ["fifo 426 430", "top 498 501", "helper 638 644", "w"]
    assert lines[4].startswith("[P1] Error: found identifier 'w'")
    assert "memory.sv:2:14" in lines[5]


def test_the_match_reports_the_first_error_not_a_warning_before_it(tmp_path):
    source = tmp_path / "warned.sv"
    source.write_text("`define A 1\n`define A 2\n`endif\n")
    first, match = snippets()[:2]
    done = run(first.replace('"examples/design_units.sv"', repr(str(source))) + match)
    assert done.returncode == 0, done.stderr
    assert done.stderr.startswith("[PP1] Error: Unexpected `endif\n")


def test_the_snippets_pass_mypy_strict(tmp_path):
    pytest.importorskip("mypy")
    example = tmp_path / "readme.py"
    example.write_text("\n".join(snippets()))
    done = subprocess.run([sys.executable, "-m", "mypy", "--strict", "--no-incremental", "--cache-dir",
                           str(tmp_path / "cache"), str(example)], capture_output=True, text=True, cwd=tmp_path,
                          env=dict(os.environ, MYPYPATH=MODULE_DIR), check=False)
    assert done.returncode == 0, done.stdout + done.stderr
