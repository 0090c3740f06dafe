"""Parse benchmark: the C++ parser alone and parse() from Python over a generated file of many
design units (packages, modules, interfaces and programs in every header form, checkers and
configurations), at least 20 MB unless --mb says otherwise.

Builds the C++ bench program in build/bench (CMake option KOLVA_BENCH) unless --no-build.
From Python it measures parse() when the module offers it, and parse_from_preprocess() over
the tokens of preprocess() (the call alone: the tokens converted in, the tree converted out).

    python bench/parse.py [--mb 20] [--no-build]
"""
import pathlib
import tempfile

from harness import cpp_program, memory, options, python_child, ready

# One group of design units; {n} makes every name its own.
UNITS = """\
package pkg_{n};
  localparam int WIDTH = 32;
  parameter logic [7:0] INIT = 8'h5a, LAST = 8'hff;
  typedef logic [31:0] word_t;
  typedef int table_t [16];
  import base_{n}::*, util_{n}::log;
  export pkg_{n}::word_t;
  int unsigned counter = 0;
  var logic [3:0] state;
  timeunit 1ns;
endpackage : pkg_{n}

module ansi_{n} import pkg_{n}::*; #(parameter int W = 8, localparam D = 2, type T = int)
    (input logic clk, input wire [7:0] data, output logic [7:0] q, bus_if.master bus, ref int r);
  timeunit 1ns; timeprecision 1ps;
  localparam int N = 4;
  logic [15:0] shadow = 16'h0;
  module inner_{n}(.*);
  endmodule
endmodule : ansi_{n}

module nonansi_{n}(a, b[3:0], {{c, d}}, .e(f));
  input a;
  input [3:0] b;
  output var logic c = 1'b0, d;
  inout wire f;
  bus_if.slave port;
endmodule

extern module ext_{n} #(W = 8, int D = 2) (input logic clk, output logic [7:0] q);
extern module ext_names_{n}(a, b);

interface bus_if_{n} #(parameter int DEPTH = 4) (input logic clk);
  logic [7:0] data;
  interface nested_{n}; endinterface
endinterface : bus_if_{n}

program automatic test_{n}(a, b);
  input a;
  output b;
  int attempts = 3;
endprogram

checker ready_{n}(logic req, untyped ack, input bit [1:0] mode);
  rand bit pick;
endchecker : ready_{n}

config cfg_{n};
  localparam SPEED = 2;
  design work.ansi_{n} work.nonansi_{n};
  default liblist work rtl;
  instance ansi_{n}.u1 use rtl.fast .W(16), .D();
  cell ext_{n} liblist gates;
endconfig : cfg_{n}

"""


def make_input(megabytes, path):
    parts = []
    size = 0
    n = 0
    while size < megabytes * 1_000_000:
        text = UNITS.format(n=n)
        parts.append(text)
        size += len(text)
        n += 1
    path.write_text("".join(parts), encoding="utf-8")
    return path.stat().st_size, n


# Run in a child process so that its peak memory is the call alone.
PYTHON_CHILD = r"""
import sys
import kolva_python
text = open(sys.argv[1], encoding="utf-8").read()
if sys.argv[2] == "parse":
    if not hasattr(kolva_python, "parse"):
        print("absent")
        sys.exit(0)
    call = lambda: kolva_python.parse(text, sys.argv[1], [], [])
else:
    tokens = kolva_python.preprocess(text, sys.argv[1], [], []).tokens
    call = lambda: kolva_python.parse_from_preprocess(tokens)
with measured() as m:
    result = call()
print(type(result).__name__, m.took, m.before, m.peak)
"""


def main():
    args = ready(options(__doc__), "kolva_parse_bench", "kolva_python")
    with tempfile.TemporaryDirectory() as tmp:
        path = pathlib.Path(tmp) / "units.sv"
        size, groups = make_input(args.mb, path)
        mb = size / 1e6
        print(f"input: {mb:.1f} MB, {groups} groups of design units")
        cpp = cpp_program("kolva_parse_bench", path, 5)
        print(f"C++ parse alone: {float(cpp['mb_per_s']):.1f} MB/s, {cpp['tokens']} tokens, "
              f"{cpp['descriptions']} descriptions, tree arena {float(cpp['arena_mb']):.0f} MB, "
              f"peak RSS {float(cpp['peak_rss_mb']):.0f} MB (input and tokens held once)")
        for which, label in (("parse", "parse()"), ("parse_from_preprocess", "parse_from_preprocess()")):
            out = python_child(PYTHON_CHILD, path, which)
            if out == ["absent"]:
                print(f"{label} from Python: not in this build")
                continue
            result, took, before, peak = out[0], float(out[1]), float(out[2]), float(out[3])
            print(f"{label} from Python: {mb / took:.1f} MB/s ({result}), " + memory(peak, before))


if __name__ == "__main__":
    main()
