"""Thread benchmark: the rows of bench/tree.py on 1, 2 and 4 CPUs (--cpu-counts), side by side
with the peer (pyslang) in one run. Each count is the last CPUs of those the script runs on
(--cpus 4-7: 7, then 6-7, then 4-7), set on every child before it starts.

- pool (tree.py's pool row): the common_cells and axi units of tree.py's code-base row, each
  read before the timing, handed to a concurrent.futures.ThreadPoolExecutor of 1, 2 and 4
  threads (--threads) on each count of CPUs: the wall time of the whole map (each call's drop of
  its tree included), the CPU time of the process and the peak RSS it added; ours and the peer's
  alike. A unit that either tool refuses in a first pass is left out.
- uvm: UVM's package, the first call of a process and the best of --passes later ones.
- spinner: a Python thread counting in a loop while parse() of tree.py's large real code runs on
  the main thread: the counts it makes during the call, and its counts per second then over its
  counts per second alone just before; ours and the peer's alike.
- large (tree.py's cpus row): tree.py's large rows (about --mb MB of real code and of design
  units): parse(), warm and cold, and kolva_parse_bench's whole call, warm and cold, with their
  CPU per MB and peaks; the peer's fromText is measured on the smallest count only, as its call
  runs on one thread.

Every figure is measured in --processes fresh processes, every configuration and tool in turn
within a round so that all meet the same state of the machine; a figure is the median with the
lowest and highest beside it, a ratio one of medians. "Over 1 CPU" is the speed on a count over
the speed on the smallest count (for the pool, with its fewest threads), and the CPU per MB on
it over the CPU per MB there.

Builds the module and the bench program in build/bench unless --no-build; the peer lives in
build/bench-peer.

    python bench/threads.py --cpus 4-7 [--rows pool,uvm,spinner,large] [--cpu-counts 1 2 4] [--threads 1 2 4]
                            [--processes 5] [--passes 3] [--mb 20] [--no-build]
"""
import functools
import pathlib
import tempfile
import time

from harness import CORPUS, add_rows, options, ready
from tree import (CALLS, TOOLS, conditions, cpu_sets, cpus_row, expect, first_calls, first_peaks, header, interleaved,
                  large_inputs, many, median, ms, peak, pool_row, ratio, row, run_tool, uvm_package, wall, warm_calls)

# A thread counting while one call over the file at argv[1] (include directories after it) runs:
# its counts during the call and the call's seconds, and its counts in as long alone just before.
SPINNER = r"""
import json, sys, threading
IMPORT
path, includes = sys.argv[1], sys.argv[2:]
with open(path, "rb") as f:
    text = f.read().decode("utf-8")
count, stop = [0], []

def spin():
    while not stop:
        count[0] += 1

thread = threading.Thread(target=spin)
thread.start()
alone = time.perf_counter()
time.sleep(0.3)
alone = (count[0], time.perf_counter() - alone)
with measured() as m:
    before = count[0]
    CALL
    during = count[0] - before
stop.append(True)
thread.join()
OUTCOME
print(json.dumps({"during": during, "took": m.took, "alone": alone, "outcomes": [outcome]}))
"""


def uvm_row(args, tmp):
    """UVM's package on each count of CPUs: the first call of a process and the best of later ones."""
    sets = cpu_sets(args.cpu_counts)
    path, includes = uvm_package(args.corpus)
    jobs = {(cpus, tool): functools.partial(run_tool, tool, CALLS, path, args.passes, *includes, cpus=sets[cpus])
            for cpus in sets for tool in TOOLS}
    conditions()
    results = interleaved(args.processes, jobs)
    for (cpus, tool), runs in results.items():
        expect(runs, "Ok", f"{tool}: UVM's package on {cpus} CPUs")
    base = min(sets)
    header("UVM's package", "CPUs", "Ours: parse()", "Peer: fromText", "Speed over the peer",
           f"Ours over {many(base, 'CPU')}", f"Peer over {many(base, 'CPU')}", "Peak, ours", "Peak, peer")
    for call, pick in (("first call of a process", first_calls), (f"warm, best of {args.passes} later", warm_calls)):
        calls = {key: pick(runs) for key, runs in results.items()}
        for cpus in sets:
            ours, theirs = calls[cpus, "ours"], calls[cpus, "peer"]
            peaks = ((peak(first_peaks(results[cpus, tool])) for tool in TOOLS) if pick is first_calls
                     else ("", ""))
            row(call, str(cpus), ms(ours), ms(theirs), ratio(theirs, ours), ratio(calls[base, "ours"], ours),
                ratio(calls[base, "peer"], theirs), *peaks)


def spinner_row(args, tmp):
    """A counting thread beside parse() of the large real code on each count of CPUs."""
    sets = cpu_sets(args.cpu_counts)
    label, path, includes, mb = next(large_inputs(args, tmp))
    jobs = {(cpus, tool): functools.partial(run_tool, tool, SPINNER, path, *includes, cpus=sets[cpus])
            for cpus in sets for tool in TOOLS}
    conditions()
    results = interleaved(args.processes, jobs)
    for (cpus, tool), runs in results.items():
        expect(runs, "Ok", f"{tool}: the spinner's call on {cpus} CPUs")
    header(f"A thread counting beside parse() of {label}: CPUs", "Ours: counts during the call", "Ours: call",
           "Ours: counts per second over alone", "Peer: counts during the call", "Peer: call",
           "Peer: counts per second over alone")
    for cpus in sets:
        cells = []
        for tool in TOOLS:
            runs = results[cpus, tool]
            rates = [(r["during"] / r["took"]) / (r["alone"][0] / r["alone"][1]) for r in runs]
            cells += [f"{median([r['during'] for r in runs]):,.0f}", wall([r["took"] for r in runs]),
                      f"{median(rates):.2f}x"]
        row(many(cpus, "CPU"), *cells)


ROWS = {"pool": pool_row, "uvm": uvm_row, "spinner": spinner_row, "large": cpus_row}


def main():
    parser = options(__doc__)
    add_rows(parser, ROWS)
    parser.add_argument("--cpu-counts", type=int, nargs="+", default=[1, 2, 4])
    parser.add_argument("--threads", type=int, nargs="+", default=[1, 2, 4])
    parser.add_argument("--processes", type=int, default=5)
    parser.add_argument("--passes", type=int, default=3)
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
