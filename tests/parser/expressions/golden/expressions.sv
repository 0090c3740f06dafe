// A package of the parameters, tables and initial values a configurable FIFO and arbiter need:
// constants computed from other constants, names from other packages, selects, calls,
// concatenations, assignment patterns, streaming, casts and the conditional operator.
package fifo_cfg_pkg;
  localparam int unsigned Depth = 16;
  localparam int unsigned AddrWidth = (Depth > 1) ? $clog2(Depth) : 1;
  localparam int unsigned PtrWidth = AddrWidth + 1;
  localparam logic [PtrWidth-1:0] Full = {1'b1, {AddrWidth{1'b0}}};
  localparam int unsigned Ways = common_pkg::NumWays - 1;
  localparam logic [7:0] Mask = 8'hF0 | ~8'h 0F & {4'b 1010, 4'd 5};
  localparam int Weights [4] = '{0: 8, 1: 4, default: 1};
  localparam bit [3:0][7:0] Seeds = '{4{8'h5a}};
  parameter type elem_t = logic [31:0];

  int unsigned level = Depth >> 1;
  logic [15:0] swapped = {<< byte {16'hBEEF}};
  logic ready = level inside {[1:Depth-1], Depth} && !(level == 0);
  int picked = level ? level ** 2 : Weights[level % 4] + Seeds[level[1:0]][3 -: 2];
  int counted = $countones(Mask) + cfg.ways.size() + table_q.sum() with (item * 2);
  int next_level = ++level + level++ - (level -= 2);
  string name = {"fifo_", "cfg"};
  logic [AddrWidth-1:0] wrapped = AddrWidth'(level + 1);
  int signed delta = signed'(level) - int'(PtrWidth'(Depth));
  localparam elem_t Empty = elem_t'(0);
endpackage : fifo_cfg_pkg
