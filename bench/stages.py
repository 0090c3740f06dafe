"""Stage benchmark: lexing, preprocessing and parsing a set of files in C++ and from Python, side
by side in one run with the peer (pyslang), in two tables: the generated file of design units of
bench/parse.py (the file the peer parses without diagnostics) at each of --sizes MB, and every
design and testbench file (`.sv`) of the shared corpus's common_cells and axi code bases, with
the include directories of its README.

Each stage reads every file of a set in turn and keeps what it made of each until it has read
them all, as a tool that loads a code base does; its peak is the resident memory it adds to the
process once the texts are read. The stages:

- lex: our scanner (C++) and lex() (Python); the peer's lexer loop;
- preprocess: our preprocessor over the scanner (C++) and preprocess() (Python); the peer's
  Driver.runPreprocessor, which also prints the preprocessed text (to /dev/null here);
- lex, preprocess and parse: the whole work of a file (C++) and parse() (Python); the peer's
  SyntaxTree.fromText with a source manager that searches the include directories;
- parse alone (C++): our parse over the preprocessed tokens.

Every figure is the best of --runs, each in a fresh process (the C++ speeds each the best of 5
passes in it). Builds the bench program and the module in build/bench unless --no-build; the
peer lives in build/bench-peer. The corpus is ../shared/corpus beside the project (or beside its
folder of worktrees) unless --corpus says; where it is missing, its table is left out. With no
--sizes, only the corpus is measured.

    python bench/stages.py [--sizes 1 5 20] [--corpus DIR] [--runs 3] [--no-build]
"""
import pathlib
import subprocess
import sys
import tempfile

from harness import BUILD, CORPUS, options, peer_child, python_child, ready
from parse import make_input
from preprocess import CORPUS_PROJECTS

HEADER = ("| Input | Stage | Ours, C++ | Ours, from Python | Peer | C++ over peer | Python over peer |\n"
          "|---|---|---|---|---|---|---|")
# Our C++ stage, our Python call and the peer's stage of each row, and the row's label.
STAGES = (("lex", "lex", "lex", "lexing"), ("preprocess", "preprocess", "preprocess", "preprocessing"),
          ("whole", "parse", "parse", "lexing, preprocessing and parsing"))


def write_manifest(entries, path):
    """One line per file of `entries` (path, include directories): its path, then its include
    directories, separated by tabs."""
    lines = ["\t".join([str(file)] + [str(i) for i in includes]) for file, includes in entries]
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")


def corpus_entries(corpus):
    return [(file, [corpus / i for i in includes]) for project, includes in CORPUS_PROJECTS.items()
            for file in sorted((corpus / project).rglob("*.sv"))]


def cpp(manifest, *args):
    out = subprocess.run([str(BUILD / "bench" / "kolva_stages_bench"), str(manifest), *map(str, args)], check=True,
                         capture_output=True, text=True).stdout.split()
    return dict(zip(out[::2], out[1::2]))


READ = r"""
import sys
manifest = [line.split("\t") for line in open(sys.argv[1], encoding="utf-8").read().splitlines()]
stage = sys.argv[2]
texts = [(fields[0], fields[1:], open(fields[0], "rb").read().decode("utf-8")) for fields in manifest]
"""

# Prints seconds, RSS before and at the peak in MB, and the files whose stage failed.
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
print(m.took, m.before, m.peak, failed)
"""

# The same for the peer; a parse fails where it reports a diagnostic.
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
        failed = sum(1 for tree in made if len(tree.diagnostics) > 0)
if stage == "preprocess":
    os.dup2(saved, 1)
print(m.took, m.before, m.peak, failed)
"""


def best(child, runs, *args):
    """The fastest of `runs` children: (seconds, MB added at the peak, failed files)."""
    results = []
    for _ in range(runs):
        took, before, peak, failed = child(*args)
        results.append((float(took), float(peak) - float(before), int(failed)))
    return min(results)


def cell(mb, seconds, added):
    return f"{mb / seconds:.1f} MB/s, peak +{added:.0f} MB"


def cpp_added(manifest, stage):
    """The MB a C++ stage adds at its peak, in a process that runs it once."""
    memory = cpp(manifest, 1, "memory", stage)
    return float(memory["peak_rss_mb"]) - float(memory["before_mb"])


def kolva(manifest, stage):
    return python_child(KOLVA_CHILD, manifest, stage)


def peer(manifest, stage):
    return peer_child(PEER_CHILD, manifest, stage)


def print_rows(entries, runs, tmp):
    """The table's rows for the files of `entries` (path, include directories), named in the first
    column by their size, and their count where there are several."""
    manifest = pathlib.Path(tmp) / "manifest.tsv"
    write_manifest(entries, manifest)
    mb = sum(file.stat().st_size for file, _ in entries) / 1e6
    label = f"{len(entries)} files, {mb:.2f} MB" if len(entries) > 1 else f"{mb:.1f} MB"
    speeds = [cpp(manifest, 5) for _ in range(runs)]
    for cpp_stage, python_stage, peer_stage, stage in STAGES:
        cpp_speed = max(float(s[f"{cpp_stage}_mb_per_s"]) for s in speeds)
        cpp_failed = max(int(s[f"{cpp_stage}_failed"]) for s in speeds)
        ours = best(kolva, runs, manifest, python_stage)
        theirs = best(peer, runs, manifest, peer_stage)
        peer_speed = mb / theirs[0]
        notes = ([f"{cpp_failed} files fail in C++"] if cpp_failed else []) + \
                ([f"{ours[2]} files fail from Python"] if ours[2] else []) + \
                ([f"the peer reports diagnostics on {theirs[2]}"] if theirs[2] else [])
        failed = f" ({'; '.join(notes)})" if notes else ""
        print(f"| {label} | {stage}{failed} | {cpp_speed:.1f} MB/s, peak +{cpp_added(manifest, cpp_stage):.0f} MB "
              f"| {cell(mb, ours[0], ours[1])} | {cell(mb, theirs[0], theirs[1])} | {cpp_speed / peer_speed:.2f}x "
              f"| {theirs[0] / ours[0]:.2f}x |", flush=True)
    alone = max(float(s["parse_mb_per_s"]) for s in speeds)
    print(f"| {label} | parsing alone, over the preprocessed tokens | {alone:.1f} MB/s, peak "
          f"+{cpp_added(manifest, 'parse'):.0f} MB | | | | |", flush=True)


def generated(sizes, runs):
    print("Generated design units (`bench/parse.py`), one file of each size:")
    print()
    print(HEADER)
    with tempfile.TemporaryDirectory() as tmp:
        for megabytes in sizes:
            path = pathlib.Path(tmp) / f"units_{megabytes}.sv"
            make_input(megabytes, path)
            print_rows([(path, [])], runs, tmp)


def corpus(directory, runs):
    print(f"The shared corpus ({directory}), every `.sv` file of common_cells and axi:")
    print()
    print(HEADER)
    with tempfile.TemporaryDirectory() as tmp:
        print_rows(corpus_entries(directory), runs, tmp)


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
