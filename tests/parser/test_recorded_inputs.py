"""The parser's fast path against its plain pass over every source the Python tests parsed: the
session records them (tests/conftest.py) and the C++ differential check parses each, with
mutations, both ways."""
import os
import subprocess

import pytest

# Every recorded source with its mutations, parsed both ways: minutes under the sanitizers on a
# busy machine, so the limit there only catches a hang.
TIMEOUT = 1800 if os.environ.get("KOLVA_SANITIZED") == "1" else 600


@pytest.mark.after_all_parses
def test_fast_and_plain_parses_agree_on_every_recorded_source(recorded_inputs):
    cpp_tests, recorded_dir = recorded_inputs
    if not cpp_tests.exists():
        pytest.skip("the module does not come from a build with its C++ tests")
    recorded = list(recorded_dir.glob("*.sv"))
    assert recorded, "no test parsed a source"
    child = subprocess.run([str(cpp_tests), "--gtest_filter=Differential.RecordedInputs", "--gtest_brief=1"],
                           env=dict(os.environ, KOLVA_RECORDED_INPUTS=str(recorded_dir)), capture_output=True,
                           text=True, timeout=TIMEOUT)
    assert child.returncode == 0, child.stdout[-5000:] + child.stderr[-2000:]
    assert f"{len(recorded)} recorded sources" in child.stdout
