"""The README's set-up: it names what tools/run-tests installs, and CI's script runs its commands
(the suite's with the checks of the fast pass beside) and stops at the first that fails, with its
status (run from a copy whose `python` and `tools/run-tests` only note their calls and fail as
asked)."""
import os
import re
import shutil
import subprocess
import tomllib
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]

FAKE_PYTHON = """#!/bin/sh
echo "python $*" >> "$CALLS"
[ "$1 $2" = "-m pip" ] && exit "$PIP"
exit "$SHOW"
"""
FAKE_RUN_TESTS = """#!/bin/sh
echo "tools/run-tests $*" >> "$CALLS"
exit "$TESTS"
"""


def setup_section():
    return (ROOT / "README.md").read_text().split("## Set-up", 1)[1].split("\n## ", 1)[0]


def setup_commands():
    """The README's set-up commands, each `&&` list split into its commands."""
    lines = re.findall(r"```sh\n(.*?)\n```", setup_section(), re.S)
    return [command.strip() for line in lines for command in line.split("&&")]


def test_the_readme_names_the_test_packages_run_tests_installs():
    with open(ROOT / "pyproject.toml", "rb") as f:
        wanted = tomllib.load(f)["project"]["optional-dependencies"]["test"]
    text = " ".join(setup_section().split())
    for requirement in wanted:
        name = re.match(r"[A-Za-z0-9_.-]+", requirement)[0]
        assert re.search(rf"\b{re.escape(name)}\b", text), name


def executable(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)
    path.chmod(0o755)


@pytest.mark.parametrize("pip, show, tests, status, ran", [
    pytest.param(0, 0, 0, 0, 3, id="all pass"),
    pytest.param(3, 0, 0, 3, 1, id="install fails"),
    pytest.param(0, 4, 0, 4, 2, id="example fails"),
    pytest.param(0, 0, 5, 5, 3, id="tests fail"),
])
def test_ci_stops_at_the_first_failing_command(tmp_path, pip, show, tests, status, ran):
    copy = tmp_path / "checkout"
    for script in [".ci/run", "tools/step.sh"]:
        (copy / script).parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(ROOT / script, copy / script)
    executable(copy / "tools" / "run-tests", FAKE_RUN_TESTS)
    executable(tmp_path / "bin" / "python", FAKE_PYTHON)
    calls = tmp_path / "calls"
    env = dict(os.environ, PATH=f"{tmp_path / 'bin'}{os.pathsep}{os.environ['PATH']}", CALLS=str(calls),
               PIP=str(pip), SHOW=str(show), TESTS=str(tests))
    done = subprocess.run([str(copy / ".ci" / "run")], env=env, capture_output=True, text=True, timeout=60)
    assert done.returncode == status, done.stderr
    assert [line.strip() for line in calls.read_text().splitlines()] == setup_commands()[:ran]


def test_without_a_compiler_the_build_stops_with_one_line(tmp_path):
    # The cmake a build would run, not a launcher in front of it that needs PATH itself.
    where = tmp_path / "where.cmake"
    where.write_text('message(STATUS "${CMAKE_COMMAND}")')
    cmake = subprocess.run(["cmake", "-P", where], capture_output=True, text=True, check=True).stdout[3:].strip()
    (tmp_path / "empty").mkdir()
    env = {k: v for k, v in os.environ.items() if k not in ("CXX", "CC")}
    done = subprocess.run([cmake, "-S", ROOT, "-B", tmp_path / "build", "-G", "Ninja"], capture_output=True,
                          text=True, env=dict(env, PATH=str(tmp_path / "empty")), timeout=60)
    assert done.returncode != 0
    assert "  no C++ compiler on PATH: kolva needs g++ 12 or later (apt install g++)\n\n" in done.stderr

