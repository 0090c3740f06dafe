// A small counter with a parameterised width, as a first file to parse.
`timescale 1ns / 1ps

`define WIDTH_DEFAULT 8

module counter #(
  parameter int WIDTH = `WIDTH_DEFAULT
) (
  input  logic             clk,
  input  logic             rst_n,
  input  logic             enable,
  output logic [WIDTH-1:0] count
);
  always_ff @(posedge clk or negedge rst_n) begin
    if (!rst_n) count <= '0;
    else if (enable) count <= count + 1'b1;
  end
endmodule : counter
