"""Memory benchmark of one call: what lex(), preprocess() and parse() from Python take for a
32 MiB file of design units (bench/parse.py's file), and what preprocess() and parse() take
for the include bomb: a 6 KB file that includes a 1 MiB header of 512 Ki tokens 64 times, more
than one call may produce. Each figure is one call in a fresh interpreter: its seconds, its CPU
seconds (user and system time of the process, from getrusage) and the peak RSS it adds, with the
outcome.

Builds the module in build/bench unless --no-build; --cpus LIST pins it to those CPUs.

    python bench/memory.py [--mib 32] [--cpus LIST] [--no-build]
"""
import pathlib
import tempfile

from harness import options, python_child, ready
from parse import make_input

CHILD = r"""
import sys
import kolva_python as kp
what, path, include = sys.argv[1], sys.argv[2], sys.argv[3]
text = open(path, encoding="utf-8").read()
with measured() as m:
    if what == "lex":
        result = kp.lex(text, path)
        outcome = f"{len(result)} tokens"
    elif what == "preprocess":
        result = kp.preprocess(text, path, [include], [])
        outcome = type(result).__name__
        outcome += f" {len(result.tokens)} tokens" if hasattr(result, "tokens") else f" {len(result.errors)} errors"
    else:
        result = kp.parse(text, path, [include], [])
        outcome = type(result).__name__
print(m.took, m.cpu, m.peak - m.before, outcome.replace(" ", "_"))
"""


def bomb(directory):
    (directory / "h.svh").write_text("a " * (1 << 19), encoding="utf-8")
    top = directory / "bomb.sv"
    top.write_text("".join(f'`include "h.svh" // inclusion {i:02d} of the 1 MiB header{"." * 50}\n'
                           for i in range(64)), encoding="utf-8")
    return top


def main():
    parser = options(__doc__)
    parser.add_argument("--mib", type=int, default=32)
    args = ready(parser, "kolva_python")
    print("| Input | Call | Seconds | CPU seconds | Peak RSS added | Outcome |")
    print("|---|---|---|---|---|---|")
    with tempfile.TemporaryDirectory() as tmp:
        directory = pathlib.Path(tmp)
        source = directory / "units.sv"
        size, _ = make_input(args.mib * 2**20 / 1e6, source)
        cases = [(f"{size / 2**20:.0f} MiB of design units", source, what) for what in ("lex", "preprocess", "parse")]
        top = bomb(directory)
        cases += [(f"include bomb ({top.stat().st_size / 1000:.0f} KB, 64 x 1 MiB)", top, what)
                  for what in ("preprocess", "parse")]
        for name, path, what in cases:
            seconds, cpu, added, outcome = python_child(CHILD, what, path, directory)
            print(f"| {name} | `{what}()` | {float(seconds):.2f} | {float(cpu):.2f} | {float(added):.0f} MB "
                  f"| {outcome.replace('_', ' ')} |")


if __name__ == "__main__":
    main()
