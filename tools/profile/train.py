"""Trains the profile a release build is optimised with: runs the module of its training twin over
the project's own SystemVerilog (the examples, the benchmark's sample, the tests' sources) as users
call it: lexing, preprocessing, parsing with a walk of every node, and parsing with an error at the
end of the text; then runs the twin's kolva_train_threads over a long text of the samples, so that
the paths of a call on several CPUs are counted too, forced on a builder of one CPU. The twin
writes its counts as its process exits; they then go where the release
build reads them, each file whose counts did not change left as it was, so that an object file
compiled with it need not be compiled again.

    python tools/profile/train.py --module DIR --threads PROGRAM --counts DIR --profile DIR --root DIR
"""
import argparse
import os
import pathlib
import shutil
import subprocess
import sys

# How often each sample is parsed. The other calls are made once: the counts should weigh each
# part as users call it, and a part counted far above the parse leaves the parse cold beside it.
READINGS = 20


def samples(root):
    """Each SystemVerilog file of the project with the folders its includes are read from: its own,
    a `stand_in` folder beside it and an `include` folder beside its folder."""
    paths = [p for pattern in ("examples/*.sv", "bench/*.sv", "tests/**/*.sv") for p in sorted(root.glob(pattern))]
    for path in paths:
        folders = [path.parent, path.parent / "stand_in", path.parent.parent / "include"]
        yield path, [str(f) for f in folders if f.is_dir()]


# The samples the threaded paths are trained on, repeated into one long text: code of every kind
# that parses with no include directory.
THREADED_SAMPLES = ("bench/sample.sv", "examples/design_units.sv", "examples/declarations.sv", "examples/cells.sv")


def train(root):
    """The calls the counts are made of, in this process, which imports the twin."""
    import kolva_python as kolva

    for reading in range(READINGS):
        for path, includes in samples(root):
            text = path.read_bytes().decode("utf-8")
            result = kolva.parse(text, str(path), includes, [])
            if reading != 0:
                continue
            if isinstance(result, kolva.ParserResult.Ok):
                for node in result.root:
                    node.name, node.span
            for token in kolva.lex(text, str(path)):
                token.span
            kolva.preprocess(text, str(path), includes, [])
            failed = kolva.parse(text + "\nmodule\n", str(path), includes, [])
            if isinstance(failed, kolva.ParserResult.ParserErr):
                failed.error.report()


def count(arguments):
    """Runs the training in a child, on one CPU, as a call on one CPU runs; the counts are written
    afresh, since a count file is added to, not replaced."""
    shutil.rmtree(arguments.counts, ignore_errors=True)
    env = {k: v for k, v in os.environ.items() if not k.startswith("GCOV_")}
    env["PYTHONPATH"] = os.pathsep.join([arguments.module, env.get("PYTHONPATH", "")]).rstrip(os.pathsep)
    child = [sys.executable, __file__, "--train", "--root", arguments.root]
    subprocess.run(child, env=env, check=True)
    root = pathlib.Path(arguments.root)
    subprocess.run([arguments.threads, *(str(root / sample) for sample in THREADED_SAMPLES)], env=env, check=True)


def install(counts, profile):
    """The count files where the build they profile reads them. Files of no fresh counts are
    removed, so that none of an older build is read."""
    profile.mkdir(parents=True, exist_ok=True)
    fresh = set()
    for path in counts.glob("*.gcda"):
        target = profile / path.name
        fresh.add(target.name)
        if not target.exists() or target.read_bytes() != path.read_bytes():
            shutil.copyfile(path, target)
    for old in profile.glob("*.gcda"):
        if old.name not in fresh:
            old.unlink()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", required=True)
    parser.add_argument("--train", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("--module")
    parser.add_argument("--threads")
    parser.add_argument("--counts")
    parser.add_argument("--profile")
    arguments = parser.parse_args()
    if arguments.train:
        if hasattr(os, "sched_setaffinity"):
            os.sched_setaffinity(0, {min(os.sched_getaffinity(0))})
        train(pathlib.Path(arguments.root))
        return
    count(arguments)
    counts = pathlib.Path(arguments.counts)
    if not any(counts.glob("*.gcda")):
        raise SystemExit(f"train.py: the training wrote no counts to {counts}")
    install(counts, pathlib.Path(arguments.profile))


if __name__ == "__main__":
    main()
