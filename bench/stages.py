"""Stage benchmark: lexing, preprocessing and parsing a set of files in C++ and from Python, side
by side in one run with the peer (pyslang), in two tables: the generated file of design units of
bench/parse.py (the file the peer parses without diagnostics) at each of --sizes MB, and every
design and testbench file (`.sv`) of the shared corpus's common_cells and axi code bases, with
the include directories of its README, file by file and then concatenated, in the order of the
corpus tests, into one text preprocessed with the union of their include directories.

Each stage reads every file of a set in turn and keeps what it made of each until it has read
them all, as a tool that loads a code base does; its peak is the resident memory it adds to the
process once the texts are read. The stages:

- lex: our scanner (C++) and lex() (Python); the peer's lexer loop;
- preprocess: our preprocessor over the scanner (C++) and preprocess() (Python); the peer's
  Driver.runPreprocessor, which also prints the preprocessed text (to /dev/null here);
- lex, preprocess and parse: the whole work of a file (C++) and parse() (Python); the peer's
  SyntaxTree.fromText with a source manager that searches the include directories;
- parse alone (C++): our parse over the preprocessed tokens.

Every speed comes with the CPU milliseconds per MB of its call (user and system time of the
process, from getrusage). Every figure is the best of --runs, each in a fresh process: in C++
warm, the best of 5 passes in it, and cold, its one pass, whose peak is given; from Python and
the peer's, one call. Builds the bench program and the module in build/bench unless --no-build;
the peer lives in build/bench-peer; --cpus LIST pins ours and the peer to those CPUs. The corpus
is ../shared/corpus beside the project (or beside its folder of worktrees) unless --corpus says;
where it is missing, its table is left out. With no --sizes, only the corpus is measured.

    python bench/stages.py [--sizes 1 5 20] [--corpus DIR] [--runs 3] [--cpus LIST] [--no-build]
"""
import pathlib
import sys
import tempfile

from harness import (CORPUS, corpus_concatenation, corpus_design_files, cpp_program, options, peer_child,
                     python_child, ready, speed, write_manifest)
from parse import make_input

HEADER = ("| Input | Stage | Ours, C++ warm | Ours, C++ cold | Ours, from Python | Peer | C++ warm over peer "
          "| C++ cold over peer | Python over peer |\n"
          "|---|---|---|---|---|---|---|---|---|")
# Our C++ stage, our Python call and the peer's stage of each row, and the row's label.
STAGES = (("lex", "lex", "lex", "lexing"), ("preprocess", "preprocess", "preprocess", "preprocessing"),
          ("whole", "parse", "parse", "lexing, preprocessing and parsing"))


def cpp(manifest, *args):
    return cpp_program("kolva_stages_bench", manifest, *args)


READ = r"""
import sys
manifest = [line.split("\t") for line in open(sys.argv[1], encoding="utf-8").read().splitlines()]
stage = sys.argv[2]
texts = [(fields[0], fields[1:], open(fields[0], "rb").read().decode("utf-8")) for fields in manifest]
"""

# Prints seconds, CPU seconds, RSS before and at the peak in MB, and the files whose stage failed.
KOLVA_CHILD = READ + r"""
import kolva_python as kp
with measured() as m:
    if stage == "lex":
        made = [kp.lex(text, name) for name, _, text in texts]
    elif stage == "preprocess":
        made = [kp.preprocess(text, name, includes, []) for name, includes, text in texts]
    else:
        made = [kp.parse(text, name, includes, []) for name, includes, text in texts]
failed = sum(1 for r in made if stage != "lex" and type(r).__name__ not in ("Ok",))
print(m.took, m.cpu, m.before, m.peak, failed)
"""

# The same for the peer; a parse fails where it reports an error (its warnings, such as the
# dangling-else ones on axi, do not count).
PEER_CHILD = READ + r"""
import os
import pyslang
from pyslang import driver, parsing, syntax
failed = 0
if stage == "preprocess":
    # One driver per set of include directories, each of its files a unit of its own.
    drivers = {}
    for name, includes, _ in texts:
        drivers.setdefault(tuple(includes), []).append(name)
    ready = []
    for includes, names in drivers.items():
        d = driver.Driver()
        d.addStandardArgs()
        command = "slang " + " ".join(f"-I {i}" for i in includes) + " " + " ".join(names)
        assert d.parseCommandLine(command, driver.CommandLineOptions()) and d.processOptions()
        ready.append(d)
    sys.stdout.flush()
    saved, devnull = os.dup(1), os.open(os.devnull, os.O_WRONLY)
    os.dup2(devnull, 1)
with measured() as m:
    if stage == "lex":
        made = []
        for name, _, text in texts:
            manager = pyslang.SourceManager()
            lexer = parsing.Lexer(manager.assignText(text), pyslang.BumpAllocator(), pyslang.Diagnostics(), manager)
            end = parsing.TokenKind.EndOfFile
            tokens = []
            while (token := lexer.lex()).kind != end:
                tokens.append(token)
            made.append((manager, lexer, tokens))
    elif stage == "preprocess":
        failed = sum(0 if d.runPreprocessor(pyslang.PreprocessOutputFlags.None_) else 1 for d in ready)
        made = ready
    else:
        managers = {}
        made = []
        for name, includes, text in texts:
            manager = managers.get(tuple(includes))
            if manager is None:
                manager = managers[tuple(includes)] = pyslang.SourceManager()
                for i in includes:
                    manager.addUserDirectories(i)
            made.append(syntax.SyntaxTree.fromText(text, manager, os.path.basename(name), name))
        failed = sum(1 for tree in made if any(d.isError() for d in tree.diagnostics))
if stage == "preprocess":
    os.dup2(saved, 1)
print(m.took, m.cpu, m.before, m.peak, failed)
"""


def best(child, runs, *args):
    """The fastest of `runs` children: (seconds, CPU seconds, MB added at the peak, failed files)."""
    results = []
    for _ in range(runs):
        took, cpu, before, peak, failed = child(*args)
        results.append((float(took), float(cpu), float(peak) - float(before), int(failed)))
    return min(results)


def cell(mb, seconds, cpu, added):
    return f"{speed(mb, seconds, cpu)}, peak +{added:.0f} MB"


def cpp_cold(manifest, stage, runs):
    """The fastest of `runs` processes that each run a C++ stage once: (seconds, CPU seconds, MB
    added at the peak)."""
    results = []
    for _ in range(runs):
        cold = cpp(manifest, 1, "cold", stage)
        results.append((float(cold["seconds"]), float(cold["cpu_seconds"]),
                        float(cold["peak_rss_mb"]) - float(cold["before_mb"])))
    return min(results)


def kolva(manifest, stage):
    return python_child(KOLVA_CHILD, manifest, stage)


def peer(manifest, stage):
    return peer_child(PEER_CHILD, manifest, stage)


def print_rows(entries, label, runs, tmp):
    """The table's rows for the files of `entries` (path, include directories), named in the first
    column by `label`, which their size follows."""
    manifest = pathlib.Path(tmp) / "manifest.tsv"
    write_manifest(entries, manifest)
    mb = sum(file.stat().st_size for file, _ in entries) / 1e6
    label = f"{label}{mb:.2f} MB"
    speeds = [cpp(manifest, 5) for _ in range(runs)]

    def warm(stage):
        """The C++ warm figures of `stage`: (seconds, CPU seconds) of the fastest run."""
        fastest = min(speeds, key=lambda s: float(s[f"{stage}_seconds"]))
        return float(fastest[f"{stage}_seconds"]), float(fastest[f"{stage}_cpu_seconds"])

    for cpp_stage, python_stage, peer_stage, stage in STAGES:
        cpp_seconds, cpp_cpu = warm(cpp_stage)
        cold = cpp_cold(manifest, cpp_stage, runs)
        cpp_failed = max(int(s[f"{cpp_stage}_failed"]) for s in speeds)
        ours = best(kolva, runs, manifest, python_stage)
        theirs = best(peer, runs, manifest, peer_stage)
        notes = ([f"{cpp_failed} files fail in C++"] if cpp_failed else []) + \
                ([f"{ours[3]} files fail from Python"] if ours[3] else []) + \
                ([f"the peer reports errors on {theirs[3]}"] if theirs[3] else [])
        failed = f" ({'; '.join(notes)})" if notes else ""
        print(f"| {label} | {stage}{failed} | {speed(mb, cpp_seconds, cpp_cpu)} | {cell(mb, *cold)} "
              f"| {cell(mb, *ours[:3])} | {cell(mb, *theirs[:3])} | {theirs[0] / cpp_seconds:.2f}x "
              f"| {theirs[0] / cold[0]:.2f}x | {theirs[0] / ours[0]:.2f}x |", flush=True)
    print(f"| {label} | parsing alone, over the preprocessed tokens | {speed(mb, *warm('parse'))} "
          f"| {cell(mb, *cpp_cold(manifest, 'parse', runs))} | | | | | |", flush=True)


def generated(sizes, runs):
    print("Generated design units (`bench/parse.py`), one file of each size:")
    print()
    print(HEADER)
    with tempfile.TemporaryDirectory() as tmp:
        for megabytes in sizes:
            path = pathlib.Path(tmp) / f"units_{megabytes}.sv"
            make_input(megabytes, path)
            print_rows([(path, [])], "", runs, tmp)


def corpus(directory, runs):
    print(f"The shared corpus ({directory}), every `.sv` file of common_cells and axi, file by file and as one text:")
    print()
    print(HEADER)
    with tempfile.TemporaryDirectory() as tmp:
        entries = corpus_design_files(directory)
        print_rows(entries, f"{len(entries)} files, ", runs, tmp)
        text = pathlib.Path(tmp) / "corpus.sv"
        _, includes = corpus_concatenation(directory, text)
        print_rows([(text, includes)], f"the {len(entries)} files as one text, ", runs, tmp)


def main():
    parser = options(__doc__)
    parser.add_argument("--sizes", type=int, nargs="*", default=[1, 5, 20])
    parser.add_argument("--corpus", type=pathlib.Path, default=CORPUS)
    parser.add_argument("--runs", type=int, default=3)
    args = ready(parser, "kolva_stages_bench", "kolva_python")
    if args.sizes:
        generated(args.sizes, args.runs)
    if not args.corpus.is_dir():
        print(f"no corpus at {args.corpus}: its table is left out", file=sys.stderr)
        return
    if args.sizes:
        print()
    corpus(args.corpus.resolve(), args.runs)


if __name__ == "__main__":
    main()
