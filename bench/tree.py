"""Tree benchmark: parse(), parse() with a full walk (`for n in root`) and lex() from Python,
side by side in one run with the peer (pyslang): SyntaxTree.fromText, fromText with
root.visit, and its lexer loop, over the design-unit file of bench/parse.py at each size.

Every figure is the best of --runs calls, each in a fresh interpreter, so that its peak RSS is
the call alone. `held` is the RSS that dropping the result gives back, the allocator having
handed back what it keeps of freed memory first, so that memory a call keeps for the next one
(arena blocks, allocator caches) is not counted as the result's; for the walks it is also given
per node of the tree. `kept` is that memory: the RSS the process holds once the result is
dropped, over what it held before the call, the allocator's cache handed back (for kolva, the
pooled arena blocks, at most 64 MiB and no more than the call held at once, and the tables a
first call fills). For reference, the C++ parse alone of the file's tokens (bench/parse_bench.cpp) is printed
beside each size.

Builds the module in build/bench unless --no-build; the peer's environment is made on first use.

    python bench/tree.py [--sizes 1 5 20] [--runs 3] [--no-build]
"""
import pathlib
import tempfile

from harness import cpp_program, options, peer_child, python_child, ready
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

# One call of `what` over the file at argv[1]: CALL sets `result` and `count`, OUTCOME names it.
CHILD = RSS + r"""
import sys
IMPORTS
path, what = sys.argv[1], sys.argv[2]
text = open(path, encoding="utf-8").read()
count = 0
before = rss_mb()
with measured() as m:
CALL
held_with = rss_mb()
outcome = OUTCOME
del result
after = rss_mb()
print(outcome, count, m.took, m.before, m.peak, held_with - after, after - before)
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
                global count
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


def best(child, path, what, runs):
    """The fastest of `runs` calls: (outcome, count, seconds, peak MB over the start, held MB,
    kept MB)."""
    results = []
    for _ in range(runs):
        out = child(path, what)
        results.append((out[0], int(out[1]), float(out[2]), float(out[4]) - float(out[3]), float(out[5]),
                        float(out[6])))
    return min(results, key=lambda r: r[2])


def figure(mb, result, what):
    outcome, count, took, peak, held, kept = result
    # Dropping a result that holds nothing can give back a page of noise, and so can a call.
    held = max(held, 0.0)
    kept = max(kept, 0.0)
    text = f"{mb / took:.1f} MB/s, peak +{peak:.0f} MB, held {held:.0f} MB, kept {kept:.0f} MB"
    unit = {"walk": "node", "lex": "token"}.get(what)
    if unit and count:
        text += f", {held * 2**20 / count:.0f} B/{unit}"
    return text


def main():
    parser = options(__doc__)
    parser.add_argument("--sizes", type=int, nargs="+", default=[1, 5, 20])
    parser.add_argument("--runs", type=int, default=3)
    args = ready(parser, "kolva_python", "kolva_parse_bench")
    kolva = lambda path, what: python_child(KOLVA_CHILD, path, what)
    peer = lambda path, what: peer_child(PEER_CHILD, path, what)
    rows = []
    with tempfile.TemporaryDirectory() as tmp:
        for size in args.sizes:
            path = pathlib.Path(tmp) / f"units-{size}.sv"
            bytes_, groups = make_input(size, path)
            mb = bytes_ / 1e6
            cpp = cpp_program("kolva_parse_bench", path, 3)
            print(f"input: {mb:.1f} MB, {groups} groups of design units; the C++ parse alone of its tokens "
                  f"{float(cpp['parse_mb_per_s']):.1f} MB/s")
            for what, our_label, peer_label in WHATS:
                a = best(kolva, path, what, args.runs)
                b = best(peer, path, what, args.runs)
                line = (f"{mb:.0f} MB", f"{our_label}: {figure(mb, a, what)}",
                        f"{peer_label}: {figure(mb, b, what)}", f"{b[2] / a[2]:.2f}x")
                counted = {"walk": "nodes", "lex": "tokens"}.get(what)
                extra = f" ({a[1]} {counted}, peer {b[1]})" if counted else f" ({a[0]}, peer {b[0]})"
                print("  " + " | ".join(line) + extra)
                rows.append(line)
    print()
    print("| Size | kolva | peer | kolva's speed over the peer's |")
    print("|---|---|---|---|")
    for row in rows:
        print("| " + " | ".join(row) + " |")


if __name__ == "__main__":
    main()
