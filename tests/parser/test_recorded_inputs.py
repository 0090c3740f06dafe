"""The parser's fast path against its plain pass over every source the Python tests parsed: the
session records them (tests/conftest.py) and the C++ differential check parses each, with
mutations, both ways."""
import os
import subprocess

import pytest

from conftest import CPP_TESTS, RECORDED


@pytest.mark.after_all_parses
def test_fast_and_plain_parses_agree_on_every_recorded_source():
    if not CPP_TESTS.exists():
        pytest.skip("the module does not come from a build with its C++ tests")
    recorded = list(RECORDED.glob("*.sv"))
    assert recorded, "no test parsed a source"
    child = subprocess.run([str(CPP_TESTS), "--gtest_filter=Differential.RecordedInputs", "--gtest_brief=1"],
                           env=dict(os.environ, KOLVA_RECORDED_INPUTS=str(RECORDED)), capture_output=True,
                           text=True, timeout=600)
    assert child.returncode == 0, child.stdout[-5000:] + child.stderr[-2000:]
    assert f"{len(recorded)} recorded sources" in child.stdout
