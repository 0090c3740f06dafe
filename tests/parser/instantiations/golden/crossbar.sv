// A parameterised crossbar: one demultiplexer per input, one arbiter per output, the wiring
// between them generated, and a gate-level spare cell.
module xbar #(
  parameter int unsigned NumIn  = 4,
  parameter int unsigned NumOut = 2,
  parameter bit          Spill  = 1'b1
) (
  input  logic                  clk_i,
  input  logic                  rst_ni,
  input  logic [NumIn-1:0]      valid_i,
  input  logic [NumIn-1:0][1:0] sel_i,
  output logic [NumOut-1:0]     valid_o
);
  logic [NumIn-1:0][NumOut-1:0] req;
  logic [NumOut-1:0][NumIn-1:0] gnt;

  generate
    for (genvar i = 0; i < NumIn; i++) begin : gen_demux
      demux #(.NumOut(NumOut)) i_demux (
        .clk_i, .rst_ni,
        .valid_i (valid_i[i]),
        .sel_i   (sel_i[i]),
        .valid_o (req[i])
      );
    end
  endgenerate

  genvar j;
  for (j = 0; j < NumOut; j = j + 1) begin : gen_arb
    if (NumIn == 1) begin : gen_pass
      assign valid_o[j] = req[0][j];
    end else if (Spill) begin : gen_spill
      rr_arb #(NumIn, 1) i_arb (.*);
    end else begin : gen_plain
      rr_arb #(.N(NumIn)) i_arb (.req_i(req[j]), .gnt_o(gnt[j]), .idx_o());
    end
  end

  case (NumOut)
    1: assign busy = |valid_i;
    2, 3: begin : gen_few
      or g_busy (busy, valid_o[0], valid_o[1]);
    end
    default: ;
  endcase

  (* keep *) bufif1 (strong0, weak1) #(1, 2) spare [1:0] (spare_o, spare_i, spare_en);
  pullup (weak1) (spare_o[0]);
  latch_udp #3 u_latch (q, d, en), u_latch2 (q2, d2, en);
endmodule : xbar
