"""Lexer benchmark: the C++ scanner alone and lex() from Python over a large input, each speed
with the CPU milliseconds per MB of its call (user and system time of the process, from
getrusage). The scanner warm is the best of --passes in one process, cold one pass in a fresh
process; lex() is one call in a fresh interpreter.

The input repeats bench/sample.sv to at least 20 MB (or --file FILE, repeated likewise).
Builds the C++ bench program in build/bench (CMake option KOLVA_BENCH) unless --no-build;
--cpus LIST pins it to those CPUs. With --corpus DIR it also lexes every SystemVerilog file under
DIR (such as ../shared/corpus) from Python, file by file, and counts the Error tokens.

    python bench/lex.py [--mb 20] [--passes 5] [--file FILE] [--corpus DIR] [--cpus LIST] [--no-build]
"""
import pathlib
import tempfile

from harness import cpp_program, memory, options, python_child, ready, speed


def make_input(seed_text, megabytes, path):
    copies = max(1, -(-megabytes * 1_000_000 // len(seed_text.encode())))
    path.write_text(seed_text * copies, encoding="utf-8")
    return path.stat().st_size


# Run in a child process so that its peak memory is lex() alone.
PYTHON_CHILD = r"""
import sys
import kolva_python
text = open(sys.argv[1], encoding="utf-8").read()
with measured() as m:
    tokens = kolva_python.lex(text, sys.argv[1])
print(len(tokens), m.took, m.cpu, m.before, m.peak)
"""


def python_lex(path):
    out = python_child(PYTHON_CHILD, path)
    return int(out[0]), float(out[1]), float(out[2]), float(out[3]), float(out[4])


CORPUS_CHILD = r"""
import pathlib, sys
import kolva_python
files = sorted(p for p in pathlib.Path(sys.argv[1]).rglob("*") if p.suffix in (".sv", ".svh", ".v", ".vh"))
texts = [(str(p), p.read_text(encoding="utf-8")) for p in files]
with measured() as m:
    results = [kolva_python.lex(text, name) for name, text in texts]
size = sum(len(text.encode()) for _, text in texts)
tokens = sum(len(r) for r in results)
errors = sum(1 for r in results for t in r if type(t.token) is kolva_python.Token.Error)
print(len(files), size, tokens, errors, m.took, m.cpu)
"""


def corpus(directory):
    out = python_child(CORPUS_CHILD, directory)
    files, size, tokens, errors = int(out[0]), int(out[1]), int(out[2]), int(out[3])
    print(f"corpus {directory}: {files} files, {size / 1e6:.2f} MB, {tokens} tokens, {errors} Error tokens, "
          f"lex() {speed(size / 1e6, float(out[4]), float(out[5]))}")


def main():
    parser = options(__doc__)
    parser.add_argument("--file", type=pathlib.Path, default=pathlib.Path(__file__).with_name("sample.sv"))
    parser.add_argument("--corpus", type=pathlib.Path)
    parser.add_argument("--passes", type=int, default=5)
    args = ready(parser, "kolva_lex_bench", "kolva_python")
    with tempfile.TemporaryDirectory() as tmp:
        path = pathlib.Path(tmp) / "input.sv"
        size = make_input(args.file.read_text(encoding="utf-8"), args.mb, path)
        mb = size / 1e6
        print(f"input: {mb:.1f} MB ({args.file.name} repeated)")
        cpp = cpp_program("kolva_lex_bench", path, args.passes)
        cold = cpp_program("kolva_lex_bench", path, 1)
        warm = speed(mb, float(cpp['seconds']), float(cpp['cpu_seconds']))
        print(f"C++ scanner, warm, best of {args.passes}: {warm}, {cpp['tokens']} tokens, "
              f"peak RSS {float(cpp['peak_rss_mb']):.0f} MB (the input held once)")
        print(f"C++ scanner, cold, one pass in a fresh process: "
              f"{speed(mb, float(cold['seconds']), float(cold['cpu_seconds']))}")
        count, took, cpu, before, peak = python_lex(path)
        print(f"lex() from Python: {speed(mb, took, cpu)}, {count} tokens in {took:.2f} s, " + memory(peak, before))
    if args.corpus is not None:
        corpus(args.corpus)


if __name__ == "__main__":
    main()
