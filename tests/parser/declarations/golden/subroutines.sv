// A bus interface with its modports, and a package of the functions, tasks and DPI calls a
// testbench drives it with.
interface axi_lite_if #(parameter int AW = 32, parameter int DW = 32) (input logic clk, input logic rst_n);
  logic [31:0] addr;
  logic [31:0] wdata, rdata;
  logic valid, ready;

  clocking cb @(posedge clk);
    output addr, wdata, valid;
    input rdata, ready;
  endclocking

  modport master (input clk, rst_n, ready, rdata, output addr, wdata, valid,
                  import task write(input logic [31:0] a, input logic [31:0] d), clocking cb);
  modport slave (input clk, rst_n, addr, wdata, valid, output ready, rdata, export write);
  modport probe (input .bus_addr(addr), .bus_data(wdata));

  extern task write(input logic [31:0] a, input logic [31:0] d);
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
    return ^word;
  endfunction : parity

  function [7:0] low_byte;
    input logic [31:0] word;
    return word[7:0];
  endfunction

  task automatic reset_all(output bit done, input int cycles = 4);
    repeat (cycles) begin end
  endtask : reset_all

  function :initial int unsigned count(ref int q[$], const ref int limit);
    return limit;
  endfunction
endpackage : bus_util
