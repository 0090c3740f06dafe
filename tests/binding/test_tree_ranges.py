"""A large tree is converted in ranges of its descriptions, each on a thread of its own, and the
ranges are joined into one tree: every description, with its spans, their files and their macro
and include parents, is the one that a source holding that description alone makes. On one CPU
the tree is converted as the parse reads it, and is the same tree."""
import os
import re

import pytest

import kolva_python

# Many descriptions, so that the conversion runs in several ranges.
pytestmark = pytest.mark.large

# Macros and an include give the spans of every range parents.
HEADER = "timeunit 1ns;\n`define WIDTH 8\n`define MIX(a, b) ((a) ^ (b))\n"
UNIT = "module `UNIT_NAME (input logic a);\n" + "".join(f"  wire w{k} = `MIX(a, {k});\n" for k in range(300)) + "endmodule\n"


def module(i, statements):
    body = "".join(f"  assign t[{k % 8}] = `MIX(a, t[{(k + 1) % 8}]) + {k};\n" for k in range(statements))
    return (f"module m{i} #(parameter int W = `WIDTH) (input logic [W-1:0] a, output logic [W-1:0] y);\n"
            f"  logic [W-1:0] t [8];\n{body}  always_comb y = t[0];\nendmodule\n")


def package(i, items):
    body = "".join(f"  typedef logic [`WIDTH*{k % 4 + 1}-1:0] t{k}_t;\n"
                   f"  function automatic int f{k}(int x); return x + {k}; endfunction\n" for k in range(items))
    return f"package p{i};\n{body}endpackage\n"


def interface(i, signals):
    body = "".join(f"  logic [`WIDTH-1:0] s{k};\n" for k in range(signals))
    return f"interface bus{i};\n{body}  modport m(input s0);\nendinterface\n"


def function(i, _):
    return f"function automatic int g{i}(int x); return `MIX(x, {i}); endfunction\n"


def included(i, _):
    return f'`define UNIT_NAME inc{i}\n`include "unit.svh"\n`undef UNIT_NAME\n'


# About 400 KB of source: several times the arena size from which the conversion runs in ranges
# (tree_builder.cpp), so that every range is a thread's. The large modules after the first ones
# span more than 64 KiB and hold more than 64 Ki nodes, which their ranges keep aside.
DESCRIPTIONS = [(module, 40), (included, 0), (package, 300), (function, 0), (interface, 500), (module, 900),
                (included, 0), (module, 4000), (package, 50), (module, 1500), (function, 0), (module, 2500),
                (interface, 30), (module, 700)]


@pytest.fixture(scope="module")
def source(tmp_path_factory):
    """The folder the source includes from, the source's name and its parts after the header."""
    tmp = tmp_path_factory.mktemp("ranges")
    (tmp / "unit.svh").write_text(UNIT)
    return tmp, str(tmp / "top.sv"), [make(i, size) for i, (make, size) in enumerate(DESCRIPTIONS)]


@pytest.fixture(scope="module")
def trees(source):
    """The large tree, and for each description the tree of the same source with every other
    description blanked out, so that offsets stay as they were."""
    tmp, top, parts = source
    source = HEADER + "".join(parts)

    def parse(text):
        result = kolva_python.parse(text, top, [str(tmp)], [])
        assert type(result) is kolva_python.ParserResult.Ok
        return result.root

    def blank(text):
        return re.sub(r"[^\n]", " ", text)

    alone = []
    start = len(HEADER)
    for part in parts:
        end = start + len(part)
        alone.append(parse(HEADER + blank(source[len(HEADER):start]) + part + blank(source[end:])))
        start = end
    return parse(source), alone, top, len(source.rstrip())


def test_each_description_is_the_one_it_makes_alone(trees):
    root, alone, _, _ = trees
    timeunit = alone[0].children[0]
    assert root.children == [timeunit] + [tree.children[1] for tree in alone]


def test_the_walk_goes_through_every_range_in_order(trees):
    root, alone, top, end = trees
    timeunit = alone[0].children[0]

    def walked(node):
        return [(n.name, n.span.file, n.span.bytes.start, n.span.bytes.end, len(n.children)) for n in node]

    expected = walked(timeunit)
    for tree in alone:
        expected += walked(tree.children[1])
    assert walked(root) == [("SourceText", top, 0, end, len(DESCRIPTIONS) + 1)] + expected


@pytest.mark.skipif(len(os.sched_getaffinity(0)) < 2, reason="the text is read in stretches only on two CPUs or more")
def test_the_tree_converted_as_one_cpu_reads_it_is_the_tree_of_the_ranges(source, trees):
    tmp, top, parts = source
    cpus = os.sched_getaffinity(0)
    # A call sizes its threads from the CPUs the process may use.
    os.sched_setaffinity(0, {min(cpus)})
    try:
        one_cpu = kolva_python.parse(HEADER + "".join(parts), top, [str(tmp)], [])
    finally:
        os.sched_setaffinity(0, cpus)
    assert type(one_cpu) is kolva_python.ParserResult.Ok
    assert one_cpu.root == trees[0]
