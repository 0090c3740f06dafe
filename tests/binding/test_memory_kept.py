"""What a process keeps between calls: the memory calls reuse is bounded by the one 64 MiB a
process keeps (the block pool's and the included files' tokens), however many calls of whatever
sizes came before, and after a call stopped by Ctrl-C; within it, a warm call writes over the
pages of the last."""
import os
import signal
import subprocess
import sys
import time

import pytest

from conftest import SANITIZED, UNOPTIMISED

KEPT_BOUND = 64 << 20

CHILD = r"""
import os, signal, sys
import kolva_python as kp

def rss():
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")

calls = int(sys.argv[1])
line = "module m; assign a = (b + c) * d[3]; always @(posedge clk) q <= {q[6:0], d}; endmodule\n"
signal.signal(signal.SIGINT, signal.default_int_handler)
# What a first call sets up once for the process is not memory kept between calls.
kp.parse(line, "first.sv", [], [])
before = rss()
# Mixed sizes, each of lex, preprocess and parse: small calls after large ones as well.
sizes = [1, 40, 400, 4, 10_000, 40, 1, 4000, 1, 40, 400, 4, 1, 40, 1, 400]
kinds = [lambda text: kp.lex(text, "m.sv"), lambda text: kp.preprocess(text, "m.sv", [], []),
         lambda text: kp.parse(text, "m.sv", [], [])]
for i in range(calls):
    kinds[i % len(kinds)](line * sizes[i % len(sizes)])
print("calls", rss() - before, flush=True)
print("calling", flush=True)
try:
    kp.parse(line * 350_000, "long.sv", [], [])
    print("not interrupted", flush=True)
except KeyboardInterrupt:
    print("interrupted", rss() - before, flush=True)
"""


def kept_after_calls_and_an_interrupt(calls):
    """The bytes of RSS a child holds over what it held after its first call: after `calls` calls,
    and after a call stopped by SIGINT."""
    child = subprocess.Popen([sys.executable, "-c", CHILD, str(calls)], stdout=subprocess.PIPE,
                             text=True, env=os.environ)
    try:
        word, after_calls = child.stdout.readline().split()
        assert word == "calls"
        assert child.stdout.readline() == "calling\n"
        time.sleep(0.3)
        child.send_signal(signal.SIGINT)
        word, after_interrupt = child.stdout.readline().split()
        assert word == "interrupted"
        assert child.wait(timeout=60) == 0
    finally:
        child.kill()
    return int(after_calls), int(after_interrupt)


@pytest.mark.skipif(SANITIZED, reason="the sanitizers' own allocator keeps freed memory in quarantine")
@pytest.mark.skipif(UNOPTIMISED, reason="a thousand calls take minutes unoptimised; the pool is the same there")
def test_a_process_keeps_at_most_the_pool_bound_between_calls():
    after_calls, after_interrupt = kept_after_calls_and_an_interrupt(1000)
    assert after_calls <= KEPT_BOUND
    assert after_interrupt <= KEPT_BOUND


WARM_CHILD = r"""
import os, resource, sys
import kolva_python as kp

# On one CPU the tree is converted as the parse reads.
os.sched_setaffinity(0, {min(os.sched_getaffinity(0))})

def faults():
    return resource.getrusage(resource.RUSAGE_SELF).ru_minflt

text = sys.stdin.read()
for _ in range(2):
    result = kp.parse(text, "m.sv", [], [])
    entries = sum(1 for _ in result.root)
    del result
before = faults()
result = kp.parse(text, "m.sv", [], [])
print(faults() - before, entries)
"""

STATEMENTS = "  assign a = (b + c) * d[3];\n  always @(posedge clk) q <= {q[6:0], d};\n"
LARGE_MODULE = "module m;\n" + STATEMENTS * 4000 + "endmodule\n"


@pytest.mark.skipif(SANITIZED, reason="the sanitizers' shadow memory faults in beside every allocation")
def test_a_warm_call_writes_over_the_pages_of_the_last():
    child = subprocess.run([sys.executable, "-c", WARM_CHILD], input=LARGE_MODULE, capture_output=True,
                           text=True, env=os.environ, timeout=120, check=True)
    faults, entries = map(int, child.stdout.split())
    # Fresh pages for the tree alone would take a fault for every page of its 12-byte entries.
    assert faults < entries * 12 // 4096 // 4
