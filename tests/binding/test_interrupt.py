"""Ctrl-C during a long call: the call stops within a second with KeyboardInterrupt, its threads
joined and its memory freed, and the next call is normal, also while another Python thread keeps
the interpreter busy. A handler of SIGINT that does not raise lets the call go on to its result,
and a call on another thread, where Python runs no handler, goes on too."""
import os
import signal
import subprocess
import sys
import time

import pytest

from conftest import SANITIZED

CHILD = r"""
import os, signal, sys, threading, time
import kolva_python as kp
what, copies, handler, beside = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
text = "module m; assign a = (b + c) * d[3]; always @(posedge clk) q <= {q[6:0], d}; endmodule\n" * copies
# Set either way: a child of a shell that ignores SIGINT (nohup, a script's background job)
# would otherwise inherit the ignoring.
if handler == "ignoring":
    signal.signal(signal.SIGINT, lambda signum, frame: None)
else:
    signal.signal(signal.SIGINT, signal.default_int_handler)
# The calls that take tokens get them made before the call.
tokens = {
    "preprocess_from_lex": lambda: kp.lex(text, "long.sv"),
    "parse_from_preprocess": lambda: kp.preprocess(text, "long.sv", [], []).tokens,
}.get(what, list)()
calls = {
    "lex": lambda: kp.lex(text, "long.sv"),
    "preprocess": lambda: kp.preprocess(text, "long.sv", [], []),
    "parse": lambda: kp.parse(text, "long.sv", [], []),
    "preprocess_from_lex": lambda: kp.preprocess_from_lex(tokens, [], []),
    "parse_from_preprocess": lambda: kp.parse_from_preprocess(tokens),
}

def kolva_threads():
    return sum(open(f"/proc/self/task/{task}/comm").read().strip() == "kolva-worker"
               for task in os.listdir("/proc/self/task"))

if beside == "busy":
    threading.Thread(target=lambda: [None for _ in iter(int, 1)], daemon=True).start()
print("calling", flush=True)
try:
    if beside == "on_a_thread":
        # SIGINT raises KeyboardInterrupt here, on the main thread, while the call goes on.
        outcomes, during = [], []
        threading.Thread(target=lambda: outcomes.append(type(calls[what]()).__name__)).start()
        while not outcomes:
            try:
                time.sleep(0.01)
            except KeyboardInterrupt:
                during.append(not outcomes)
        outcome = outcomes[0] + ("-interrupted-beside" if during == [True] else "")
    else:
        outcome = type(calls[what]()).__name__
except KeyboardInterrupt:
    outcome = "interrupted"
print(outcome, time.monotonic(), flush=True)
print("next", type(kp.parse("module m; endmodule", "next.sv", [], [])).__name__, kolva_threads(), flush=True)
"""

CALLS = ["lex", "preprocess", "parse"]
# The calls that take tokens: reading them alone takes seconds, millions of Python objects read.
FROM_TOKENS = ["preprocess_from_lex", "parse_from_preprocess"]


def interrupted_child(what, copies, handler, after, beside="alone"):
    """Runs `what` over `copies` lines in a child, `beside` another thread or not, sends it SIGINT
    `after` seconds into the call, and gives the lines it printed after the call and how long
    after SIGINT its call ended."""
    child = subprocess.Popen([sys.executable, "-c", CHILD, what, str(copies), handler, beside],
                             stdout=subprocess.PIPE, text=True, env=os.environ)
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


@pytest.mark.parametrize("beside", ["alone", "busy"])
@pytest.mark.parametrize("what", CALLS + [pytest.param(what, marks=pytest.mark.large) for what in FROM_TOKENS])
def test_ctrl_c_stops_a_long_call(what, beside):
    # About 32 MB: seconds of work, which SIGINT comes early in. The thread sanitizer's runtime
    # holds a signal back until the thread next calls into the C library, which reading tokens
    # does not: sanitized, they are few enough to be read by the time the bound runs out.
    copies = 10_000 if SANITIZED and what in FROM_TOKENS else 350_000
    outcome, took, rest = interrupted_child(what, copies, "default", 0.3, beside)
    assert outcome == "interrupted"
    assert took < 1.0
    assert rest == "next Ok 0\n"


@pytest.mark.large
@pytest.mark.parametrize("what", CALLS)
def test_a_handler_that_does_not_raise_lets_the_call_go_on(what):
    outcome, _, rest = interrupted_child(what, 20_000, "ignoring", 0.05)
    assert outcome in ("list", "Ok")
    assert rest == "next Ok 0\n"


@pytest.mark.large
@pytest.mark.parametrize("what", CALLS)
def test_a_call_on_another_thread_goes_on(what):
    # Long enough to be in flight when SIGINT comes.
    outcome, _, rest = interrupted_child(what, 20_000 if SANITIZED else 100_000, "default", 0.1, "on_a_thread")
    assert outcome in ("list-interrupted-beside", "Ok-interrupted-beside")
    assert rest == "next Ok 0\n"
