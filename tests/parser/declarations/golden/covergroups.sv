// Functional coverage of a small ALU and its stimulus: a class whose covergroup samples each
// transaction, a module-level covergroup on a clock, crosses with bins selections, transition
// bins, and a randsequence that orders the operations.
package alu_cov_pkg;

  typedef enum logic [2:0] {ADD, SUB, AND, OR, XOR, SHL, SHR} op_e;

  class alu_txn;
    rand op_e        op;
    rand logic [7:0] a, b;
    logic [8:0]      result;

    covergroup txn_cg with function sample(op_e op, logic [7:0] a, logic [7:0] b);
      option.per_instance = 1;
      option.comment = "ALU operations and operands";
      type_option.weight = 2;

      op_cp : coverpoint op {
        bins arith[] = {ADD, SUB};
        bins logic_ops[] = {AND, OR, XOR};
        bins shifts = {SHL, SHR};
        bins seqs = (ADD => SUB => ADD), (SHL [*2] => SHR);
        illegal_bins none = default;
      }

      a_cp : coverpoint a {
        bins zero = {0};
        bins low = {[1:15]};
        bins mid = {[16:239]} with (item % 4 == 0);
        bins big = {[240:$]};
        wildcard bins odd = {8'b???????1};
        ignore_bins never = {[8'hf0 +/- 2]};
      }

      b_cp : coverpoint b iff (op != SHL && op != SHR) {
        option.auto_bin_max = 8;
        bins corners[4] = {0, 1, 254, 255};
      }

      op_x_a : cross op_cp, a_cp {
        bins arith_zero = binsof(op_cp.arith) && binsof(a_cp.zero);
        ignore_bins shift_big = binsof(op_cp) intersect {SHL, SHR} && binsof(a_cp.big);
        illegal_bins wide = !binsof(a_cp.low) with (a > 200) matches $;
      }
    endgroup : txn_cg

    function new();
      txn_cg = new();
    endfunction
  endclass

endpackage

module alu_cov (input logic clk, input logic [2:0] op, input logic carry);

  covergroup flags_cg @(posedge clk);
    carry_cp : coverpoint carry {
      bins rise = (0 => 1);
      bins fall = (1 => 0);
      bins stuck = (1 [*4:8]);
    }
    op_cp : coverpoint op;
    flags_x : cross carry_cp, op_cp;
  endgroup

  flags_cg flags = new;

  initial begin
    int count;
    randsequence (stream)
      stream : setup ops done ;
      setup : { count = 0; } ;
      ops : repeat (8) op_item | rand join (0.5) add sub | if (count > 4) shift else add ;
      op_item : add := 3 | sub := 2 | shift := 1 { count++; } ;
      int add : { count += 1; } ;
      sub : case (count % 3) 0 : add ; 1, 2 : shift ; default : done ; endcase ;
      shift : { count = count << 1; } ;
      done : { $display("ops: %0d", count); } ;
    endsequence
  end

endmodule
