"""Tree benchmark: parse(), parse() with a full walk (`for n in root`) and lex() from Python,
side by side in one run with the peer (pyslang): SyntaxTree.fromText, fromText with
root.visit, and its lexer loop, over the design-unit file of bench/parse.py at each size.

Each speed comes with the CPU milliseconds per MB of its call (user and system time of the
process, from getrusage). The cold figures are the best of --runs calls, each the first in a fresh
interpreter, so that its peak RSS is the call alone. `held` is the RSS that dropping the result
gives back, the allocator having handed back what it keeps of freed memory first, so that memory
a call keeps for the next one (arena blocks, allocator caches) is not counted as the result's;
for the walks it is also given per node of the tree. `kept` is that memory: the RSS the process
holds once the result is dropped over what it held before the call, the allocator's cache handed
back (for kolva, the pooled arena blocks, at most 64 MiB and no more than the call held at once,
and the tables a first call fills). The warm figures of parse() and the walk,
and of the peer's, are the best of --passes calls made after the first run's cold one, in the
same interpreter. For reference, the C++ parse alone of the file's tokens (bench/parse_bench.cpp)
is printed beside each size.

Builds the module in build/bench unless --no-build; the peer's environment is made on first use;
--cpus LIST pins ours and the peer to those CPUs.

    python bench/tree.py [--sizes 1 5 20] [--runs 3] [--passes 5] [--cpus LIST] [--no-build]
"""
import collections
import pathlib
import tempfile

from harness import cpp_program, options, peer_child, python_child, ready, speed
from parse import make_input

# The current RSS, beside the peak that MEASURED reads. Memory the allocator keeps after a call
# frees it is handed back first, so that the difference dropping the result makes is its own.
RSS = r"""
import ctypes, os
def rss_mb():
    ctypes.CDLL(None).malloc_trim(0)
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * os.sysconf("SC_PAGE_SIZE") / 2**20
"""

# One call of `what` over the file at argv[1], then argv[3] more for the warm figures: CALL sets
# `result` and `count`, OUTCOME names it.
CHILD = RSS + r"""
import sys
IMPORTS
path, what, passes = sys.argv[1], sys.argv[2], int(sys.argv[3])
text = open(path, encoding="utf-8").read()

def call():
    count = 0
CALL
    return result, count

before = rss_mb()
with measured() as m:
    result, count = call()
held_with = rss_mb()
outcome = OUTCOME
del result
after = rss_mb()
held, kept = held_with - after, after - before
warm = None
for _ in range(passes):
    with measured() as w:
        result, _ = call()
    del result
    warm = w if warm is None or w.took < warm.took else warm
warm = warm or m
print(outcome, count, m.took, m.cpu, m.before, m.peak, held, kept, warm.took, warm.cpu)
"""

KOLVA_CALL = r"""
    if what == "lex":
        result = kolva_python.lex(text, path)
        count = len(result)
    else:
        result = kolva_python.parse(text, path, [], [])
        if what == "walk":
            for n in result.root:
                count += 1
            del n
"""

PEER_CALL = r"""
    if what == "lex":
        manager = pyslang.SourceManager()
        lexer = parsing.Lexer(manager.assignText(text), pyslang.BumpAllocator(), pyslang.Diagnostics(), manager)
        end = parsing.TokenKind.EndOfFile
        while lexer.lex().kind != end:
            count += 1
        result = lexer
    else:
        result = syntax.SyntaxTree.fromText(text, path)
        if what == "walk":
            def visit(node):
                nonlocal count
                count += 1
            result.root.visit(visit)
"""

KOLVA_CHILD = (CHILD.replace("IMPORTS", "import kolva_python").replace("CALL", KOLVA_CALL.strip("\n"))
               .replace("OUTCOME", "type(result).__name__"))
PEER_CHILD = (CHILD.replace("IMPORTS", "import pyslang\nfrom pyslang import parsing, syntax")
              .replace("CALL", PEER_CALL.strip("\n"))
              .replace("OUTCOME", '"lexed" if what == "lex" else f"{len(result.diagnostics)}-diagnostics"'))

WHATS = (("parse", "parse()", "fromText"), ("walk", "parse() + walk", "fromText + visit"),
         ("lex", "lex()", "lexer loop"))
# The calls whose warm figures are measured too.
WARM = ("parse", "walk")


# What a child measured: the cold call's figures, then the warm calls' best.
Result = collections.namedtuple("Result", "outcome count took cpu peak held kept warm_took warm_cpu")


def best(child, path, what, runs, passes):
    """The cold call that was fastest of `runs` children, with the warm figures of the first
    child's `passes` more calls."""
    results = []
    for run in range(runs):
        out = child(path, what, passes if run == 0 else 0)
        results.append(Result(out[0], int(out[1]), float(out[2]), float(out[3]), float(out[5]) - float(out[4]),
                              float(out[6]), float(out[7]), float(out[8]), float(out[9])))
    fastest = min(results, key=lambda r: r.took)
    return fastest._replace(warm_took=results[0].warm_took, warm_cpu=results[0].warm_cpu)


def figure(mb, result, what):
    # Dropping a result that holds nothing can give back a page of noise, and so can a call.
    held, kept = max(result.held, 0.0), max(result.kept, 0.0)
    text = f"{speed(mb, result.took, result.cpu)}, peak +{result.peak:.0f} MB, held {held:.0f} MB, kept {kept:.0f} MB"
    unit = {"walk": "node", "lex": "token"}.get(what)
    if unit and result.count:
        text += f", {held * 2**20 / result.count:.0f} B/{unit}"
    return text


def main():
    parser = options(__doc__)
    parser.add_argument("--sizes", type=int, nargs="+", default=[1, 5, 20])
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--passes", type=int, default=5)
    args = ready(parser, "kolva_python", "kolva_parse_bench")
    kolva = lambda path, what, passes: python_child(KOLVA_CHILD, path, what, passes)
    peer = lambda path, what, passes: peer_child(PEER_CHILD, path, what, passes)
    rows = []
    with tempfile.TemporaryDirectory() as tmp:
        for size in args.sizes:
            path = pathlib.Path(tmp) / f"units-{size}.sv"
            bytes_, groups = make_input(size, path)
            mb = bytes_ / 1e6
            cpp = cpp_program("kolva_parse_bench", path, 3)
            print(f"input: {mb:.1f} MB, {groups} groups of design units; the C++ parse alone of its tokens "
                  f"{speed(mb, float(cpp['parse_seconds']), float(cpp['parse_cpu_seconds']))}")
            warm_rows = []
            for what, our_label, peer_label in WHATS:
                passes = args.passes if what in WARM else 0
                a = best(kolva, path, what, args.runs, passes)
                b = best(peer, path, what, args.runs, passes)
                line = (f"{mb:.0f} MB", f"{our_label}: {figure(mb, a, what)}",
                        f"{peer_label}: {figure(mb, b, what)}", f"{b.took / a.took:.2f}x", f"{a.cpu / b.cpu:.2f}x")
                counted = {"walk": "nodes", "lex": "tokens"}.get(what)
                extra = f" ({a.count} {counted}, peer {b.count})" if counted else f" ({a.outcome}, peer {b.outcome})"
                print("  " + " | ".join(line) + extra)
                rows.append(line)
                if passes:
                    warm = f"warm, best of {passes}"
                    warm_rows.append((f"{mb:.0f} MB", f"{our_label} {warm}: {speed(mb, a.warm_took, a.warm_cpu)}",
                                      f"{peer_label} {warm}: {speed(mb, b.warm_took, b.warm_cpu)}",
                                      f"{b.warm_took / a.warm_took:.2f}x", f"{a.warm_cpu / b.warm_cpu:.2f}x"))
            for line in warm_rows:
                print("  " + " | ".join(line))
            rows += warm_rows
    print()
    print("| Size | kolva | peer | kolva's speed over the peer's | kolva's CPU over the peer's |")
    print("|---|---|---|---|---|")
    for row in rows:
        print("| " + " | ".join(row) + " |")


if __name__ == "__main__":
    main()
