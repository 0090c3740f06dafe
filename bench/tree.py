"""Tree benchmark: parse() from Python side by side in one run with the peer (pyslang) and its
SyntaxTree.fromText, in rows that --rows selects (all by default):

- sizes: parse(), parse() with a full walk (`for n in root`) and lex() against fromText,
  fromText with root.visit and the peer's lexer loop, over the design-unit file of
  bench/parse.py at each of --sizes MB;
- uvm: UVM's package (uvm-core/src/uvm_pkg.sv with uvm-core/src to include from), clean and
  with one error: a copy of the library whose comps/uvm_comps.svh ends in BROKEN_CLASS;
- codebase: the corpus's units in turn in one interpreter per tool, as a linter or a build runs
  them (the `.sv` files under src/ and test/ of common_cells and axi, each with the include
  directories of the corpus's README, then UVM's package): the sum of the calls and the ten
  slowest units, leaving out of both sums a unit that either tool refuses; then axi's package as
  the first unit of a fresh process, its first call against its second;
- large: about --mb MB of real code (bench/parse.py's corpus as one text, repeated whole) and of
  design units: parse() warm and cold against fromText, beside kolva_parse_bench's whole call;
- small: two small testbench files of axi, each in a fresh process: the import, the first call
  and the second;
- pool: the common_cells and axi units of the codebase row handed to a ThreadPoolExecutor of each
  of --threads threads on each of --cpu-counts CPUs, beside the peer's same run;
- cpus: the large row's inputs on each of --cpu-counts CPUs: parse() and the C++ whole call, warm
  and cold, their CPU per MB and peaks, each over its figure on the fewest CPUs.

A count of CPUs is the last CPUs of those the script runs on (--cpus 4-7: 7, then 6-7, then 4-7),
set on every child before it starts.

Each speed comes with the CPU milliseconds per MB of its call (user and system time of the
process, from getrusage). In the sizes rows the cold figures are the best of --runs calls, each
the first in a fresh interpreter, so that its peak RSS is the call alone. `held` is the RSS that
dropping the result gives back, the allocator having handed back what it keeps of freed memory
first, so that memory a call keeps for the next one (arena blocks, allocator caches) is not
counted as the result's; for the walks it is also given per node of the tree. `kept` is that
memory: the RSS the process holds once the result is dropped over what it held before the call,
the allocator's cache handed back (for kolva, the pooled arena blocks, at most 64 MiB and no more
than the call held at once, and the tables a first call fills). The warm figures of parse() and
the walk, and of the peer's, are the best of --passes calls made after the first run's cold one,
in the same interpreter. For reference, the C++ parse alone of the file's tokens
(bench/parse_bench.cpp) is printed beside each size.

The other rows measure every figure in --processes fresh processes (5), ours and the peer's in
turn so that both meet the same state of the machine, and give the median with the lowest and
highest beside it; a ratio is one of medians. A call is timed with its text in hand (read as
bytes and decoded before), the peer's with the SourceManager it makes and gives the include
directories; dropping the result is not timed. Cold is the first call of a process (after the
import), warm the best of --passes calls after it in the same process; a peak is the RSS the
first call (or a whole pass of units) added. The peer must report no error where ours gives
`Ok`, and an error where ours refuses.

Builds the module in build/bench unless --no-build; the peer's environment is made on first use;
--cpus LIST pins ours and the peer to those CPUs.

    python bench/tree.py [--rows sizes,uvm,codebase,large,small,pool,cpus] [--sizes 1 5 20] [--runs 3]
                         [--passes 5] [--processes 5] [--mb 20] [--cpu-counts 1 2 4] [--threads 1 2 4]
                         [--corpus DIR] [--cpus LIST] [--no-build]
"""
import collections
import functools
import json
import os
import pathlib
import shutil
import statistics
import sys
import tempfile
import time

from harness import (CORPUS, UVM_INCLUDES, UVM_PACKAGE, add_rows, busy, child_output, corpus_concatenation,
                     corpus_design_files, cpp_program, kolva_env, load, options, peer_child, peer_python, python_child,
                     ready, speed, write_manifest)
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


def size_rows(args, tmp):
    """The rows of the generated file at each of --sizes MB: parse(), the walk and lex()."""
    kolva = lambda path, what, passes: python_child(KOLVA_CHILD, path, what, passes)
    peer = lambda path, what, passes: peer_child(PEER_CHILD, path, what, passes)
    rows = []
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


# The rows of real code and of first calls (see above for how their figures are made).

# What a tool's children run, by the marker lines of the programs below: the import, one call over
# `text` (named `path`, with the include directories `includes`), what it gave (`outcome`, "Ok" or
# what refused it) and the drop of its result.
KOLVA_TOOL = {
    "IMPORT": "import kolva_python",
    "CALL": "result = kolva_python.parse(text, path, includes, [])",
    "OUTCOME": "outcome = \"Ok\" if isinstance(result, kolva_python.ParserResult.Ok) else type(result).__name__",
    "DROP": "del result",
}
PEER_TOOL = {
    "IMPORT": "import pyslang",
    "CALL": "manager = pyslang.SourceManager()\n"
            "for directory in includes:\n"
            "    manager.addUserDirectories(directory)\n"
            "result = pyslang.syntax.SyntaxTree.fromText(text, manager, \"source\", path)",
    # Its warnings (the dangling-else ones on axi) are no refusal.
    "OUTCOME": "errors = sum(1 for diagnostic in result.diagnostics if diagnostic.isError())\n"
               "outcome = f\"{errors} errors\" if errors else \"Ok\"",
    "DROP": "del result, manager",
}
TOOLS = ("ours", "peer")

# One file in a fresh interpreter (argv: the file, the calls after the first, the include
# directories): the import's seconds, then each call's seconds, CPU seconds and the peak RSS it
# added in MB, and what each gave.
CALLS = r"""
import json, sys
start = time.perf_counter()
IMPORT
imported = time.perf_counter() - start
path, passes, includes = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
with open(path, "rb") as f:
    text = f.read().decode("utf-8")
calls, outcomes = [], []
for _ in range(1 + passes):
    with measured() as m:
        CALL
    calls.append((m.took, m.cpu, m.peak - m.before))
    OUTCOME
    outcomes.append(outcome)
    DROP
print(json.dumps({"import": imported, "calls": calls, "outcomes": outcomes}))
"""

# The units of a manifest in turn in one interpreter, each read before the calls: each call's
# seconds, CPU seconds and outcome, and the peak RSS the whole pass added.
UNITS_IN_TURN = r"""
import json, sys
IMPORT
units = [line.split("\t") for line in open(sys.argv[1], encoding="utf-8").read().splitlines()]
texts = [(fields[0], fields[1:], open(fields[0], "rb").read().decode("utf-8")) for fields in units]
calls = []
with measured() as whole:
    for path, includes, text in texts:
        with measured() as m:
            CALL
        OUTCOME
        calls.append((m.took, m.cpu, outcome))
        DROP
print(json.dumps({"calls": calls, "peak": whole.peak - whole.before}))
"""


def program(template, tool):
    """`template` with each marker line replaced by the tool's code, at the marker's indentation."""
    lines = []
    for line in template.splitlines():
        code = tool.get(line.strip())
        indent = line[:len(line) - len(line.lstrip())]
        lines += [indent + part for part in code.splitlines()] if code else [line]
    return "\n".join(lines) + "\n"


def run_tool(tool, template, *args, cpus=None):
    """What a child of `tool` ("ours" or "peer") running `template` printed, as JSON."""
    if tool == "ours":
        out = child_output(sys.executable, program(template, KOLVA_TOOL), *args, env=kolva_env(), cpus=cpus)
    else:
        out = child_output(peer_python(), program(template, PEER_TOOL), *args, cpus=cpus)
    return json.loads(out)


def interleaved(processes, jobs):
    """Runs each job of `jobs` (a name and a call) once per process round, in turn, so that every
    job meets each state of the machine; gives each name its results, one per process."""
    results = collections.defaultdict(list)
    for _ in range(processes):
        for name, job in jobs.items():
            results[name].append(job())
    return results


Spread = collections.namedtuple("Spread", "median low high")


def spread(values):
    values = sorted(values)
    return Spread(statistics.median(values), values[0], values[-1])


def median(values):
    return spread(values).median


def wall(seconds):
    """The median of `seconds` with the lowest and highest, in milliseconds."""
    s = spread(seconds)
    return f"{s.median * 1e3:.1f} ms ({s.low * 1e3:.1f}-{s.high * 1e3:.1f})"


def ms(calls):
    """The median time of `calls` (seconds and CPU seconds each) with the lowest and highest, and
    the median CPU time."""
    return f"{wall([call[0] for call in calls])}, {median([call[1] for call in calls]) * 1e3:.1f} CPU ms"


def mb_per_s(mb, calls):
    """The median speed of `calls` with the lowest and highest, and the median CPU ms per MB."""
    s = spread([call[0] for call in calls])
    return (f"{mb / s.median:.1f} MB/s ({mb / s.high:.1f}-{mb / s.low:.1f}), "
            f"{1000 * median([call[1] for call in calls]) / mb:.1f} CPU ms/MB")


def ratio(theirs, mine, field=0):
    """Theirs over mine, a ratio of the medians of the calls' seconds (field 0) or CPU seconds (1)."""
    return f"{median([c[field] for c in theirs]) / median([c[field] for c in mine]):.2f}x"


def peak(values):
    return f"+{median(values):.0f} MB"


def first_calls(results):
    return [r["calls"][0] for r in results]


def warm_calls(results):
    """The fastest of the calls after the first, in each process."""
    return [min(r["calls"][1:], key=lambda call: call[0]) for r in results]


def first_peaks(results):
    return [r["calls"][0][2] for r in results]


def expect(results, wanted, what):
    """Stops the run where a call gave other than `wanted` ("Ok", or "refused" for any refusal)."""
    for outcome in (o for r in results for o in r["outcomes"]):
        if (outcome == "Ok") != (wanted == "Ok"):
            raise SystemExit(f"{what} gave {outcome}, not {wanted}: the figures would not compare")


def conditions():
    """How busy other work kept this run's CPUs just before a row, and the machine's load."""
    cpus = sorted(os.sched_getaffinity(0))
    print(f"\n(busy {busy(cpus):.2f} of CPUs {','.join(map(str, cpus))} in the second before, load {load()})",
          flush=True)


def header(*columns):
    """A table's header, after a blank line, so that the table stands apart from the lines before it."""
    print()
    print("| " + " | ".join(columns) + " |")
    print("|" + "---|" * len(columns))


def row(*cells):
    print("| " + " | ".join(cells) + " |", flush=True)


def uvm_package(corpus):
    return corpus / UVM_PACKAGE, [corpus / i for i in UVM_INCLUDES]


# The class with one error that the UVM row appends to a copy of the library.
BROKEN_CLASS = "class kolva_bench_broken; function void f(); x = ; endfunction endclass"
BROKEN_FILE = "comps/uvm_comps.svh"


def broken_uvm(corpus, tmp):
    """A copy of UVM's library with BROKEN_CLASS appended to one of its headers, and its package."""
    library = pathlib.Path(tmp) / "uvm-src"
    shutil.copytree(corpus / UVM_INCLUDES[0], library)
    header_file = library / BROKEN_FILE
    header_file.chmod(0o644)
    text = header_file.read_bytes()
    header_file.write_bytes(text + (b"" if text.endswith(b"\n") else b"\n") + BROKEN_CLASS.encode() + b"\n")
    return library / pathlib.Path(UVM_PACKAGE).relative_to(UVM_INCLUDES[0]), [library]


def uvm_row(args, tmp):
    """UVM's package, clean and with one error in one of its classes: the first call of a process
    and the best of --passes later ones, ours and the peer's."""
    inputs = {"clean": uvm_package(args.corpus), "with one error": broken_uvm(args.corpus, tmp)}
    jobs = {(name, tool): functools.partial(run_tool, tool, CALLS, path, args.passes, *includes)
            for name, (path, includes) in inputs.items() for tool in TOOLS}
    conditions()
    results = interleaved(args.processes, jobs)
    for tool in TOOLS:
        expect(results["clean", tool], "Ok", f"{tool}: UVM's package")
        expect(results["with one error", tool], "refused", f"{tool}: UVM's package with one error")
    header("UVM's package", "Call", "Ours: parse()", "Peer: fromText", "Speed over the peer", "CPU over the peer",
           "Time over the clean call, ours", "Time over the clean call, peer", "Peak, ours", "Peak, peer")
    for call, pick in (("first call of a process", first_calls), (f"warm, best of {args.passes} later", warm_calls)):
        calls = {key: pick(runs) for key, runs in results.items()}
        for name in inputs:
            ours, theirs = calls[name, "ours"], calls[name, "peer"]
            over_clean = ((ratio(ours, calls["clean", "ours"]), ratio(theirs, calls["clean", "peer"]))
                          if name != "clean" else ("", ""))
            peaks = ((peak(first_peaks(results[name, tool])) for tool in TOOLS) if pick is first_calls
                     else ("", ""))
            row(name, call, ms(ours), ms(theirs), ratio(theirs, ours), ratio(ours, theirs, 1), *over_clean, *peaks)


def corpus_units(corpus):
    """The design units of the code-base row: the `.sv` files under `src/` and `test/` of
    common_cells and axi, in the order of the corpus tests, each with its include directories,
    then UVM's package."""
    units = [(path, includes) for path, includes in corpus_design_files(corpus)
             if path.relative_to(corpus).parts[1] in ("src", "test")]
    return units + [uvm_package(corpus)]


def codebase_row(args, tmp):
    """The corpus's units in turn in one interpreter per tool: the sum of the calls and the ten
    slowest units, leaving out a unit that either tool refuses in any process; then axi's package
    as the first unit of a fresh process, its first call against its second."""
    corpus = args.corpus
    units = corpus_units(corpus)
    names = [str(path.relative_to(corpus)) for path, _ in units]
    manifest = pathlib.Path(tmp) / "units.tsv"
    write_manifest(units, manifest)
    conditions()
    results = interleaved(args.processes, {tool: functools.partial(run_tool, tool, UNITS_IN_TURN, manifest)
                                           for tool in TOOLS})
    # Each unit's calls, one per process, by tool.
    calls = {tool: [[r["calls"][i] for r in results[tool]] for i in range(len(units))] for tool in TOOLS}
    refusals = {i: sorted({f"{tool}: {call[2]}" for tool in TOOLS for call in calls[tool][i] if call[2] != "Ok"})
                for i in range(len(units))}
    kept = [i for i in range(len(units)) if not refusals[i]]
    mb = sum(units[i][0].stat().st_size for i in kept) / 1e6
    print(f"{len(units)} units, {len(kept)} that both tools accept ({mb:.2f} MB without the files they include)"
          + "".join(f"; left out {names[i]} ({', '.join(why)})" for i, why in refusals.items() if why))

    def summed(tool, chosen):
        """The calls of the chosen units summed, one sum per process."""
        return [[sum(calls[tool][i][run][field] for i in chosen) for field in (0, 1)]
                for run in range(args.processes)]

    header("The corpus unit by unit in one process", "Ours: parse()", "Peer: fromText", "Speed over the peer",
           "CPU over the peer", "Peak of the pass, ours", "Peak of the pass, peer")
    without_uvm = [i for i in kept if names[i] != UVM_PACKAGE]
    for label, chosen in ((f"the sum of the {len(kept)} calls", kept), (f"the sum without {UVM_PACKAGE}", without_uvm)):
        ours, theirs = summed("ours", chosen), summed("peer", chosen)
        peaks = ((peak([r["peak"] for r in results[tool]]) for tool in TOOLS) if chosen is kept else ("", ""))
        row(label, ms(ours), ms(theirs), ratio(theirs, ours), ratio(ours, theirs, 1), *peaks)
    slowest = sorted(kept, key=lambda i: median([call[0] for call in calls["ours"][i]]), reverse=True)[:10]
    header("The ten slowest units, ours", "Ours: parse()", "Peer: fromText", "Speed over the peer")
    for i in slowest:
        ours, theirs = calls["ours"][i], calls["peer"][i]
        row(names[i], ms(ours), ms(theirs), ratio(theirs, ours))
    first_unit(args, "axi/src/axi_pkg.sv", "as the first unit of a fresh process")


def first_unit(args, name, label):
    """A corpus file parsed twice in a fresh process, ours and the peer's: the import, the first
    call, the second, and the first call over the bound of 1.2 times the second plus 0.5 ms."""
    path = args.corpus / name
    includes = next(i for p, i in corpus_design_files(args.corpus) if p == path)
    results = interleaved(args.processes, {tool: functools.partial(run_tool, tool, CALLS, path, 1, *includes)
                                           for tool in TOOLS})
    header(f"{name}, {path.stat().st_size / 1000:.1f} KB, {label}", "Import", "First call", "Second call",
           "Import and first call", "First call over 1.2 times the second plus 0.5 ms", "Peak of the first call")
    both = {}
    for tool, who in (("ours", "ours: import kolva_python, parse()"), ("peer", "peer: import pyslang, fromText")):
        runs = results[tool]
        expect(runs, "Ok", f"{tool}: {name}")
        first, second = first_calls(runs), [r["calls"][1] for r in runs]
        both[tool] = [r["import"] + r["calls"][0][0] for r in runs]
        bound = 1.2 * median([call[0] for call in second]) + 0.5e-3
        row(who, wall([r["import"] for r in runs]), ms(first), ms(second), wall(both[tool]),
            f"{median([call[0] for call in first]) / bound:.2f}x", peak(first_peaks(runs)))
    print(f"\nimport and first call, the peer's over ours: {median(both['peer']) / median(both['ours']):.2f}x",
          flush=True)


SMALL_FILES = ("axi/test/tb_axi_lite_to_axi.sv", "axi/test/tb_axi_dw_pkg.sv")


def small_rows(args, tmp):
    """Two small testbench files, each parsed twice in a fresh process after the import."""
    conditions()
    for name in SMALL_FILES:
        first_unit(args, name, "in a fresh process")


def repeated(source, megabytes, path):
    """`source` repeated, whole, until the text reaches `megabytes`."""
    text = source.read_bytes()
    path.write_bytes(text * max(1, -(-int(megabytes * 1e6) // len(text))))
    return path.stat().st_size / 1e6


def large_inputs(args, tmp):
    """The real code of bench/parse.py (the corpus's common_cells and axi files as one text) and
    the generated file of design units, each of about --mb MB: the label, file, include
    directories and MB of each."""
    corpus_text = pathlib.Path(tmp) / "corpus.sv"
    files, includes = corpus_concatenation(args.corpus, corpus_text)
    real = pathlib.Path(tmp) / "real.sv"
    mb = repeated(corpus_text, args.mb, real)
    yield f"the corpus's {files} design files as one text, repeated, {mb:.1f} MB", real, includes, mb
    units = pathlib.Path(tmp) / "units.sv"
    size, _ = make_input(args.mb, units)
    yield f"{size / 1e6:.1f} MB of design units", units, [], size / 1e6


def large_jobs(path, includes, passes, cpus, tools=TOOLS):
    """The jobs of one large input: parse() and the peer's (the first call and `passes` more), and
    kolva_parse_bench's whole call, warm (the best of `passes`) and cold (one call in a fresh
    process)."""
    switches = [word for directory in includes for word in ("-I", directory)]
    jobs = {tool: functools.partial(run_tool, tool, CALLS, path, passes, *includes, cpus=cpus) for tool in tools}
    jobs["c++ warm"] = functools.partial(cpp_program, "kolva_parse_bench", *switches, path, passes, "clean", cpus=cpus)
    jobs["c++ cold"] = functools.partial(cpp_program, "kolva_parse_bench", *switches, path, 1, "cold", cpus=cpus)
    return jobs


def large_figures(results):
    """The calls (seconds and CPU seconds) and the peaks of a large input's results, by who ("ours",
    "peer" where measured, "c++") and call ("warm", "cold"); only the cold calls have peaks."""
    figures = {}
    for tool in (tool for tool in TOOLS if tool in results):
        expect(results[tool], "Ok", tool)
        figures[tool, "warm"] = (warm_calls(results[tool]), [])
        figures[tool, "cold"] = (first_calls(results[tool]), first_peaks(results[tool]))
    warm, cold = results["c++ warm"], results["c++ cold"]
    figures["c++", "warm"] = ([(float(r["whole_seconds"]), float(r["whole_cpu_seconds"])) for r in warm], [])
    figures["c++", "cold"] = ([(float(r["seconds"]), float(r["cpu_seconds"])) for r in cold],
                              [float(r["peak_rss_mb"]) for r in cold])
    return figures


def large_row(args, tmp):
    """parse() of about --mb MB of real code and of design units, warm and cold, against fromText
    and beside kolva_parse_bench's whole call."""
    for label, path, includes, mb in large_inputs(args, tmp):
        conditions()
        figures = large_figures(interleaved(args.processes, large_jobs(path, includes, args.passes, None)))
        header(label, "Ours: parse()", "Peer: fromText", "Ours: C++ whole call", "parse() speed over the peer",
               "parse() time over the C++ call", "Peak of parse()", "Peak of fromText", "Peak RSS of the C++ process")
        for call in ("warm", "cold"):
            (ours, our_peaks), (theirs, their_peaks), (cpp, cpp_peaks) = (figures[who, call]
                                                                          for who in ("ours", "peer", "c++"))
            peaks = ((peak(our_peaks), peak(their_peaks), f"{median(cpp_peaks):.0f} MB") if call == "cold"
                     else ("", "", ""))
            row(f"warm, best of {args.passes} later calls" if call == "warm" else "cold, the first call of a process",
                mb_per_s(mb, ours), mb_per_s(mb, theirs), mb_per_s(mb, cpp), ratio(theirs, ours), ratio(ours, cpp),
                *peaks)
        row("time cold over warm", *(ratio(figures[who, "cold"][0], figures[who, "warm"][0])
                                     for who in ("ours", "peer", "c++")), "", "", "", "", "")


# The units of a manifest (argv[1]) handed to a pool of argv[2] threads, each read before the map.
POOL = r"""
import concurrent.futures, json, sys
IMPORT
units = [line.split("\t") for line in open(sys.argv[1], encoding="utf-8").read().splitlines()]
texts = [(fields[0], fields[1:], open(fields[0], "rb").read().decode("utf-8")) for fields in units]

def parse_unit(unit):
    path, includes, text = unit
    CALL
    OUTCOME
    DROP
    return outcome

with measured() as m:
    with concurrent.futures.ThreadPoolExecutor(int(sys.argv[2])) as pool:
        outcomes = list(pool.map(parse_unit, texts))
print(json.dumps({"took": m.took, "cpu": m.cpu, "peak": m.peak - m.before, "outcomes": outcomes}))
"""


def many(count, noun):
    return f"{count} {noun}" + ("s" if count != 1 else "")


def cpu_sets(counts):
    """Each count of CPUs the run can give, as the last CPUs of this script's."""
    cpus = sorted(os.sched_getaffinity(0))
    for count in counts:
        if count > len(cpus):
            print(f"{many(count, 'CPU')} left out: the run has {len(cpus)}")
    return {count: set(cpus[-count:]) for count in sorted(counts) if count <= len(cpus)}


def accepted_units(corpus, tmp):
    """The manifest of the common_cells and axi units that both tools accept, in one pass each."""
    units = [unit for unit in corpus_units(corpus) if unit[0] != corpus / UVM_PACKAGE]
    manifest = pathlib.Path(tmp) / "pool.tsv"
    write_manifest(units, manifest)
    refused = {i for tool in TOOLS for i, call in enumerate(run_tool(tool, UNITS_IN_TURN, manifest)["calls"])
               if call[2] != "Ok"}
    for i in sorted(refused):
        print(f"left out {units[i][0].relative_to(corpus)}: refused by one of the tools")
    kept = [unit for i, unit in enumerate(units) if i not in refused]
    write_manifest(kept, manifest)
    return manifest, len(kept), sum(path.stat().st_size for path, _ in kept) / 1e6


def pool_row(args, tmp):
    """The common_cells and axi units through a pool of each of --threads on each count of CPUs."""
    sets = cpu_sets(args.cpu_counts)
    manifest, count, mb = accepted_units(args.corpus, tmp)
    configs = [(cpus, threads) for cpus in sets for threads in sorted(args.threads)]
    jobs = {(cpus, threads, tool): functools.partial(run_tool, tool, POOL, manifest, threads, cpus=sets[cpus])
            for cpus, threads in configs for tool in TOOLS}
    conditions()
    results = interleaved(args.processes, jobs)
    for (cpus, threads, tool), runs in results.items():
        expect(runs, "Ok", f"{tool} on {cpus} CPUs with {threads} threads")
    maps = {key: [(r["took"], r["cpu"]) for r in runs] for key, runs in results.items()}
    base = configs[0]
    header(f"{count} units of common_cells and axi, {mb:.2f} MB, through a thread pool: CPUs, threads",
           "Ours: parse()", "Peer: fromText", "Speed over the peer", "CPU over the peer",
           f"Ours over {many(base[1], 'thread')} on {many(base[0], 'CPU')}",
           f"Peer over {many(base[1], 'thread')} on {many(base[0], 'CPU')}",
           "Peak, ours", "Peak, peer")
    for cpus, threads in configs:
        ours, theirs = maps[cpus, threads, "ours"], maps[cpus, threads, "peer"]
        peaks = (peak([r["peak"] for r in results[cpus, threads, tool]]) for tool in TOOLS)
        row(f"{many(cpus, 'CPU')}, {many(threads, 'thread')}", ms(ours), ms(theirs), ratio(theirs, ours),
            ratio(ours, theirs, 1), ratio(maps[(*base, "ours")], ours), ratio(maps[(*base, "peer")], theirs), *peaks)


def cpus_row(args, tmp):
    """The large inputs on each count of CPUs: parse() and the C++ whole call, warm and cold."""
    sets = cpu_sets(args.cpu_counts)
    base = min(sets)
    for label, path, includes, mb in large_inputs(args, tmp):
        jobs = {(cpus, key): job for cpus in sets
                for key, job in large_jobs(path, includes, args.passes, sets[cpus],
                                           TOOLS if cpus == base else ("ours",)).items()}
        conditions()
        results = interleaved(args.processes, jobs)
        figures = {cpus: large_figures({key: runs for (c, key), runs in results.items() if c == cpus})
                   for cpus in sets}
        header(label, "CPUs", "Ours: parse()", "Ours: C++ whole call", f"parse() speed over {many(base, 'CPU')}",
               f"C++ speed over {many(base, 'CPU')}", f"parse() CPU per MB over {many(base, 'CPU')}",
               f"C++ CPU per MB over {many(base, 'CPU')}", "Peak of parse()", "Peak RSS of the C++ process")
        for call in ("warm", "cold"):
            for cpus in sets:
                (ours, our_peaks), (cpp, cpp_peaks) = figures[cpus]["ours", call], figures[cpus]["c++", call]
                ours_1, cpp_1 = figures[base]["ours", call][0], figures[base]["c++", call][0]
                peaks = (peak(our_peaks), f"{median(cpp_peaks):.0f} MB") if call == "cold" else ("", "")
                row(call, str(cpus), mb_per_s(mb, ours), mb_per_s(mb, cpp), ratio(ours_1, ours), ratio(cpp_1, cpp),
                    ratio(ours, ours_1, 1), ratio(cpp, cpp_1, 1), *peaks)
        (warm, _), (cold, cold_peaks) = figures[base]["peer", "warm"], figures[base]["peer", "cold"]
        print(f"\nthe peer's fromText on {many(base, 'CPU')}: warm {mb_per_s(mb, warm)}, cold {mb_per_s(mb, cold)}, "
              f"peak of the cold call {peak(cold_peaks)}", flush=True)


ROWS = {"sizes": size_rows, "uvm": uvm_row, "codebase": codebase_row, "large": large_row, "small": small_rows,
        "pool": pool_row, "cpus": cpus_row}


def main():
    parser = options(__doc__)
    add_rows(parser, ROWS)
    parser.add_argument("--sizes", type=int, nargs="+", default=[1, 5, 20])
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--passes", type=int, default=5)
    parser.add_argument("--processes", type=int, default=5)
    parser.add_argument("--cpu-counts", type=int, nargs="+", default=[1, 2, 4])
    parser.add_argument("--threads", type=int, nargs="+", default=[1, 2, 4])
    parser.add_argument("--corpus", type=pathlib.Path, default=CORPUS)
    args = ready(parser, "kolva_python", "kolva_parse_bench")
    args.corpus = args.corpus.resolve()
    with tempfile.TemporaryDirectory() as tmp:
        for row in args.rows:
            print(f"\n## {row}", flush=True)
            start = time.perf_counter()
            ROWS[row](args, tmp)
            print(f"\n(the {row} row took {time.perf_counter() - start:.0f} s)", flush=True)


if __name__ == "__main__":
    main()
