"""Corpus benchmark: lexing, preprocessing and parsing every design and testbench file (`.sv`) of
the shared corpus's common_cells and axi code bases, with the include directories of its README,
in C++ and from Python, side by side in one run with the peer (pyslang).

Each stage reads every file in turn and keeps what it made of each until it has read them all,
as a tool that loads a code base does; its peak is the resident memory it adds to the process
once the texts are read. The stages:

- lex: our scanner (C++) and lex() (Python); the peer's lexer loop;
- preprocess: our preprocessor over the scanner (C++) and preprocess() (Python); the peer's
  Driver.runPreprocessor, which also prints the preprocessed text (to /dev/null here);
- lex, preprocess and parse: the whole work of a file (C++) and parse() (Python); the peer's
  SyntaxTree.fromText with a source manager that searches the include directories;
- parse alone (C++): our parse over the preprocessed tokens.

Every figure is the best of --runs, each in a fresh process. Builds the bench program and the
module in build/bench unless --no-build; the peer lives in build/bench-peer. The corpus is
../shared/corpus beside the project (or beside its folder of worktrees) unless --corpus says.

    python bench/corpus.py [--corpus DIR] [--runs 3] [--no-build]
"""
import pathlib
import subprocess
import tempfile

from harness import BUILD, CORPUS, options, peer_child, python_child, ready
from preprocess import CORPUS_PROJECTS


def write_manifest(corpus, path):
    """One line per file: its path, then its include directories, separated by tabs."""
    lines, size = [], 0
    for project, includes in CORPUS_PROJECTS.items():
        for file in sorted((corpus / project).rglob("*.sv")):
            lines.append("\t".join([str(file)] + [str(corpus / i) for i in includes]))
            size += file.stat().st_size
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")
    return size, len(lines)


def cpp(manifest, *args):
    out = subprocess.run([str(BUILD / "bench" / "kolva_corpus_bench"), str(manifest), *map(str, args)], check=True,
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


def main():
    parser = options(__doc__)
    parser.add_argument("--corpus", type=pathlib.Path, default=CORPUS)
    parser.add_argument("--runs", type=int, default=3)
    args = ready(parser, "kolva_corpus_bench", "kolva_python")
    kolva = lambda manifest, stage: python_child(KOLVA_CHILD, manifest, stage)
    peer = lambda manifest, stage: peer_child(PEER_CHILD, manifest, stage)
    with tempfile.TemporaryDirectory() as tmp:
        manifest = pathlib.Path(tmp) / "manifest.tsv"
        size, files = write_manifest(args.corpus.resolve(), manifest)
        mb = size / 1e6
        speeds = [cpp(manifest, 5) for _ in range(args.runs)]
        print(f"corpus {args.corpus}: {files} files, {mb:.2f} MB")
        print()
        print("| Stage | Ours, C++ | Ours, from Python | Peer | C++ over peer | Python over peer |")
        print("|---|---|---|---|---|---|")
        stages = (("lex", "lex", "lex", "lexing"), ("preprocess", "preprocess", "preprocess", "preprocessing"),
                  ("whole", "parse", "parse", "lexing, preprocessing and parsing"))
        for cpp_stage, python_stage, peer_stage, label in stages:
            cpp_speed = max(float(s[f"{cpp_stage}_mb_per_s"]) for s in speeds)
            memory = cpp(manifest, 1, "memory", cpp_stage)
            cpp_added = float(memory["peak_rss_mb"]) - float(memory["before_mb"])
            ours = best(kolva, args.runs, manifest, python_stage)
            theirs = best(peer, args.runs, manifest, peer_stage)
            peer_speed = mb / theirs[0]
            notes = ([f"{ours[2]} files fail"] if ours[2] else []) + ([f"the peer reports diagnostics on {theirs[2]}"]
                                                                   if theirs[2] else [])
            failed = f" ({'; '.join(notes)})" if notes else ""
            print(f"| {label}{failed} | {cpp_speed:.1f} MB/s, peak +{cpp_added:.0f} MB | {cell(mb, ours[0], ours[1])} "
                  f"| {cell(mb, theirs[0], theirs[1])} | {cpp_speed / peer_speed:.2f}x | {theirs[0] / ours[0]:.2f}x |")
        memory = cpp(manifest, 1, "memory", "parse")
        alone = max(float(s["parse_mb_per_s"]) for s in speeds)
        print(f"| parsing alone, over the preprocessed tokens | {alone:.1f} MB/s, peak "
              f"+{float(memory['peak_rss_mb']) - float(memory['before_mb']):.0f} MB | | | | |")


if __name__ == "__main__":
    main()
