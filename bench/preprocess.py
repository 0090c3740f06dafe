"""Preprocessing benchmark: preprocess() from Python over two generated projects, against lex()
over the same text.

- includes: a large file with many includes (guarded headers, each included again and again),
  conditionals, object-like macros and the other directives;
- macros: class-library style code, a header of function-like macros with defaults, pasting and
  strings, and a file of many uses with arguments.

"The same text" for lex() is every text the preprocessor lexes: the main file and each included
file once per inclusion. Each measurement runs in a child process, so that its peak memory is its
own; each speed comes with the CPU milliseconds per MB of its call (user and system time of the
process, from getrusage). Builds the module in build/bench unless --no-build; --cpus LIST pins
it to those CPUs.

With --corpus DIR (such as ../shared/corpus) it also preprocesses every file of its common_cells
and axi code bases, file by file with their include directories, and counts the files that fail.

    python bench/preprocess.py [--mb 20] [--corpus DIR] [--cpus LIST] [--no-build]
"""
import pathlib
import tempfile

from harness import CORPUS_PROJECTS, options, python_child, ready, speed

HEADER = """\
`ifndef HDR{n}_SVH
`define HDR{n}_SVH
`define HDR{n}_WIDTH {width}
`define HDR{n}_RESET '0
typedef logic [`HDR{n}_WIDTH-1:0] hdr{n}_word_t;
`ifdef FAST_SIM
  localparam int unsigned Hdr{n}Depth = 2;
`else
  localparam int unsigned Hdr{n}Depth = 16;
`endif
`endif
"""

INCLUDES_BLOCK = """\
`include "hdr{h}.svh"
`timescale 1ns/1ps
`default_nettype none
module plain{i} (input logic clk_i, input logic rst_ni, output hdr{h}_word_t q_o);
  // a comment that the preprocessor drops
  hdr{h}_word_t count_q, count_d;
  assign count_d = count_q + `HDR{h}_WIDTH'(1);
`ifdef FAST_SIM
  initial $display("fast");
`elsif SLOW_SIM
  initial $display("slow");
`else
  always_ff @(posedge clk_i or negedge rst_ni) begin
    if (!rst_ni) count_q <= `HDR{h}_RESET;
    else count_q <= count_d;
  end
`endif
  assign q_o = count_q ^ {{`HDR{h}_WIDTH{{1'b1}}}};
endmodule
`default_nettype wire
"""

MACROS = """\
`ifndef LIB_MACROS_SVH
`define LIB_MACROS_SVH
`define LIB_DFLT_CLK clk_i
`define LIB_DFLT_RST rst_ni
`define LIB_FF(__q, __d, __reset_value, __clk = `LIB_DFLT_CLK, __arst_n = `LIB_DFLT_RST) \\
  always_ff @(posedge (__clk) or negedge (__arst_n)) begin \\
    if (!__arst_n) __q <= (__reset_value);                 \\
    else __q <= (__d);                                     \\
  end
`define LIB_FIELD(T, name, W) T [W-1:0] name``_q, name``_d;
`define LIB_ASSERT(__name, __prop, __desc = "assertion failed") \\
  __name``_a: assert property (@(posedge `LIB_DFLT_CLK) (__prop)) else $error(`"__name: __desc`");
`define LIB_GETTER(T, name) function T get_``name(); return name``_q; endfunction
`define LIB_UTILS(cls) \\
  typedef cls this_type; \\
  static function string type_name(); return `"cls`"; endfunction
`endif
"""

MACRO_BLOCK = """\
class item{i};
  `LIB_UTILS(item{i})
  `LIB_FIELD(logic, addr{i}, 32)
  `LIB_FIELD(logic, data{i}, {width})
  `LIB_GETTER(logic [31:0], addr{i})
endclass
module regs{i} (input logic clk_i, input logic rst_ni);
  `LIB_FIELD(logic, cnt{i}, {width})
  `LIB_FF(cnt{i}_q, cnt{i}_d, '0)
  `LIB_FF(cnt{i}_d, cnt{i}_q + 1, '0, clk_i, rst_ni)
  `LIB_ASSERT(cnt{i}_stable, cnt{i}_q == cnt{i}_d)
endmodule
"""


def make_includes(directory, megabytes):
    headers = 200
    header_texts = [HEADER.format(n=n, width=8 + n % 57) for n in range(headers)]
    for n, text in enumerate(header_texts):
        (directory / f"hdr{n}.svh").write_text(text)
    blocks, lexed, size, i = [], [], 0, 0
    while size < megabytes * 1_000_000:
        block = INCLUDES_BLOCK.format(h=i % headers, i=i)
        blocks.append(block)
        lexed.append(header_texts[i % headers])
        size += len(block) + len(header_texts[i % headers])
        i += 1
    main = "".join(blocks)
    (directory / "includes.sv").write_text(main)
    return directory / "includes.sv", main + "".join(lexed)


def make_macros(directory, megabytes):
    (directory / "lib_macros.svh").write_text(MACROS)
    blocks, size, i = ['`include "lib_macros.svh"\n'], 0, 0
    while size < megabytes * 1_000_000:
        block = MACRO_BLOCK.format(i=i, width=1 + i % 64)
        blocks.append(block)
        size += len(block)
        i += 1
    main = "".join(blocks)
    (directory / "macros.sv").write_text(main)
    return directory / "macros.sv", main + MACROS


# Times one call in a fresh interpreter; prints seconds, CPU seconds, peak RSS before and after in MB,
# and a count.
CHILD = r"""
import sys
import kolva_python as kp
what, path, include = sys.argv[1], sys.argv[2], sys.argv[3]
text = open(path, encoding="utf-8").read()
with measured() as m:
    if what == "lex":
        count = len(kp.lex(text, path))
    elif what == "preprocess":
        result = kp.preprocess(text, path, [include], [])
        count = len(result.tokens)
    else:
        result = kp.preprocess(text, path, [include], [])
        count = 0
assert isinstance(result, kp.PreprocessorResult.Ok) if what != "lex" else True
print(m.took, m.cpu, m.before, m.peak, count)
"""


def child(what, path, include):
    runs = []
    for _ in range(3):
        out = python_child(CHILD, what, path, include)
        runs.append((float(out[0]), float(out[1]), float(out[2]), float(out[3]), int(out[4])))
    return min(runs)


def measure(name, path, lexed_text, include):
    same = path.with_suffix(".lexed.sv")
    same.write_text(lexed_text)
    mb = len(lexed_text.encode()) / 1e6
    lex_took, lex_cpu, _, lex_peak, lex_count = child("lex", same, include)
    call_took, call_cpu, before, call_peak, _ = child("call", path, include)
    full_took, full_cpu, _, full_peak, out_count = child("preprocess", path, include)
    print(f"{name}: {mb:.1f} MB lexed, {lex_count} tokens in, {out_count} tokens out")
    print(f"  lex() of the same text:             {speed(mb, lex_took, lex_cpu)}, peak RSS {lex_peak:.0f} MB")
    print(f"  preprocess() call:                  {speed(mb, call_took, call_cpu)}, peak RSS {call_peak:.0f} MB "
          f"({call_took / lex_took:.2f}x lex)")
    print(f"  preprocess() and its token objects: {speed(mb, full_took, full_cpu)}, peak RSS {full_peak:.0f} MB "
          f"({full_took / lex_took:.2f}x lex; {before:.0f} MB before the call)")


CORPUS_CHILD = r"""
import pathlib, sys
import kolva_python as kp
corpus, project, includes = pathlib.Path(sys.argv[1]), sys.argv[2], sys.argv[3:]
files = sorted(p for p in (corpus / project).rglob("*") if p.suffix in (".sv", ".svh"))
texts = [(str(p), p.read_text(encoding="utf-8")) for p in files]
paths = [str(corpus / i) for i in includes]
with measured() as m:
    results = [kp.preprocess(text, name, paths, []) for name, text in texts]
size = sum(len(text.encode()) for _, text in texts)
failed = sum(1 for r in results if not isinstance(r, kp.PreprocessorResult.Ok))
tokens = sum(len(r.tokens) for r in results if isinstance(r, kp.PreprocessorResult.Ok))
print(len(files), size, failed, tokens, m.took, m.cpu)
"""


def corpus(directory):
    for project, includes in CORPUS_PROJECTS.items():
        runs = [python_child(CORPUS_CHILD, directory, project, *includes) for _ in range(3)]
        files, size, failed, tokens = (int(v) for v in runs[0][:4])
        fastest = min(runs, key=lambda r: float(r[4]))
        print(f"corpus {project}: {files} files, {size / 1e6:.2f} MB, {files - failed} preprocess, {failed} fail, "
              f"{tokens} tokens out, preprocess() {speed(size / 1e6, float(fastest[4]), float(fastest[5]))}")


def main():
    parser = options(__doc__)
    parser.add_argument("--corpus", type=pathlib.Path)
    args = ready(parser, "kolva_python")
    with tempfile.TemporaryDirectory() as tmp:
        directory = pathlib.Path(tmp)
        measure("includes", *make_includes(directory, args.mb), directory)
        measure("macros", *make_macros(directory, args.mb), directory)
    if args.corpus is not None:
        corpus(args.corpus)


if __name__ == "__main__":
    main()
