"""What the benchmark scripts share: their common options (the CPUs to run on among them), the
build in build/bench, the C++ bench programs, measuring one call in a fresh interpreter, the
corpus inputs, and the form of a speed with its CPU time."""
import argparse
import atexit
import datetime
import os
import pathlib
import subprocess
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
BUILD = ROOT / "build" / "bench"
# The peers run in an environment of their own: they are measured beside kolva, never used by it.
PEER_ENV = ROOT / "build" / "bench-peer"
PEER_PACKAGES = ("pyslang",)
# The shared corpus of real code stands beside the checkout, or beside the folder of worktrees.
CORPUS = next((c for c in (ROOT.parent / "shared" / "corpus", ROOT.parent.parent / "shared" / "corpus") if c.is_dir()),
              ROOT.parent / "shared" / "corpus")
# The corpus's code bases with the include directories its README gives.
CORPUS_PROJECTS = {
    "common_cells": ["common_cells/include"],
    "axi": ["axi/include", "common_cells/include"],
}
# UVM is one unit, its package, which includes the rest of the library.
UVM_PACKAGE = "uvm-core/src/uvm_pkg.sv"
UVM_INCLUDES = ["uvm-core/src"]

# Put before the code of every child: `with measured() as m:` gives the seconds the block took
# (m.took), the CPU seconds the process spent in it (m.cpu: user and system, of all its threads)
# and the peak RSS in MB before it (m.before) and after it (m.peak). The peak is the high-water
# mark of this process image (VmHWM): ru_maxrss would start at the parent's, which a child
# inherits through fork and exec.
MEASURED = r"""
import resource
import time

def peak_rss_mb():
    with open("/proc/self/status") as status:
        return next(int(line.split()[1]) for line in status if line.startswith("VmHWM:")) / 1024

def cpu_seconds():
    usage = resource.getrusage(resource.RUSAGE_SELF)
    return usage.ru_utime + usage.ru_stime

class measured:
    def __enter__(self):
        self.before = peak_rss_mb()
        self.start_cpu = cpu_seconds()
        self.start = time.perf_counter()
        return self

    def __exit__(self, *exception):
        self.took = time.perf_counter() - self.start
        self.cpu = cpu_seconds() - self.start_cpu
        self.peak = peak_rss_mb()
"""


def cpu_list(text):
    """The CPUs of a list as taskset reads it: `7`, `4-7`, `0,2,4-7`."""
    cpus = set()
    for part in text.split(","):
        first, _, last = part.partition("-")
        cpus.update(range(int(first), int(last or first) + 1))
    return cpus


def options(doc):
    """The parser of a script's options, with --mb and --cpus; the script adds its own before `ready`."""
    parser = argparse.ArgumentParser(description=doc, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--mb", type=int, default=20)
    parser.add_argument("--cpus", type=cpu_list, metavar="LIST",
                        help="run ours and the peer on these CPUs only, as taskset -c LIST (one CPU: one core)")
    return parser


def add_rows(parser, rows):
    """Adds --rows, the comma-separated names of the rows to measure, of `rows` (all by default)."""
    def row_list(text):
        chosen = text.split(",")
        unknown = [row for row in chosen if row not in rows]
        if unknown:
            raise argparse.ArgumentTypeError(f"unknown rows {', '.join(unknown)}; the rows are {', '.join(rows)}")
        return chosen

    parser.add_argument("--rows", type=row_list, default=list(rows), metavar="LIST",
                        help=f"the rows to measure, of {','.join(rows)} (all by default)")


def ready(parser, *targets):
    """Adds --no-build, reads the options and, unless --no-build, builds `targets` in build/bench;
    then pins this process, and so every child it starts, to --cpus, and prints the conditions
    of the run."""
    parser.add_argument("--no-build", action="store_true")
    args = parser.parse_args()
    if not args.no_build:
        subprocess.run(["cmake", "-S", str(ROOT), "-B", str(BUILD), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                        "-DKOLVA_BENCH=ON"], check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", str(BUILD), "--target", *targets], check=True, stdout=subprocess.DEVNULL)
    if args.cpus:
        os.sched_setaffinity(0, args.cpus)
    print_conditions()
    return args


def cpu_times():
    """Each CPU's busy and total time so far, from /proc/stat, in clock ticks."""
    times = {}
    with open("/proc/stat") as stat:
        for line in stat:
            name, *fields = line.split()
            if name.startswith("cpu") and name != "cpu":
                ticks = [int(f) for f in fields]
                times[int(name[3:])] = (sum(ticks) - ticks[3] - ticks[4], sum(ticks))
    return times


def busy(cpus, seconds=1.0):
    """How many of `cpus` other work kept busy over `seconds` (0.5: half of one CPU), before ours starts."""
    start = cpu_times()
    time.sleep(seconds)
    end = cpu_times()
    return sum((end[c][0] - start[c][0]) / max(1, end[c][1] - start[c][1]) for c in cpus)


def load():
    with open("/proc/loadavg") as loadavg:
        return " ".join(loadavg.read().split()[:3])


def print_conditions():
    """The date, the CPUs the run is pinned to, how busy they were just before it and the machine's
    load (/proc/loadavg: 1, 5 and 15 minutes) now and when the script ends."""
    cpus = sorted(os.sched_getaffinity(0))
    print(f"run of {datetime.datetime.now():%Y-%m-%d %H:%M} on CPUs {','.join(map(str, cpus))} "
          f"({len(cpus)} of the machine's {os.cpu_count()}): busy {busy(cpus):.2f} of them in the second before, "
          f"load {load()}", flush=True)
    atexit.register(lambda: print(f"load at the end of the run: {load()}"))


def speed(mb, seconds, cpu_seconds):
    """A speed and, beside it, the CPU time per MB (user and system, of all the process's threads)."""
    return f"{mb / seconds:.1f} MB/s, {1000 * cpu_seconds / mb:.1f} CPU ms/MB"


def pinned(cpus):
    """What makes a child start on `cpus` only (None: the CPUs of this script), before it runs a
    line, so that it sizes its thread pools from them."""
    return None if cpus is None else lambda: os.sched_setaffinity(0, cpus)


def cpp_program(name, *args, cpus=None):
    """The figures a C++ bench program prints as `key value` pairs."""
    out = subprocess.run([str(BUILD / "bench" / name), *map(str, args)], check=True, capture_output=True,
                         text=True, preexec_fn=pinned(cpus)).stdout.split()
    return dict(zip(out[::2], out[1::2]))


def child_output(python, code, *args, env=None, cpus=None):
    """What a child of `python` prints running MEASURED and `code`, on `cpus` if given."""
    return subprocess.run([str(python), "-c", MEASURED + code, *map(str, args)], check=True, capture_output=True,
                          text=True, env=env, preexec_fn=pinned(cpus)).stdout


def kolva_env():
    """The environment of a child interpreter that imports the built module."""
    return dict(os.environ, PYTHONPATH=str(BUILD / "kolva-python"))


def python_child(code, *args):
    """The words a child interpreter prints running MEASURED and `code` over the built module."""
    return child_output(sys.executable, code, *args, env=kolva_env()).split()


def peer_python():
    """The interpreter of the peer environment, created with the peer packages when missing."""
    python = PEER_ENV / "bin" / "python"
    if not python.exists():
        subprocess.run([sys.executable, "-m", "venv", str(PEER_ENV)], check=True)
    missing = subprocess.run([str(python), "-c", "import pyslang"], capture_output=True).returncode != 0
    if missing:
        subprocess.run([str(python), "-m", "pip", "install", "--quiet", *PEER_PACKAGES], check=True)
    return python


def peer_child(code, *args):
    """The words a child of the peer environment prints running MEASURED and `code`."""
    return child_output(peer_python(), code, *args).split()


def memory(peak, before):
    return f"peak RSS {peak:.0f} MB (before the call {before:.0f} MB)"


def corpus_design_files(corpus):
    """The `.sv` files of the corpus's code bases in the order of the corpus tests (their paths
    relative to the corpus, sorted), each with its code base's include directories."""
    files = [(p, project) for project in CORPUS_PROJECTS for p in (corpus / project).rglob("*.sv")]
    return [(path, [corpus / i for i in CORPUS_PROJECTS[project]])
            for path, project in sorted(files, key=lambda f: str(f[0].relative_to(corpus)))]


def write_manifest(entries, path):
    """One line per file of `entries` (path, include directories): its path, then its include
    directories, separated by tabs, as the C++ bench programs read a manifest."""
    lines = ["\t".join([str(file)] + [str(i) for i in includes]) for file, includes in entries]
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")


def corpus_concatenation(corpus, path, manifest=None):
    """Writes the corpus's design files, in the order of its tests, as one text to `path`, and
    their manifest to `manifest` if given, from which kolva_parse_bench reads the same text
    (`@MANIFEST`); returns their count and the union of their include directories."""
    files = corpus_design_files(corpus)
    path.write_bytes(b"".join(file.read_bytes() for file, _ in files))
    if manifest is not None:
        write_manifest(files, manifest)
    includes = list(dict.fromkeys(i for _, directories in files for i in directories))
    return len(files), includes


if __name__ == "__main__":
    # Writes the manifest of the corpus as one text, for the C++ programs run alone:
    #   python bench/harness.py corpus.tsv && build/bench/bench/kolva_parse_bench @corpus.tsv
    if len(sys.argv) != 2:
        raise SystemExit("usage: python bench/harness.py MANIFEST")
    write_manifest(corpus_design_files(CORPUS), pathlib.Path(sys.argv[1]))
