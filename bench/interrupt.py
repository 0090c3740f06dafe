"""Interrupt benchmark: how long each call over about 32 MB of code (--copies lines) takes to end
with KeyboardInterrupt once SIGINT comes, sent --at seconds into the call (`end-0.1`: a tenth of
a second before the call would end alone, as measured first). Each row is one call; each figure
the median and the highest of --runs fresh processes, with what ended the calls (`interrupted`, or
the result's class where SIGINT came too late). The calls that take tokens get them made before
the call starts.

    python bench/interrupt.py --cpus 11-14 [--rows lex,preprocess,parse,preprocess_from_lex,parse_from_preprocess]
                              [--at 0.1,0.3,0.6,1.0,1.5,end-0.1] [--runs 5] [--copies 350000] [--no-build]
"""
import signal
import statistics
import subprocess
import sys
import time

from harness import add_rows, kolva_env, options, ready

CHILD = r"""
import signal, sys, time
import kolva_python as kp
what, copies = sys.argv[1], int(sys.argv[2])
text = "module m; assign a = (b + c) * d[3]; always @(posedge clk) q <= {q[6:0], d}; endmodule\n" * copies
signal.signal(signal.SIGINT, signal.default_int_handler)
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
print("calling", time.monotonic(), flush=True)
try:
    result = calls[what]()
    ended = time.monotonic()
    outcome = type(result).__name__
    try:
        # A SIGINT that comes after the call is Python's to handle: the result's drop goes first.
        del result
        time.sleep(0.5)
    except KeyboardInterrupt:
        pass
    print(outcome, ended, flush=True)
except KeyboardInterrupt:
    print("interrupted", time.monotonic(), flush=True)
"""

CALLS = ["lex", "preprocess", "parse", "preprocess_from_lex", "parse_from_preprocess"]


def run(what, copies, after):
    """What ended the call and the seconds from SIGINT to its end; with no `after`, no SIGINT, and
    the seconds the call took."""
    child = subprocess.Popen([sys.executable, "-c", CHILD, what, str(copies)], stdout=subprocess.PIPE, text=True,
                             env=kolva_env())
    try:
        word, started = child.stdout.readline().split()
        assert word == "calling"
        if after is not None:
            time.sleep(after)
            started = time.monotonic()
            child.send_signal(signal.SIGINT)
        outcome, ended = child.stdout.readline().split()
        child.stdout.read()
        assert child.wait(timeout=60) == 0
        return outcome, float(ended) - float(started)
    finally:
        child.kill()


def moments(text, whole):
    return [whole - float(at[len("end-"):]) if at.startswith("end-") else float(at) for at in text.split(",")]


def main():
    parser = options(__doc__)
    add_rows(parser, CALLS)
    parser.add_argument("--at", default="0.1,0.3,0.6,1.0,1.5,end-0.1")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--copies", type=int, default=350_000)
    args = ready(parser, "kolva_python")
    for what in args.rows:
        whole = min(run(what, args.copies, None)[1] for _ in range(2))
        print(f"{what}: {whole:.2f} s alone", flush=True)
        for at in moments(args.at, whole):
            outcomes, took = zip(*(run(what, args.copies, at) for _ in range(args.runs)))
            ms = [1000 * t for t in took if t >= 0]
            figures = f"median {statistics.median(ms):6.1f} ms, highest {max(ms):6.1f} ms" if ms else "no figure"
            print(f"  SIGINT at {at:.2f} s: {figures} ({', '.join(sorted(set(outcomes)))})", flush=True)


if __name__ == "__main__":
    main()
