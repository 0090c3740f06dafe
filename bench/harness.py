"""What the benchmark scripts share: their common options, the build in build/bench, the C++
bench programs, and measuring one call in a fresh interpreter."""
import argparse
import os
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
BUILD = ROOT / "build" / "bench"
# The peers run in an environment of their own: they are measured beside kolva, never used by it.
PEER_ENV = ROOT / "build" / "bench-peer"
PEER_PACKAGES = ("pyslang",)
# The shared corpus of real code stands beside the checkout, or beside the folder of worktrees.
CORPUS = next((c for c in (ROOT.parent / "shared" / "corpus", ROOT.parent.parent / "shared" / "corpus") if c.is_dir()),
              ROOT.parent / "shared" / "corpus")

# Put before the code of every child: `with measured() as m:` gives the seconds the block took
# (m.took) and the peak RSS in MB before it (m.before) and after it (m.peak). The peak is the
# high-water mark of this process image (VmHWM): ru_maxrss would start at the parent's, which a
# child inherits through fork and exec.
MEASURED = r"""
import time

def peak_rss_mb():
    with open("/proc/self/status") as status:
        return next(int(line.split()[1]) for line in status if line.startswith("VmHWM:")) / 1024

class measured:
    def __enter__(self):
        self.before = peak_rss_mb()
        self.start = time.perf_counter()
        return self

    def __exit__(self, *exception):
        self.took = time.perf_counter() - self.start
        self.peak = peak_rss_mb()
"""


def options(doc):
    """The parser of a script's options, with --mb; the script adds its own before `ready`."""
    parser = argparse.ArgumentParser(description=doc, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--mb", type=int, default=20)
    return parser


def ready(parser, *targets):
    """Adds --no-build, reads the options and, unless --no-build, builds `targets` in build/bench."""
    parser.add_argument("--no-build", action="store_true")
    args = parser.parse_args()
    if not args.no_build:
        subprocess.run(["cmake", "-S", str(ROOT), "-B", str(BUILD), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                        "-DKOLVA_BENCH=ON"], check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", str(BUILD), "--target", *targets], check=True, stdout=subprocess.DEVNULL)
    return args


def cpp_program(name, path, passes):
    """The figures a C++ bench program prints as `key value` pairs."""
    out = subprocess.run([str(BUILD / "bench" / name), str(path), str(passes)], check=True, capture_output=True,
                         text=True).stdout.split()
    return dict(zip(out[::2], out[1::2]))


def python_child(code, *args):
    """The words a child interpreter prints running MEASURED and `code` over the built module."""
    env = dict(os.environ, PYTHONPATH=str(BUILD / "kolva-python"))
    return subprocess.run([sys.executable, "-c", MEASURED + code, *map(str, args)], check=True, capture_output=True,
                          text=True, env=env).stdout.split()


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
    return subprocess.run([str(peer_python()), "-c", MEASURED + code, *map(str, args)], check=True,
                          capture_output=True, text=True).stdout.split()


def memory(peak, before):
    return f"peak RSS {peak:.0f} MB (before the call {before:.0f} MB)"
