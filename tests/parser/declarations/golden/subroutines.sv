// A bus interface with its modports, a package of the functions, tasks and DPI calls a testbench
// drives it with, and the elaboration checks of a module that uses them.
interface axi_lite_if #(parameter int AW = 32, parameter int DW = 32) (input logic clk, input logic rst_n);
  logic [AW-1:0] addr;
  logic [DW-1:0] wdata, rdata;
  logic valid, ready;

  clocking cb @(posedge clk);
    output addr, wdata, valid;
    input rdata, ready;
  endclocking

  modport master (input clk, rst_n, ready, rdata, output addr, wdata, valid,
                  import task write(input logic [AW-1:0] a, input logic [DW-1:0] d), clocking cb);
  modport slave (input clk, rst_n, addr, wdata, valid, output ready, rdata, export write);
  modport probe (input .bus_addr(addr), .bus_data(wdata));

  extern task write(input logic [AW-1:0] a, input logic [DW-1:0] d);
endinterface : axi_lite_if

package bus_util;
  import "DPI-C" context function int c_model_read(input int unsigned addr);
  import "DPI-C" pure function real c_jitter(real mean, real sigma);
  import "DPI-C" c_sleep = task sleep_ns(input int ns);
  export "DPI-C" function parity;
  export "DPI-C" c_reset = task reset_all;

  function automatic bit parity(input logic [31:0] word);
    bit p;
    localparam int WIDTH = 32;
    let odd(x) = ^x;
    return odd(word);
  endfunction : parity

  function [7:0] low_byte;
    input logic [31:0] word;
    return word[7:0];
  endfunction

  task automatic reset_all(output bit done, input int cycles = 4);
    repeat (cycles) begin end
  endtask : reset_all

  function :initial int unsigned count(ref int q[$], const ref int limit);
    return q.size();
  endfunction
endpackage : bus_util

module bus_checks #(parameter int DW = 32, parameter int LANES = 4) ();
  $fatal(1, "DW (%0d) is not a whole number of bytes", DW);
  $info("bus_checks: %0d lanes", LANES);
  $warning;
  function automatic int lane_bits(int lanes);
    return DW / lanes;
  endfunction
endmodule : bus_checks
