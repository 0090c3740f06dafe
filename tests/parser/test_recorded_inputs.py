"""The parser's fast path against its plain pass over every source the Python tests parsed: the
session records them (tests/conftest.py) and the C++ differential check parses each, with
mutations, both ways."""
import os
import subprocess
from concurrent.futures import ThreadPoolExecutor

import pytest

# The check runs in shares, each a test of its own, so that the run shows progress and no test
# takes minutes on two cores; they run side by side on up to four of the cores this process may
# use, since a share with the suite's long inputs needs most of a gigabyte.
SHARES = 16
WORKERS = min(4, len(os.sched_getaffinity(0)))
# A share under the sanitizers on a busy machine takes minutes: the limit there only catches a hang.
TIMEOUT = 1800 if os.environ.get("KOLVA_SANITIZED") == "1" else 600


def check_share(cpp_tests, recorded_dir, share):
    return subprocess.run([str(cpp_tests), "--gtest_filter=Differential.RecordedInputs", "--gtest_brief=1"],
                          env=dict(os.environ, KOLVA_RECORDED_INPUTS=str(recorded_dir),
                                   KOLVA_RECORDED_SHARD=f"{share}/{SHARES}"),
                          capture_output=True, text=True, timeout=TIMEOUT)


@pytest.fixture(scope="module")
def share_checks(recorded_inputs):
    """The runs of the shares, queued once the session has parsed its sources."""
    cpp_tests, recorded_dir = recorded_inputs
    if not cpp_tests.exists():
        pytest.skip("the module does not come from a build with its C++ tests")
    with ThreadPoolExecutor(WORKERS) as pool:
        runs = [pool.submit(check_share, cpp_tests, recorded_dir, share) for share in range(SHARES)]
        yield runs
        for run in runs:
            run.cancel()


@pytest.fixture
def line_per_share(request):
    """Ends the line of progress after each share, which pytest ends only with the file otherwise:
    a run read through a pipe sees each share end, pytest naming the file again on each line."""
    yield
    reporter = request.config.pluginmanager.get_plugin("terminalreporter")
    if reporter is not None:
        reporter.currentfspath = None


@pytest.mark.after_all_parses
@pytest.mark.parametrize("share", range(SHARES), ids=lambda share: f"share {share + 1} of {SHARES}")
def test_fast_and_plain_parses_agree_on_every_recorded_source(recorded_inputs, share_checks, share, line_per_share):
    recorded = sorted(recorded_inputs[1].glob("*.sv"))
    assert recorded, "no test parsed a source"
    child = share_checks[share].result()
    assert child.returncode == 0, child.stdout[-5000:] + child.stderr[-2000:]
    assert f"{len(recorded[share::SHARES])} recorded sources" in child.stdout
