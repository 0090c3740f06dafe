// A mixed SystemVerilog file for the lexer benchmark: packages, a parameterised FIFO, an
// interface, a testbench class, assertions and macros, written the way real code bases are.
`timescale 1ns/1ps
`ifndef BENCH_SAMPLE_SV
`define BENCH_SAMPLE_SV

`define BENCH_ASSERT(name, cond, clk) \
  name: assert property (@(posedge clk) disable iff (!rst_ni) (cond)) \
    else $error("assertion %s failed at %0t", `"name`", $time);

`define REG_FLOP(q, d, clk, rst) \
  always_ff @(posedge clk or negedge rst) begin \
    if (!rst) q <= '0; \
    else      q <= (d); \
  end

package bench_pkg;
  typedef enum logic [2:0] {
    IDLE    = 3'b000,
    FETCH   = 3'b001,
    DECODE  = 3'b010,
    EXECUTE = 3'b011,
    WRITE   = 3'b100
  } state_e;

  typedef struct packed {
    logic [31:0] addr;
    logic [63:0] data;
    logic [7:0]  strb;
    logic        last;
  } beat_t;

  localparam int unsigned DataWidth = 64;
  localparam int unsigned AddrWidth = 32'd32;
  localparam logic [15:0] Magic = 16'hdead_beef;
  localparam real Ratio = 1.5e-3;
  parameter time Period = 10ns;

  function automatic logic [DataWidth-1:0] swap_bytes(input logic [DataWidth-1:0] value);
    for (int i = 0; i < DataWidth / 8; i++) begin
      swap_bytes[i*8 +: 8] = value[(DataWidth/8 - 1 - i)*8 +: 8];
    end
  endfunction

  function automatic int unsigned popcount(logic [31:0] v);
    int unsigned count = 0;
    foreach (v[i]) count += v[i];
    return count;
  endfunction
endpackage : bench_pkg

/* The FIFO keeps a read and a write pointer with one extra bit each, so that full and empty
 * are told apart without a counter. Depth must be a power of two. */
module bench_fifo #(
  parameter int unsigned Depth     = 8,
  parameter int unsigned Width     = 32,
  parameter bit          FallThrough = 1'b0,
  localparam int unsigned PtrWidth = $clog2(Depth)
) (
  input  logic             clk_i,
  input  logic             rst_ni,
  input  logic             flush_i,
  input  logic             valid_i,
  output logic             ready_o,
  input  logic [Width-1:0] data_i,
  output logic             valid_o,
  input  logic             ready_i,
  output logic [Width-1:0] data_o,
  output logic [PtrWidth:0] usage_o
);
  import bench_pkg::*;

  logic [PtrWidth:0] read_ptr_q, read_ptr_d, write_ptr_q, write_ptr_d;
  logic [Width-1:0]  mem_q [Depth];
  logic              push, pop, full, empty;

  assign full    = (read_ptr_q[PtrWidth] != write_ptr_q[PtrWidth]) &&
                   (read_ptr_q[PtrWidth-1:0] == write_ptr_q[PtrWidth-1:0]);
  assign empty   = (read_ptr_q == write_ptr_q) && !(FallThrough && valid_i);
  assign ready_o = ~full;
  assign valid_o = ~empty;
  assign push    = valid_i & ready_o;
  assign pop     = valid_o & ready_i;
  assign usage_o = write_ptr_q - read_ptr_q;

  always_comb begin : next_pointers
    read_ptr_d  = read_ptr_q;
    write_ptr_d = write_ptr_q;
    if (flush_i) begin
      read_ptr_d  = '0;
      write_ptr_d = '0;
    end else begin
      if (push) write_ptr_d = write_ptr_q + 1'b1;
      if (pop)  read_ptr_d  = read_ptr_q + 1'b1;
    end
  end

  always_comb begin
    data_o = (FallThrough && (read_ptr_q == write_ptr_q)) ? data_i : mem_q[read_ptr_q[PtrWidth-1:0]];
  end

  `REG_FLOP(read_ptr_q, read_ptr_d, clk_i, rst_ni)
  `REG_FLOP(write_ptr_q, write_ptr_d, clk_i, rst_ni)

  always_ff @(posedge clk_i) begin
    if (push) mem_q[write_ptr_q[PtrWidth-1:0]] <= data_i;
  end

  // pragma translate_off
  `ifndef SYNTHESIS
  initial begin : check_depth
    assert (Depth > 0 && (Depth & (Depth - 1)) == 0)
      else $fatal(1, "Depth must be a power of two, got %0d", Depth);
  end
  `BENCH_ASSERT(no_overflow, !(push && full), clk_i)
  `BENCH_ASSERT(no_underflow, !(pop && empty), clk_i)
  property p_stable_data;
    @(posedge clk_i) disable iff (!rst_ni)
      valid_o && !ready_i |=> $stable(data_o) ##1 valid_o [*0:$] ##1 ready_i;
  endproperty
  cover property (p_stable_data);
  `endif
  // pragma translate_on
endmodule : bench_fifo

interface bench_bus_if #(parameter int AW = 32, parameter int DW = 64) (input logic clk);
  logic          valid, ready;
  logic [AW-1:0] addr;
  logic [DW-1:0] data;
  logic [DW/8-1:0] strb;

  clocking cb @(posedge clk);
    default input #1step output #2;
    input  ready;
    output valid, addr, data, strb;
  endclocking

  modport manager  (output valid, addr, data, strb, input ready, clocking cb);
  modport subordinate (input valid, addr, data, strb, output ready);
endinterface

module bench_decoder (
  input  logic [31:0] instr_i,
  output logic [4:0]  rd_o, rs1_o, rs2_o,
  output logic [31:0] imm_o,
  output logic        illegal_o
);
  always_comb begin
    illegal_o = 1'b0;
    rd_o  = instr_i[11:7];
    rs1_o = instr_i[19:15];
    rs2_o = instr_i[24:20];
    imm_o = 32'h0;
    unique case (instr_i[6:0])
      7'b0110111, 7'b0010111: imm_o = {instr_i[31:12], 12'b0};
      7'b1101111: imm_o = {{12{instr_i[31]}}, instr_i[19:12], instr_i[20], instr_i[30:21], 1'b0};
      7'b1100111, 7'b0000011, 7'b0010011: imm_o = {{20{instr_i[31]}}, instr_i[31:20]};
      7'b1100011: imm_o = {{20{instr_i[31]}}, instr_i[7], instr_i[30:25], instr_i[11:8], 1'b0};
      7'b0100011: imm_o = {{20{instr_i[31]}}, instr_i[31:25], instr_i[11:7]};
      default: illegal_o = 1'b1;
    endcase
    casez (instr_i)
      32'b????????????_?????_000_?????_1100011: ;  // beq
      32'b0000000_?????_?????_001_?????_0110011: ; // sll
      default: ;
    endcase
  end
endmodule

class bench_transaction;
  rand bit [31:0] addr;
  rand bit [63:0] data;
  rand int unsigned delay;
  static int unsigned created = 0;
  string name;

  constraint c_addr  { addr[2:0] == 3'b000; addr inside {[32'h1000:32'h1fff], [32'h8000_0000:32'h8000_ffff]}; }
  constraint c_delay { delay dist { 0 := 40, [1:4] :/ 50, [5:20] :/ 10 }; }

  function new(string name = "bench_transaction");
    this.name = name;
    created++;
  endfunction

  virtual function string convert2string();
    return $sformatf("%s addr=%h data=%h delay=%0d", name, addr, data, delay);
  endfunction

  function void post_randomize();
    if (delay > 16) $display("long delay of %0d cycles for \"%s\"\n", delay, name);
  endfunction
endclass

module bench_tb;
  import bench_pkg::*;
  logic clk = 1'b0, rst_n = 1'b0;
  logic valid, ready, out_valid, out_ready;
  logic [31:0] in_data, out_data;
  logic [3:0] usage;
  bench_transaction queue[$];
  mailbox #(bench_transaction) box = new();

  always #(Period/2) clk = ~clk;

  bench_fifo #(.Depth(8), .Width(32)) i_dut (
    .clk_i   (clk),
    .rst_ni  (rst_n),
    .flush_i (1'b0),
    .valid_i (valid),
    .ready_o (ready),
    .data_i  (in_data),
    .valid_o (out_valid),
    .ready_i (out_ready),
    .data_o  (out_data),
    .usage_o (usage)
  );

  task automatic drive(input int unsigned count);
    bench_transaction t;
    repeat (count) begin
      t = new($sformatf("t%0d", bench_transaction::created));
      if (!t.randomize() with { delay < 8; }) $fatal(1, "randomisation failed");
      queue.push_back(t);
      @(posedge clk);
      valid   <= 1'b1;
      in_data <= t.addr;
      do @(posedge clk); while (!ready);
      valid <= 1'b0;
      repeat (t.delay) @(posedge clk);
    end
  endtask

  initial begin
    $timeformat(-9, 3, " ns", 10);
    valid = 1'b0;
    out_ready = 1'b1;
    #(5 * Period) rst_n = 1'b1;
    fork
      drive(16);
      begin
        int unsigned seen = 0;
        while (seen < 16) begin
          @(posedge clk);
          if (out_valid && out_ready) begin
            bench_transaction expected = queue.pop_front();
            if (out_data !== expected.addr)
              $error("mismatch: got %h, expected %h (%s)", out_data, expected.addr, expected.convert2string());
            seen++;
          end
        end
      end
    join
    $display("done after %t with %0d transactions, mask %b, ratio %f", $realtime, 16, 8'b1010_0101, 2.5e0);
    $finish;
  end
endmodule
`endif // BENCH_SAMPLE_SV
