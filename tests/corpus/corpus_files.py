"""The shared corpus of real code, as a user runs kolva over it: where it lies, its two code bases
with the include directories of its README, and one file's parse."""
import kolva_python as kp
from shared_corpus import ABSENT, CORPUS  # noqa: F401 (the corpus tests take them from here)

# Each code base with its include directories, relative to the corpus.
PROJECTS = {
    "common_cells": ["common_cells/include"],
    "axi": ["axi/include", "common_cells/include"],
}


# UVM is one unit, its package, which includes everything else of the library.
UVM_PACKAGE = "uvm-core/src/uvm_pkg.sv"
UVM_INCLUDES = ["uvm-core/src"]


def include_paths(name):
    """The include directories of the code base that holds the corpus file `name`."""
    return [str(CORPUS / i) for i in PROJECTS[name.split("/", 1)[0]]]


def design_files():
    """Every design and testbench file of the code bases, relative to the corpus: the `.sv` files,
    which stand alone; the `.svh` headers are read through their includes."""
    if CORPUS is None:
        return []
    return sorted(str(p.relative_to(CORPUS)) for project in PROJECTS for p in (CORPUS / project).rglob("*.sv"))


def source(name):
    """The text of a corpus file, read as bytes so that line ends stay as written."""
    return (CORPUS / name).read_bytes().decode("utf-8")


def parse(name, text=None):
    """parse() of a corpus file (or of `text` in its place) with its code base's include directories."""
    return kp.parse(source(name) if text is None else text, str(CORPUS / name), include_paths(name), [])


def line_and_column(text, offset):
    """The 1-based line and column (in bytes) of a byte offset of `text`."""
    data = text.encode() if isinstance(text, str) else text
    line_start = data.rfind(b"\n", 0, offset) + 1
    return data.count(b"\n", 0, offset) + 1, offset - line_start + 1
