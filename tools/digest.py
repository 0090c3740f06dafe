"""Digests of what kolva makes of many sources: the preprocessed tokens and the parse result of
each, so that two builds can be compared input by input.

    python tools/digest.py write OUT.json [--recorded DIR ...]
    python tools/digest.py compare BEFORE.json AFTER.json

`write` digests every `.sv` file of the shared corpus (with the include directories of its code
base, each file as a unit) and every source a test session recorded (the `recorded-inputs`
folder of a test build, by default `build/test/recorded-inputs`), with the `kolva_python` found on
PYTHONPATH. `compare` lists the inputs whose digests differ, or that only one side has.
"""
import argparse
import hashlib
import json
import pathlib
import sys

kp = None  # kolva_python, imported by `write` alone: `compare` needs no build

ROOT = pathlib.Path(__file__).resolve().parents[1]
# The corpus beside the project root, or beside the folder of worktrees.
CORPUS = next((c for c in (ROOT.parent / "shared" / "corpus", ROOT.parent.parent / "shared" / "corpus") if c.is_dir()),
              ROOT.parent / "shared" / "corpus")
# Each code base of the corpus with its include directories, relative to the corpus.
PROJECTS = {
    "common_cells": ["common_cells/include"],
    "axi": ["axi/include", "common_cells/include"],
    "uvm-core": ["uvm-core/src"],
}


def span_text(span):
    return f"{span.file}:{span.bytes.start}-{span.bytes.end}"


def value_text(value):
    """A token, span, expectation or error as text that names no object's address."""
    if value is None or isinstance(value, (str, int)):
        return repr(value)
    if isinstance(value, kp.Span):
        return span_text(value)
    if isinstance(value, kp.Token):
        return f"{type(value).__name__} {getattr(value, 'text', '')!r}"
    if isinstance(value, kp.Expectation.Token):
        return value_text(value.token)
    if isinstance(value, kp.Expectation.Label):
        return repr(value.label)
    if isinstance(value, (list, tuple)):
        return "[" + ", ".join(value_text(v) for v in value) + "]"
    if isinstance(value, kp.VerboseError):
        return f"error {value_text(value.found)} {span_text(value.span)} {value_text(value.expected)}"
    fields = getattr(type(value), "__match_args__", ())
    return type(value).__name__ + "(" + ", ".join(value_text(getattr(value, f)) for f in fields) + ")"


def token_text(spanned):
    return f"{value_text(spanned.token)} {span_text(spanned.span)}"


def preprocess_digest(src, file_name, include_paths):
    h = hashlib.sha1()
    result = kp.preprocess(src, file_name, include_paths, [])
    if isinstance(result, kp.PreprocessorResult.Ok):
        for t in result.tokens:
            h.update(token_text(t).encode("utf-8", "surrogatepass") + b"\n")
    else:
        h.update(value_text(result.errors).encode("utf-8", "surrogatepass"))
    return h.hexdigest()


def parse_digest(src, file_name, include_paths):
    h = hashlib.sha1()
    result = kp.parse(src, file_name, include_paths, [])
    if isinstance(result, kp.ParserResult.Ok):
        for node in result.root:
            h.update(f"{node.name} {span_text(node.span)}\n".encode("utf-8", "surrogatepass"))
    elif isinstance(result, kp.ParserResult.ParserErr):
        h.update(value_text(result.error).encode("utf-8", "surrogatepass"))
    else:
        h.update(value_text(result.errors).encode("utf-8", "surrogatepass"))
    return h.hexdigest()


def corpus_inputs():
    for project, includes in PROJECTS.items():
        for path in sorted((CORPUS / project).rglob("*.sv")):
            yield str(path.relative_to(CORPUS)), path.read_bytes().decode("utf-8"), str(path), [str(CORPUS / i) for i in includes]


def recorded_inputs(folder):
    for source in sorted(folder.glob("*.sv")):
        paths = source.with_suffix(".paths").read_bytes().decode("utf-8", "surrogatepass").splitlines()
        yield source.stem, source.read_bytes().decode("utf-8", "surrogatepass"), "recorded.sv", paths


def write(out, recorded):
    global kp
    import kolva_python as kp

    digests = {}
    inputs = list(corpus_inputs()) if CORPUS.is_dir() else []
    for folder in recorded:
        inputs += recorded_inputs(pathlib.Path(folder))
    for name, src, file_name, include_paths in inputs:
        digests[name] = [preprocess_digest(src, file_name, include_paths), parse_digest(src, file_name, include_paths)]
    pathlib.Path(out).write_text(json.dumps(digests, indent=0, sort_keys=True))
    print(f"{len(digests)} inputs digested into {out}")


def compare(before_file, after_file):
    before = json.loads(pathlib.Path(before_file).read_text())
    after = json.loads(pathlib.Path(after_file).read_text())
    changed = 0
    for name in sorted(before.keys() | after.keys()):
        old, new = before.get(name), after.get(name)
        if old is None or new is None:
            print(f"{name}: only {'after' if old is None else 'before'}")
        elif old != new:
            changed += 1
            which = [stage for stage, a, b in zip(("tokens", "tree"), old, new) if a != b]
            print(f"{name}: {' and '.join(which)} changed")
    print(f"{changed} of {len(before.keys() & after.keys())} inputs changed")
    return 1 if changed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    w = sub.add_parser("write")
    w.add_argument("out")
    w.add_argument("--recorded", action="append", default=None)
    c = sub.add_parser("compare")
    c.add_argument("before")
    c.add_argument("after")
    args = parser.parse_args()
    if args.command == "write":
        write(args.out, args.recorded if args.recorded is not None else [ROOT / "build/test/recorded-inputs"])
        return 0
    return compare(args.before, args.after)


if __name__ == "__main__":
    sys.exit(main())
