"""Ctrl-C during a long call: the call stops within a second with KeyboardInterrupt, its threads
joined and its memory freed, and the next call is normal. A handler of SIGINT that does not
raise lets the call go on to its result."""
import os
import signal
import subprocess
import sys
import time

import pytest

CHILD = r"""
import signal, sys, time
import kolva_python as kp
what, copies, handler = sys.argv[1], int(sys.argv[2]), sys.argv[3]
text = "module m; assign a = (b + c) * d[3]; always @(posedge clk) q <= {q[6:0], d}; endmodule\n" * copies
# Set either way: a child of a shell that ignores SIGINT (nohup, a script's background job)
# would otherwise inherit the ignoring.
if handler == "ignoring":
    signal.signal(signal.SIGINT, lambda signum, frame: None)
else:
    signal.signal(signal.SIGINT, signal.default_int_handler)
calls = {
    "lex": lambda: kp.lex(text, "long.sv"),
    "preprocess": lambda: kp.preprocess(text, "long.sv", [], []),
    "parse": lambda: kp.parse(text, "long.sv", [], []),
}
print("calling", flush=True)
try:
    outcome = type(calls[what]()).__name__
except KeyboardInterrupt:
    outcome = "interrupted"
print(outcome, time.monotonic(), flush=True)
print("next", type(kp.parse("module m; endmodule", "next.sv", [], [])).__name__, flush=True)
"""

CALLS = ["lex", "preprocess", "parse"]


def interrupted_child(what, copies, handler, after):
    """Runs `what` over `copies` lines in a child, sends it SIGINT `after` seconds into the call,
    and gives the lines it printed after the call and how long after SIGINT its call ended."""
    child = subprocess.Popen([sys.executable, "-c", CHILD, what, str(copies), handler], stdout=subprocess.PIPE,
                             text=True, env=os.environ)
    try:
        assert child.stdout.readline() == "calling\n"
        time.sleep(after)
        sent = time.monotonic()
        child.send_signal(signal.SIGINT)
        outcome, ended = child.stdout.readline().split()
        rest = child.stdout.read()
        assert child.wait(timeout=60) == 0
    finally:
        child.kill()
    return outcome, float(ended) - sent, rest


@pytest.mark.parametrize("what", CALLS)
def test_ctrl_c_stops_a_long_call(what):
    # About 32 MB: seconds of work, which SIGINT comes early in.
    outcome, took, rest = interrupted_child(what, 350_000, "default", 0.3)
    assert outcome == "interrupted"
    assert took < 1.0
    assert rest == "next Ok\n"


@pytest.mark.parametrize("what", CALLS)
def test_a_handler_that_does_not_raise_lets_the_call_go_on(what):
    outcome, _, rest = interrupted_child(what, 20_000, "ignoring", 0.05)
    assert outcome in ("list", "Ok")
    assert rest == "next Ok\n"
