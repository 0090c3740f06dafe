// Shared definitions, an interface, a top module with its helpers, a test program, a checker
// and the configuration that picks the implementations.
timeunit 1ns / 1ps;

package bus_pkg;
  localparam int WIDTH = 32;
  typedef logic [31:0] word_t;
  parameter type data_t = logic [7:0];
endpackage : bus_pkg

interface bus_if #(parameter int DEPTH = 4) (input logic clk);
  timeunit 1ns;
endinterface : bus_if

extern module fifo #(int DEPTH = 16) (input logic clk, output logic [7:0] q);

module top import bus_pkg::*; #(parameter W = 8) (bus_if.master bus, input wire rst);
  localparam int N = 2;
  logic [7:0] data = 8'h00;
  module helper(.*);
  endmodule
endmodule : top

program automatic test_p(a, b);
  input a;
  output var logic b = 1'b0;
endprogram

checker ready_chk(logic req, untyped ack);
endchecker : ready_chk

config top_cfg;
  design work.top;
  default liblist work;
  instance top.u_fifo use rtl.fifo_fast .DEPTH(32);
  cell fifo liblist rtl gates;
endconfig
