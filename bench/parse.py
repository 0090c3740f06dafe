"""Parse benchmark, side by side with the peer in one run: a generated file of design units
(packages, modules, interfaces and programs in every header form, checkers, assertions, cells
with specify blocks, RTL with always blocks, case statements and loops and its testbench, a
user-defined primitive and a module of generate constructs, instances, gates and switches, a
package of expressions of every form, covergroups in a class and a module with a randsequence,
a package of classes with their constraints, and configurations) at 1, 5 and 20 MB unless --sizes
says otherwise; then real code of the shared corpus: the `.sv` files of its common_cells and axi
code bases concatenated, in the order of the corpus tests, into one text preprocessed with the
union of their include directories, and UVM's package with its library.

For each input it prints our C++ lexing, preprocessing and parsing of the text (the work of the
peer's call), our parse alone over the preprocessed tokens and the peer's
pyslang.syntax.SyntaxTree.fromText, each as MB/s and CPU milliseconds per MB (user and system
time of the process, from getrusage): warm, the best of --passes calls in one process, and cold,
one call in a fresh process, whose peak memory is given too. The warm row is measured --runs
times (3), ours and the peer's in turn, each in a fresh process: it gives the run of the median
ratio, and the lowest and highest ratio of the runs beside it, since on a shared machine the
memory state of a run moves the larger inputs' figures by a fifth or more. A call ends with the
tree in hand; dropping it is not timed. The peer must report no errors on the input, or the
figures would compare a parse with an error recovery. Then the same inputs with a stray `module`
after their end, which the parse reaches only to fail there: ours (the fast pass, then the
recording pass that builds the error) and the peer's.

Then an error file of constraint ifs nested 400 deep (about 4.4 KB, with a stray `module` after
it) beside its clean twin, in milliseconds and CPU microseconds per token; a file of the
covergroups and the randsequence alone (--coverage-mb, 5 MB); parentheses nested 1, 10, 100 and
400 deep (--paren-depths) in 2,000 continuous assignments, in one module and spread over 2,000
modules, ours and the peer's, with the CPU cost of a level over the shallowest depth; and files
of constructs nested 10, 100 and 400 deep (--depths), our parse alone at each depth. An empty
--depths or --paren-depths, or --coverage-mb 0, leaves its table out.

Builds the C++ bench program in build/bench (CMake option KOLVA_BENCH) unless --no-build; the
peer lives in build/bench-peer. --cpus LIST pins ours and the peer to those CPUs (`--cpus 7`: one
core). The corpus is ../shared/corpus beside the project (or beside its folder of worktrees)
unless --corpus says; where it is missing, its rows are left out. With --corpus DIR it also
parses every file of the corpus's code bases with their include directories, and counts the
files that parse and, for the others, the token the line each stops on.

    python bench/parse.py [--sizes 1 5 20] [--passes 5] [--runs 3] [--cpus LIST] [--coverage-mb 5]
                           [--paren-depths 1 10 100 400] [--depths 10 100 400] [--corpus DIR] [--no-build]
"""
import collections
import pathlib
import subprocess
import sys
import tempfile

from harness import (CORPUS, CORPUS_PROJECTS, UVM_INCLUDES, UVM_PACKAGE, cpp_program, corpus_concatenation, options,
                     peer_child, python_child, ready, speed)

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

package types_{n};
  typedef enum logic [1:0] {{IDLE, BUSY = 2'd1, DONE[2]}} state_e;
  typedef enum {{RED, GREEN, BLUE}} colour_e;
  typedef struct packed {{
    logic [7:0] addr;
    state_e state;
    bit valid;
  }} req_t;
  typedef union packed {{ logic [15:0] word; logic [1:0][7:0] bytes; }} data_u;
  typedef struct {{ rand int count; real ratio; string name; }} stats_t;
  typedef pkg_{n}::word_t word_t;
  typedef req_t req_array_t [4];
  nettype logic [7:0] byte_net;
  req_t pending;
  pkg_{n}::word_t last_word;
  state_e current = IDLE;
endpackage : types_{n}

module ansi_{n} import pkg_{n}::*; #(parameter int W = 8, localparam D = 2, type T = int)
    (input logic clk, input wire [7:0] data, output logic [7:0] q, bus_if.master bus, ref int r);
  timeunit 1ns; timeprecision 1ps;
  localparam int N = 4;
  logic [15:0] shadow = 16'h0;
  wire (strong0, weak1) #(1, 2) pulled = 1'b0;
  tri1 [3:0] bus_lines, spare_lines;
  wand scalared joined;
  trireg (medium) vectored [7:0] store;
  wire #5 delayed;
  interconnect [3:0] link;
  genvar gi, gj;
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
  modport master (input clk, output data, import task send(input logic [7:0] b), export check);
  modport slave (input clk, data, .first(data[0]), import send), monitor (input clk, data);
  extern task send(input logic [7:0] b);
  extern forkjoin task check();
endinterface : bus_if_{n}

package dpi_{n};
  import "DPI-C" context function int c_add(input int a, input int b);
  import "DPI-C" pure function real c_sin(real x);
  import "DPI" c_wait = task wait_ns(int ns);
  export "DPI-C" function sum;
  export "DPI-C" c_tick = task tick;
  function automatic int sum(input int a, b = 1, ref int count);
    int total;
    localparam int LIMIT = 8;
    return a + b;
  endfunction : sum
  function signed [7:0] narrow;
    input int value;
    output bit clipped;
    return value;
  endfunction
  task automatic tick(input int cycles, output logic done);
    repeat (cycles) begin end
  endtask : tick
  function void Base::note(string message, const ref int level);
  endfunction
endpackage : dpi_{n}

program automatic test_{n}(a, b);
  input a;
  output b;
  int attempts = 3;
endprogram

checker ready_{n}(logic req, untyped ack, input bit [1:0] mode);
  rand bit pick;
endchecker : ready_{n}

module cell_{n} (input a, b, clk, d, en, rst_n, input [3:0] bus, output q, qn, y);
  specify
    specparam tpd = 1.5, tsu = 0.5:0.6:0.7, PATHPULSE$a$y = (0.1, 0.2);
    (a => y) = (tpd, 2);
    if (en && !rst_n) (bus[0] => y) = tpd;
    if (en) (posedge clk => (q : d)) = (tpd, tpd);
    (bus[3:1] *> qn) = 1;
    (a, b *> y) = (1:2:3, 2:3:4);
    (a +=> y) = 1;
    (b -=> y) = 1;
    (a + => qn) = 1, 2, 3;
    (posedge clk => (q +: d)) = (2, 3);
    (negedge clk *> (q, qn : d)) = (2, 3, 1, 2, 3, 1);
    ifnone (b => y) = 2;
    $setup(d, posedge clk &&& en, tsu);
    $hold(posedge clk, d &&& ~rst_n, 1, ntfr);
    $setuphold(posedge clk, d, 1, 1, ntfr, , , dclk, dd);
    $recovery(posedge rst_n, posedge clk, 1);
    $removal(posedge rst_n, posedge clk, 1);
    $recrem(posedge rst_n, posedge clk, 1, 1, ntfr);
    $width(posedge clk, 2, 0, ntfr);
    $period(edge [01, 10] clk, 5);
    $skew(posedge clk, negedge clk, 1);
    $timeskew(posedge clk, negedge clk, 1, ntfr, 1, 0);
    $fullskew(posedge clk, negedge clk, 1, ntfr);
    $nochange(posedge clk, d, 0, 0);
    pulsestyle_onevent y;
    showcancelled q;
  endspecify
endmodule : cell_{n}

module rtl_{n} #(parameter int unsigned N = 4) (input logic clk_i, rst_ni, input logic [N-1:0] req_i,
    output logic [N-1:0] gnt_o);
  logic [1:0] state_q, state_d;
  logic [N-1:0] mask_q;
  assign busy = (state_q != 2'd0) ? 1'b1 : 1'b0;
  always_comb begin : next_{n}
    state_d = state_q;
    gnt_o = '0;
    unique case (state_q)
      2'd0: if (|req_i) state_d = 2'd1;
      2'd1: begin
        for (int unsigned i = 0; i < N; i++) begin
          if (req_i[i] && mask_q[i]) gnt_o[i] = 1'b1;
          else if (req_i[i]) gnt_o[i] = 1'b0;
        end
        state_d = 2'd2;
      end
      2'd2, 2'd3: state_d = (|req_i) ? 2'd1 : 2'd0;
      default: state_d = 2'd0;
    endcase
  end
  always_ff @(posedge clk_i or negedge rst_ni) begin
    if (!rst_ni) begin
      state_q <= 2'd0;
      mask_q <= '1;
    end else if (state_q == 2'd1) begin
      state_q <= state_d;
      mask_q <= ~gnt_o;
    end else begin
      state_q <= state_d;
    end
  end
endmodule : rtl_{n}

primitive mux_{n} (y, s, a, b);
  output y;
  input s, a, b;
  table
    00? : 0 ;
    01? : 1 ;
    1?0 : 0 ;
    1?1 : 1 ;
  endtable
endprimitive

module gen_{n} #(parameter int N = 4, parameter bit FAST = 1'b1) (input logic clk, input logic [N-1:0] a, b,
    output logic [N-1:0] y);
  wire [N-1:0] w, x;
  wire io1, io2, io3, o1, o2;
  genvar i;
  generate
    for (i = 0; i < N; i = i + 1) begin : g_bit
      and g_and (y[i], a[i], b[i]);
      mux_{n} #1 u_mux (x[i], a[i], b[i], w[i]);
    end
  endgenerate
  for (genvar j = 0; j < N; j++) begin : g_stage
    if (j == 0) begin : g_first
      rtl_{n} #(.N(N)) u_rtl (.clk_i(clk), .rst_ni(1'b1), .req_i(a), .gnt_o());
    end else if (FAST) begin : g_fast
      buf #1 (w[j], x[j], a[j]);
    end else begin : g_slow
      mux_{n} u_mux (w[j], a[j], clk, b[j]);
    end
  end
  case (N)
    1: begin : g_one
      assign o1 = a[0];
    end
    default: begin : g_many
      bufif1 (strong0, weak1) #(1, 2, 3) u_tri (o1, a[N-1], b[0]);
    end
  endcase
  nmos (o2, a[0], b[0]);
  cmos c1 (o2, a[1], b[1], b[2]);
  tranif0 #2 (io1, io2, a[0]);
  tran (io1, io3);
  pullup (strong1) (io1);
  pulldown (io2);
  ansi_{n} #(8, 2, logic) u_ansi [1:0] (.*);
  bus_if_{n} #(.DEPTH(8)) u_bus (.clk);
  cell_{n} u_cell (.a, .b(a[1]), .clk(clk), .d(), .en(1'b1), .rst_n(1'b1), .bus(a), .q(o1), .qn(), .y(w[0]));
endmodule : gen_{n}

module tb_{n};
  logic clk, rst_n, busy;
  logic [3:0] req;
  event done;
  always #5 clk = ~clk;
  clocking cb @(posedge clk);
    default input #1step output #2;
    input busy;
    output req;
  endclocking
  initial begin : stimulus
    rst_n = 1'b0;
    #20 rst_n = 1'b1;
    fork
      begin cb.req <= 4'b0101; repeat (3) @(cb); cb.req <= ##1 '0; end
      begin wait (busy); @(negedge busy); end
    join_any
    disable fork;
    do @(posedge clk); while (busy);
    -> done;
    $display("done at %0t", $time);
  end
  final $display("finished");
endmodule
module assertions_{n} (input logic clk, rst_n, req, ack, gnt, input logic [3:0] count);
  sequence handshake_{n};
    req ##[1:3] ack;
  endsequence : handshake_{n}
  property req_ack_{n};
    @(posedge clk) disable iff (!rst_n) req |-> ##1 ack ##[0:$] !req;
  endproperty : req_ack_{n}
  property stable_{n}(a, b = 1);
    a throughout (b ##1 !b) or (not a until_with b);
  endproperty
  property mode_{n};
    @(posedge clk) case (count) 0, 1: req |-> ack; default: if (gnt) ack else not req; endcase
  endproperty
  a_req: assert property (@(posedge clk) req |=> gnt within (ack[->1] ##1 ack)) else begin end
  assume property (@(posedge clk) disable iff (!rst_n) strong(req ##[*] gnt));
  c_hand: cover sequence (@(posedge clk) req ##1 ack[*2] ##1 gnt[=1:2]);
  cover property (@(posedge clk) count == 4'hf |-> s_eventually [1:5] !req) begin end
  restrict property (@(posedge clk) always [1:$] rst_n implies nexttime [2] !gnt);
  d_zero: assert #0 (count != 4'h0);
  assert final (req || !gnt);
  always @(posedge clk) begin
    assert (ack || !req) else ;
    cover (gnt) begin end
    assume #0 (!(req && gnt));
    assert property (accept_on (!rst_n) req |-> ##2 ack);
  end
endmodule : assertions_{n}

package expr_{n};
  localparam int W = pkg_{n}::WIDTH - 1, D = $clog2(W + 1) * 2 ** 3, M = W > 8 ? W : 8;
  localparam logic [W:0] ONES = {{(W + 1){{1'b1}}}}, MIX = {{4'd 15, 64'h 0000_8000, 2'b 01}};
  localparam int TABLE [4] = '{{0: 1, 1: 2, default: 0}}, PAIR [2] = '{{W, D}};
  localparam logic [7:0] PICK = MIX[7:0] ^ ~ONES[W -: 8] | {{4{{2'b10}}}};
  function automatic int score(input int a, input int b, input logic [7:0] v);
    int q [$];
    int total = a inside {{[0:3], 7, [b:$]}} ? a * b + (a << 2) - (b >>> 1) : -a;
    logic [15:0] packed_v = {{<< byte {{v, ~v}}}}, swapped = {{>> 4 {{v with [3:0], v}}}};
    total += q.size() + q.sum() with (item * 2) + $countones(v) + (total++) - --b;
    total = total &&& a matches 4 ? (a ? b : a > 1 ? 2 : 3) : score(.a(b), .b(a), .v(v ^ 8'h55));
    total = tagged_sum(v, , a) + v[a +: 2] + {{v, v}}[3] + $bits(logic [3:0]) + (total -> b);
    return $past(v, 2, , @(posedge clk)) == '0 || &v[7:4] !== ^v[3:0] && v ==? 8'b1x0z_1?10;
  endfunction
  function automatic void pick(ref int x, ref int y);
    void'(obj.randomize() with {{ x inside {{[0:15]}}; y dist {{ 0 := 1, [1:9] :/ 8 }}; x < y -> y != 0;
      if (x > 2) {{ y == x; }} else y > x; foreach (arr[i]) arr[i] < 10; solve x before y; }});
    x = this.limit + super.offset + local::count + pkg_{n}::WIDTH + ring[x].next.value;
  endfunction
endpackage : expr_{n}

"""

# Covergroups in a class and a module, and a randsequence: part of every group, and measured alone too.
COVERAGE = """\
package cov_{n};
  class txn_{n};
    rand bit [7:0] a, b;
    rand bit [2:0] op;
    covergroup cg_{n} with function sample(bit [7:0] a, bit [2:0] op);
      option.per_instance = 1;
      type_option.weight = 2;
      op_cp : coverpoint op {{
        bins arith[] = {{0, 1}};
        bins logic_ops = {{[2:4]}};
        bins seqs = (0 => 1 => 2), (3 [*2] => 4 [->1:2]);
        illegal_bins bad = default;
      }}
      a_cp : coverpoint a iff (op != 7) {{
        bins zero = {{0}};
        bins mid[4] = {{[1:254]}} with (item % 2 == 0);
        wildcard bins odd = {{8'b???????1}};
        ignore_bins top = {{[255:$]}};
      }}
      op_x_a : cross op_cp, a_cp {{
        bins arith_zero = binsof(op_cp.arith) && binsof(a_cp.zero);
        ignore_bins odd_logic = binsof(op_cp) intersect {{[2:4]}} || !binsof(a_cp.odd);
      }}
    endgroup
    function new();
      cg_{n} = new;
    endfunction
  endclass
endpackage : cov_{n}

module cov_tb_{n} (input logic clk, input logic [1:0] mode);
  covergroup mode_cg @(posedge clk);
    coverpoint mode {{ bins rise = (0 => 1); bins hold = (2 [*3:5]); }}
  endgroup
  mode_cg cov = new;
  initial begin
    int count;
    randsequence (main)
      main : setup body := 3 | body ;
      setup : {{ count = 0; }} ;
      body : repeat (4) step | rand join (0.5) step done | if (count > 2) done else step ;
      step : case (count % 2) 0 : done ; default : done ; endcase ;
      done : {{ count++; }} ;
    endsequence
  end
endmodule : cov_tb_{n}

"""

UNITS += COVERAGE + """\
package cls_{n};
  interface class reporter_{n} #(type T = int);
    pure virtual function void report(T value);
  endclass : reporter_{n}
  class item_{n} extends base_item #(8);
    typedef enum bit [1:0] {{READ, WRITE, IDLE}} kind_e;
    rand kind_e kind;
    rand bit [7:0] addr;
    randc bit [3:0] tag;
    rand bit [31:0] data [];
    const static int unsigned MAX_LEN = 16;
    local int unsigned serial;
    protected static int count = 0;
    constraint c_addr {{ addr inside {{[8'h10:8'hef]}}; soft addr[1:0] == 2'b00; }}
    constraint c_len {{
      data.size() dist {{ [1:4] := 8, [5:MAX_LEN] :/ 2 }};
      kind == IDLE -> data.size() == 1;
      if (kind == WRITE) {{ foreach (data[i]) data[i] != 0; }} else {{ unique {{tag, addr[3:0]}}; }}
      solve kind before data;
    }}
    extern constraint c_tag;
    function new(string name = "item_{n}");
      super.new(name);
      serial = count++;
    endfunction : new
    virtual function string describe();
      return $sformatf("%s addr=%0h", kind.name(), addr);
    endfunction
    extern virtual function bit same(item_{n} other);
    pure virtual task drive();
  endclass : item_{n}
  constraint item_{n}::c_tag {{ tag != 4'hf; disable soft addr; }}
  function bit item_{n}::same(item_{n} other);
    return addr == other.addr && kind == other.kind;
  endfunction
  virtual class driver_{n} #(int W = 32) extends component #(item_{n}) implements reporter_{n} #(item_{n});
    virtual bus_if #(.W(W)) vif;
    item_{n} pending [$];
    function new(string name, component parent = null);
      super.new(name, parent);
    endfunction
    virtual function void report(item_{n} value);
      pending.push_back(value);
    endfunction
    task run();
      item_{n} next = new("next");
      if (!next.randomize() with {{ kind != IDLE; addr < 8'h80; }}) $error("randomize failed");
      report(next);
    endtask
  endclass
endpackage : cls_{n}

config cfg_{n};
  localparam SPEED = 2;
  design work.ansi_{n} work.nonansi_{n};
  default liblist work rtl;
  instance ansi_{n}.u1 use rtl.fast;
  cell ext_{n} liblist gates;
endconfig : cfg_{n}

"""


def make_input(megabytes, path, units=UNITS):
    parts = []
    size = 0
    n = 0
    while size < megabytes * 1_000_000:
        text = units.format(n=n)
        parts.append(text)
        size += len(text)
        n += 1
    path.write_text("".join(parts), encoding="utf-8")
    return path.stat().st_size, n


# An input of the tables: its label, its file, its include directories and the MB it reads; and,
# for a text of several files, the manifest from which our program reads them as that one text.
Source = collections.namedtuple("Source", "label path includes mb manifest", defaults=(None,))
# A call's figures: its seconds and CPU seconds, the peak RSS before it and after it (cold only).
Timed = collections.namedtuple("Timed", "seconds cpu before peak", defaults=(0.0, 0.0))

# What follows a text in the error mode of ours (kolva_parse_bench) and the peer's.
STRAY = "\nmodule\n"

# The peer's call over the file at argv[1], with a stray `module` after it when the mode (argv[3])
# is "error", its include directories after the mode: the best of argv[2] calls in this process,
# or, with "cold", one call in this fresh process. Prints that call's seconds and CPU seconds, the
# peak RSS before and after it, and the errors the peer reports.
PEER_CHILD = f"STRAY = {STRAY!r}\n" + r"""
import sys
import pyslang
path, passes, mode, includes = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
text = open(path, encoding="utf-8").read() + (STRAY if mode == "error" else "")
best = None
for _ in range(1 if mode == "cold" else passes):
    with measured() as m:
        manager = pyslang.SourceManager()
        for directory in includes:
            manager.addUserDirectories(directory)
        tree = pyslang.syntax.SyntaxTree.fromText(text, manager, "source", path)
    best = m if best is None or m.took < best.took else best
    errors = sum(1 for diagnostic in tree.diagnostics if diagnostic.isError())
    del tree, manager
print(best.took, best.cpu, best.before, best.peak, errors)
"""


def ours(source, passes, mode):
    """kolva_parse_bench's figures over `source` in `mode` (clean, error or cold)."""
    if source.manifest is not None:
        figures = cpp_program("kolva_parse_bench", f"@{source.manifest}", passes, mode)
        if int(figures["bytes"]) != round(source.mb * 1e6) + (len(STRAY) if mode == "error" else 0):
            raise SystemExit(f"the manifest of {source.label} reads as {figures['bytes']} bytes, not the peer's text")
        return figures
    includes = [word for directory in source.includes for word in ("-I", directory)]
    return cpp_program("kolva_parse_bench", *includes, source.path, passes, mode)


def ours_timed(figures, stage):
    return Timed(float(figures[f"{stage}_seconds"]), float(figures[f"{stage}_cpu_seconds"]))


def ours_cold(source):
    figures = ours(source, 1, "cold")
    return Timed(float(figures["seconds"]), float(figures["cpu_seconds"]), 0.0, float(figures["peak_rss_mb"]))


def peer(source, passes, mode):
    took, cpu, before, peak, errors = peer_child(PEER_CHILD, source.path, passes, mode, *source.includes)
    if mode != "error" and int(errors) != 0:
        raise SystemExit(f"the peer reports {errors} errors on {source.label}: the figures would not compare")
    return Timed(float(took), float(cpu), float(before), float(peak))


def cell(source, timed):
    return speed(source.mb, timed.seconds, timed.cpu)


def over(mine, theirs):
    """Our speed over the peer's and our CPU time over the peer's, two cells."""
    return f"{theirs.seconds / mine.seconds:.2f}x | {mine.cpu / theirs.cpu:.2f}x"


SPEED_HEADER = ("| Input | Calls | Ours: lex+preprocess+parse | Ours: parse alone | Peer: fromText "
                "| Speed over the peer | CPU over the peer | Peak memory, ours | Peak memory, peer "
                "| Arena bytes per input byte |\n"
                "|---|---|---|---|---|---|---|---|---|---|")
ERROR_HEADER = ("| Input with an error at its end | Ours: lex+preprocess+parse | Ours: parse alone | Peer: fromText "
                "| Speed over the peer | CPU over the peer | Time over the clean input, ours | "
                "Time over the clean input, peer |\n"
                "|---|---|---|---|---|---|---|---|")


def warm_runs(source, passes, runs):
    """`runs` warm measurements of ours and the peer's, each in a fresh process, taken in turn so
    that both meet the same state of the machine: ours, its figures, and the peer's, in the run of
    the median ratio, with every run's ratio, since on a shared machine one run settles little."""
    measured = []
    for _ in range(runs):
        figures = ours(source, passes, "clean")
        theirs = peer(source, passes, "clean")
        measured.append((theirs.seconds / ours_timed(figures, "whole").seconds, figures, theirs))
    measured.sort(key=lambda run: run[0])
    _, figures, theirs = measured[len(measured) // 2]
    return figures, theirs, [ratio for ratio, _, _ in measured]


def speeds(source, passes, runs):
    """Prints the warm and cold rows of `source`; returns its row of the error table."""
    warm, peer_warm, ratios = warm_runs(source, passes, runs)
    whole, alone = ours_timed(warm, "whole"), ours_timed(warm, "parse")
    cold = ours_cold(source)
    peer_cold = peer(source, 1, "cold")
    arena = int(warm["arena_bytes"]) / (source.mb * 1e6)
    spread = f" (runs {ratios[0]:.2f}-{ratios[-1]:.2f}x)" if len(ratios) > 1 else ""
    calls = f"warm, best of {passes}" + (f", median of {runs} runs" if runs > 1 else "")
    print(f"| {source.label} | {calls} | {cell(source, whole)} | {cell(source, alone)} | "
          f"{cell(source, peer_warm)} | {peer_warm.seconds / whole.seconds:.2f}x{spread} "
          f"| {whole.cpu / peer_warm.cpu:.2f}x | | | {arena:.1f} |")
    print(f"| {source.label} | cold, one call in a fresh process | {cell(source, cold)} | "
          f"| {cell(source, peer_cold)} | {over(cold, peer_cold)} | {cold.peak:.0f} MB "
          f"| {peer_cold.peak:.0f} MB ({peer_cold.before:.0f} MB before the call) | |", flush=True)
    failing = ours(source, passes, "error")
    error_whole, error_alone = ours_timed(failing, "whole"), ours_timed(failing, "parse")
    peer_error = peer(source, passes, "error")
    return (f"| {source.label} | {cell(source, error_whole)} | {cell(source, error_alone)} "
            f"| {cell(source, peer_error)} | {over(error_whole, peer_error)} "
            f"| {error_whole.seconds / whole.seconds:.1f}x | {peer_error.seconds / peer_warm.seconds:.1f}x |")


def generated_sources(sizes, tmp):
    for megabytes in sizes:
        path = pathlib.Path(tmp) / f"units_{megabytes}.sv"
        size, _ = make_input(megabytes, path)
        yield Source(f"{size / 1e6:.1f} MB of design units", path, [], size / 1e6)


def corpus_sources(corpus, tmp):
    """The corpus's design files as one text, and UVM's package, whose MB are those of the package
    and every header of its library."""
    path, manifest = pathlib.Path(tmp) / "corpus.sv", pathlib.Path(tmp) / "corpus.tsv"
    files, includes = corpus_concatenation(corpus, path, manifest)
    mb = path.stat().st_size / 1e6
    yield Source(f"the corpus's {files} design files as one text, {mb:.2f} MB", path, includes, mb, manifest)
    package = corpus / UVM_PACKAGE
    library = package.stat().st_size + sum(p.stat().st_size for p in package.parent.rglob("*.svh"))
    yield Source(f"UVM's package and its library, {library / 1e6:.2f} MB", package,
                 [corpus / i for i in UVM_INCLUDES], library / 1e6)


def nested_error(passes, tmp):
    """The nested constraint ifs beside their clean twin, ours and the peer's."""
    path = pathlib.Path(tmp) / "nested_constraints.sv"
    path.write_text(nested_unit(NESTED["constraint ifs"], 400, 0), encoding="utf-8")
    source = Source("", path, [], path.stat().st_size / 1e6)
    clean, failing = ours(source, passes, "clean"), ours(source, passes, "error")
    tokens = int(clean["tokens"])

    def call(timed):
        return f"{timed.seconds * 1e3:.2f} ms, {timed.cpu * 1e6 / tokens:.2f} CPU µs/token"

    rows = (("clean", ours_timed(clean, "whole"), ours_timed(clean, "parse"), peer(source, passes, "clean")),
            ("with a stray `module` after it", ours_timed(failing, "whole"), ours_timed(failing, "parse"),
             peer(source, passes, "error")))
    print(f"| Constraint ifs nested 400 deep, {path.stat().st_size / 1000:.1f} KB, {tokens} tokens | "
          "Ours: lex+preprocess+parse | Ours: parse alone | Peer: fromText |")
    print("|---|---|---|---|")
    for label, *timed in rows:
        print(f"| {label} | " + " | ".join(call(t) for t in timed) + " |")
    print("| time with the error over the clean twin | "
          + " | ".join(f"{e.seconds / c.seconds:.1f}x" for c, e in zip(rows[0][1:], rows[1][1:])) + " |")


# 2,000 continuous assignments of parenthesised names, in one module or in a module each: in one
# module no description boundary splits the text.
PAREN_ASSIGNMENTS = 2000
ONE_MODULE = ("module m;\n", "assign w_{i} = {nested};\n", "endmodule\n")
SPREAD = ("", "module m_{i};\nassign w = {nested};\nendmodule\n", "")


def parenthesis_file(layout, depth, path):
    first, item, last = layout
    nested = "(" * depth + "a" + ")" * depth
    path.write_text(first + "".join(item.format(i=i, nested=nested) for i in range(PAREN_ASSIGNMENTS)) + last,
                    encoding="utf-8")
    return Source("", path, [], path.stat().st_size / 1e6)


def parentheses(levels, passes, tmp):
    """The table of parenthesis nesting: ours and the peer's whole call at each depth, with the CPU
    time a level adds over the shallowest depth, per assignment."""
    columns = {}
    for name, layout in (("one module", ONE_MODULE), ("2,000 modules", SPREAD)):
        for depth in levels:
            source = parenthesis_file(layout, depth, pathlib.Path(tmp) / f"parens_{depth}.sv")
            columns.setdefault(("ours", name), []).append((source, ours_timed(ours(source, passes, "clean"), "whole")))
            columns.setdefault(("peer", name), []).append((source, peer(source, passes, "clean")))

    def level(column, row):
        (_, base), (_, timed) = columns[column][0], columns[column][row]
        return (timed.cpu - base.cpu) * 1e6 / (PAREN_ASSIGNMENTS * (levels[row] - levels[0]))

    print(f"| Parentheses nested, {PAREN_ASSIGNMENTS} assignments | "
          + " | ".join(f"{who.capitalize()}, {name}" for who, name in columns) + " | Ours over the peer, a level in "
          "one module | Ours over the peer, a level in 2,000 modules |")
    print("|---|" + "---|" * (len(columns) + 2))
    for row, depth in enumerate(levels):
        cells = [cell(*figures[row]) + (f", {level(column, row):.3f} CPU µs/level" if row else "")
                 for column, figures in columns.items()]
        ratios = [f"{level(('ours', name), row) / level(('peer', name), row):.2f}x" if row else ""
                  for name in ("one module", "2,000 modules")]
        print(f"| depth {depth} | " + " | ".join(cells + ratios) + " |")


# Every file of one code base through parse(); a file that does not parse counts under the first
# word of the line its error lies on, which begins the construct that stops it.
CORPUS_CHILD = r"""
import collections, pathlib, sys
import kolva_python as kp
corpus, project, includes = pathlib.Path(sys.argv[1]), sys.argv[2], sys.argv[3:]
files = sorted(p for p in (corpus / project).rglob("*") if p.suffix in (".sv", ".svh"))
paths = [str(corpus / i) for i in includes]
stops = collections.Counter()
for path in files:
    result = kp.parse(path.read_text(encoding="utf-8"), str(path), paths, [])
    if isinstance(result, kp.ParserResult.ParserErr):
        span = result.error.span
        text = pathlib.Path(span.file).read_bytes()
        start = text.rfind(b"\n", 0, span.bytes.start) + 1
        words = text[start:span.bytes.end].split()
        stops[words[0].split(b"(")[0].decode() if words else "end-of-input"] += 1
    elif isinstance(result, kp.ParserResult.PreprocessorErr):
        stops["preprocessor-error"] += 1
print(len(files), sum(stops.values()), *(f"{name}:{count}" for name, count in stops.most_common()))
"""


def corpus(directory):
    for project, includes in CORPUS_PROJECTS.items():
        files, failed, *stops = python_child(CORPUS_CHILD, directory, project, *includes)
        print(f"corpus {project}: {files} files, {int(files) - int(failed)} parse; the others stop on lines that begin "
              + (", ".join(stop.replace(":", " ") for stop in stops) or "nothing"))


# Constructs nested D deep, each in a typedef of its own or, for design units, standing alone: the
# parse should take time in proportion to the text at every depth.
IN_TYPEDEF = "package p_{i};\ntypedef {nested} t_{i};\nendpackage\n"
ALONE = "{nested}\n"
IN_INITIAL = "module m_{i};\ninitial {nested}\nendmodule\n"
IN_EVENT = "module m_{i};\ninitial @({nested}) ;\nendmodule\n"
IN_ASSERTION = "module m_{i};\nassert property ({nested});\nendmodule\n"
IN_ASSIGNMENT = "package p_{i};\nint x = {nested};\nendpackage\n"
IN_CONSTRAINT = "class c_{i};\nconstraint k {{ {nested} }}\nendclass\n"
IN_MODULE = "module m_{i};\n{nested}\nendmodule\n"
IN_CROSS = "package p_{i};\ncovergroup cg; cross a, b {{ bins s = {nested}; }} endgroup\nendpackage\n"
NESTED = {
    "type references": ("type(", "int", ")", IN_TYPEDEF),
    "structs": ("struct { ", "int", " a; }", IN_TYPEDEF),
    "modules": ("module m; ", "function void f(); endfunction ", "endmodule ", ALONE),
    "checkers": ("checker c; ", "bit b; ", "endchecker ", ALONE),
    "begin blocks": ("begin ", "disable fork;", " end", IN_INITIAL),
    "fork blocks": ("fork : f ", "wait fork;", " join_none", IN_INITIAL),
    "loops": ("repeat (2) ", "return;", "", IN_INITIAL),
    "case statements": ("case (s) 1: ", "break;", " endcase", IN_INITIAL),
    "if-generate blocks": ("if (c) begin ", "assign a = b;", " end", IN_MODULE),
    "loop generate blocks": ("for (genvar i = 0; i < 2; i++) begin : g ", "assign a = b;", " end", IN_MODULE),
    "case generate constructs": ("case (p) 0: ", "assign a = b;", " endcase", IN_MODULE),
    "event expressions": ("(", "posedge clk or negedge rst_n", ")", IN_EVENT),
    "parenthesised properties": ("(", "a |-> b", ")", IN_ASSERTION),
    "parenthesised sequences": ("(", "a ##1 b", ")", IN_ASSERTION),
    "property operators": ("not ", "a", "", IN_ASSERTION),
    "cycle delay chains": ("a ##1 ", "b", "", IN_ASSERTION),
    "parenthesised expressions": ("(", "a", ")", IN_ASSIGNMENT),
    "conditionals": ("c ? ", "a", " : d", IN_ASSIGNMENT),
    "concatenations": ("{", "a", "}", IN_ASSIGNMENT),
    "calls": ("f(", "a", ")", IN_ASSIGNMENT),
    "streaming concatenations": ("{>>{", "a", "}}", IN_ASSIGNMENT),
    "assignment patterns": ("'{", "a", "}", IN_ASSIGNMENT),
    "parenthesised select expressions": ("(", "binsof(a) && x", ")", IN_CROSS),
    "randsequences in code blocks": ("randsequence () m : { ", "x = 1;", " } ; endsequence", IN_INITIAL),
    "classes": ("class c; ", "rand int x; ", "endclass ", ALONE),
    "constraint ifs": ("if (a) { ", "x == 1;", " }", IN_CONSTRAINT),
    "implications": ("a -> ", "{ x == 1; }", "", IN_CONSTRAINT),
    "foreach constraints": ("foreach (q[i]) ", "q[i] > 0;", "", IN_CONSTRAINT),
}




def nested_unit(shape, depth, i):
    """One unit of a nested construct's file: the construct nested `depth` deep in its wrapper."""
    opening, core, closing, wrap = shape
    return wrap.format(i=i, nested=opening * depth + core + closing * depth)


def make_nested(shape, depth, path, megabytes=1):
    parts, size, i = [], 0, 0
    while size < megabytes * 1_000_000:
        parts.append(nested_unit(shape, depth, i))
        size += len(parts[-1])
        i += 1
    path.write_text("".join(parts), encoding="utf-8")
    return path.stat().st_size


def depths(levels, passes):
    print("| Nested construct | " + " | ".join(f"depth {d}" for d in levels) + " |")
    print("|---|" + "---|" * len(levels))
    with tempfile.TemporaryDirectory() as tmp:
        for name, shape in NESTED.items():
            cells = []
            for depth in levels:
                path = pathlib.Path(tmp) / f"nested_{depth}.sv"
                source = Source("", path, [], make_nested(shape, depth, path) / 1e6)
                try:
                    cells.append(cell(source, ours_timed(ours(source, passes, "clean"), "parse")))
                except subprocess.CalledProcessError:
                    cells.append("beyond the nesting guard")
            print(f"| {name} | " + " | ".join(cells) + " |", flush=True)


def coverage(megabytes, passes, tmp):
    path = pathlib.Path(tmp) / "coverage.sv"
    size, _ = make_input(megabytes, path, COVERAGE)
    source = Source("", path, [], size / 1e6)
    figures = ours(source, passes, "clean")
    whole, peer_warm = ours_timed(figures, "whole"), peer(source, passes, "clean")
    print(f"covergroups and randsequence alone, {source.mb:.1f} MB, warm: ours {cell(source, whole)} "
          f"(parse alone {cell(source, ours_timed(figures, 'parse'))}), peer {cell(source, peer_warm)}; "
          f"speed over the peer {peer_warm.seconds / whole.seconds:.2f}x, CPU {whole.cpu / peer_warm.cpu:.2f}x")


def main():
    parser = options(__doc__)
    parser.add_argument("--sizes", type=int, nargs="+", default=[1, 5, 20])
    parser.add_argument("--passes", type=int, default=5)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--corpus", type=pathlib.Path)
    parser.add_argument("--paren-depths", type=int, nargs="*", default=[1, 10, 100, 400])
    parser.add_argument("--depths", type=int, nargs="*", default=[10, 100, 400])
    parser.add_argument("--coverage-mb", type=int, default=5)
    args = ready(parser, "kolva_parse_bench", "kolva_python")
    real = (args.corpus or CORPUS).resolve()
    if not real.is_dir():
        print(f"no corpus at {real}: its rows are left out", file=sys.stderr)
    print(SPEED_HEADER)
    with tempfile.TemporaryDirectory() as tmp:
        sources = list(generated_sources(args.sizes, tmp)) + (list(corpus_sources(real, tmp)) if real.is_dir() else [])
        errors = [speeds(source, args.passes, args.runs) for source in sources]
        print()
        print(ERROR_HEADER)
        print("\n".join(errors))
        print()
        nested_error(args.passes, tmp)
        if args.coverage_mb > 0:
            print()
            coverage(args.coverage_mb, args.passes, tmp)
        if args.paren_depths:
            print()
            parentheses(sorted(args.paren_depths), args.passes, tmp)
    if args.depths:
        print()
        depths(args.depths, args.passes)
    if args.corpus is not None:
        corpus(args.corpus)


if __name__ == "__main__":
    main()
