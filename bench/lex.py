"""Lexer benchmark: the C++ scanner alone and lex() from Python over a large input.

The input repeats bench/sample.sv to at least 20 MB (or --file FILE, repeated likewise).
Builds the C++ bench program in build/bench (CMake option KOLVA_BENCH) unless --no-build.
With --corpus DIR it also lexes every SystemVerilog file under DIR (such as ../shared/corpus)
from Python, file by file, and counts the Error tokens.

    python bench/lex.py [--mb 20] [--file FILE] [--corpus DIR] [--no-build]
"""
import argparse
import os
import pathlib
import resource
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
BUILD = ROOT / "build" / "bench"


def build():
    subprocess.run(["cmake", "-S", str(ROOT), "-B", str(BUILD), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    "-DKOLVA_BENCH=ON"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(BUILD), "--target", "kolva_lex_bench", "kolva_python"], check=True,
                   stdout=subprocess.DEVNULL)


def make_input(seed_text, megabytes, path):
    copies = max(1, -(-megabytes * 1_000_000 // len(seed_text.encode())))
    path.write_text(seed_text * copies, encoding="utf-8")
    return path.stat().st_size


def cpp_scanner(path):
    out = subprocess.run([str(BUILD / "bench" / "kolva_lex_bench"), str(path), "10"], check=True,
                         capture_output=True, text=True).stdout.split()
    return dict(zip(out[::2], out[1::2]))


# Run in a child process so that its peak memory is lex() alone.
PYTHON_CHILD = r"""
import resource, sys, time
import kolva_python
text = open(sys.argv[1], encoding="utf-8").read()
before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
start = time.perf_counter()
tokens = kolva_python.lex(text, sys.argv[1])
took = time.perf_counter() - start
peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
print(len(tokens), took, before / 1024, peak / 1024)
"""


def python_lex(path):
    env = dict(os.environ, PYTHONPATH=str(BUILD / "kolva-python"))
    out = subprocess.run([sys.executable, "-c", PYTHON_CHILD, str(path)], check=True, capture_output=True,
                         text=True, env=env).stdout.split()
    return int(out[0]), float(out[1]), float(out[2]), float(out[3])


CORPUS_CHILD = r"""
import pathlib, sys, time
import kolva_python
files = sorted(p for p in pathlib.Path(sys.argv[1]).rglob("*") if p.suffix in (".sv", ".svh", ".v", ".vh"))
texts = [(str(p), p.read_text(encoding="utf-8")) for p in files]
start = time.perf_counter()
results = [kolva_python.lex(text, name) for name, text in texts]
took = time.perf_counter() - start
size = sum(len(text.encode()) for _, text in texts)
tokens = sum(len(r) for r in results)
errors = sum(1 for r in results for t in r if type(t.token) is kolva_python.Token.Error)
print(len(files), size, tokens, errors, took)
"""


def corpus(directory):
    env = dict(os.environ, PYTHONPATH=str(BUILD / "kolva-python"))
    out = subprocess.run([sys.executable, "-c", CORPUS_CHILD, str(directory)], check=True, capture_output=True,
                         text=True, env=env).stdout.split()
    files, size, tokens, errors, took = int(out[0]), int(out[1]), int(out[2]), int(out[3]), float(out[4])
    print(f"corpus {directory}: {files} files, {size / 1e6:.2f} MB, {tokens} tokens, {errors} Error tokens, "
          f"lex() {size / 1e6 / took:.1f} MB/s")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--mb", type=int, default=20)
    parser.add_argument("--file", type=pathlib.Path, default=pathlib.Path(__file__).with_name("sample.sv"))
    parser.add_argument("--corpus", type=pathlib.Path)
    parser.add_argument("--no-build", action="store_true")
    args = parser.parse_args()
    if not args.no_build:
        build()
    with tempfile.TemporaryDirectory() as tmp:
        path = pathlib.Path(tmp) / "input.sv"
        size = make_input(args.file.read_text(encoding="utf-8"), args.mb, path)
        mb = size / 1e6
        print(f"input: {mb:.1f} MB ({args.file.name} repeated)")
        cpp = cpp_scanner(path)
        print(f"C++ scanner: {float(cpp['mb_per_s']):.0f} MB/s, {cpp['tokens']} tokens, "
              f"peak RSS {float(cpp['peak_rss_mb']):.0f} MB (the input held once)")
        count, took, before, peak = python_lex(path)
        print(f"lex() from Python: {mb / took:.1f} MB/s, {count} tokens in {took:.2f} s, "
              f"peak RSS {peak:.0f} MB (before the call {before:.0f} MB)")
    if args.corpus is not None:
        corpus(args.corpus)


if __name__ == "__main__":
    main()
