"""The parser's fast path against its plain pass over every source the Python tests parsed: the
session records them (tests/conftest.py) and the C++ differential check parses each, with
mutations, both ways."""
import os
import subprocess

import pytest


@pytest.mark.after_all_parses
def test_fast_and_plain_parses_agree_on_every_recorded_source(recorded_inputs):
    cpp_tests, recorded_dir = recorded_inputs
    if not cpp_tests.exists():
        pytest.skip("the module does not come from a build with its C++ tests")
    recorded = list(recorded_dir.glob("*.sv"))
    assert recorded, "no test parsed a source"
    child = subprocess.run([str(cpp_tests), "--gtest_filter=Differential.RecordedInputs", "--gtest_brief=1"],
                           env=dict(os.environ, KOLVA_RECORDED_INPUTS=str(recorded_dir)), capture_output=True,
                           text=True, timeout=600)
    assert child.returncode == 0, child.stdout[-5000:] + child.stderr[-2000:]
    assert f"{len(recorded)} recorded sources" in child.stdout
