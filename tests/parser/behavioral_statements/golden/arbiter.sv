// A round-robin arbiter with a request counter, and a testbench that drives it through a
// clocking block.
`timescale 1ns / 1ps

module rr_arbiter #(
  parameter int unsigned N = 4
) (
  input  logic         clk_i,
  input  logic         rst_ni,
  input  logic [N-1:0] req_i,
  output logic [N-1:0] gnt_o,
  output logic         busy_o
);
  typedef enum logic [1:0] {IDLE, GRANT, HOLD} state_e;

  state_e state_q, state_d;
  logic [N-1:0] mask_q, mask_d;
  logic [$clog2(N)-1:0] last_q;
  int unsigned count_q;

  assign busy_o = (state_q != IDLE) ? 1'b1 : 1'b0;

  always_comb begin : next_state
    state_d = state_q;
    mask_d  = mask_q;
    gnt_o   = '0;
    unique case (state_q)
      IDLE: begin
        if (|req_i) state_d = GRANT;
      end
      GRANT: begin
        for (int unsigned i = 0; i < N; i++) begin
          if (req_i[i] && mask_q[i] && gnt_o == '0) begin
            gnt_o[i] = 1'b1;
          end
        end
        state_d = HOLD;
      end
      HOLD, 2'b11: state_d = (|req_i) ? GRANT : IDLE;
      default: state_d = IDLE;
    endcase
  end

  always_ff @(posedge clk_i or negedge rst_ni) begin
    if (!rst_ni) begin
      state_q <= IDLE;
      mask_q  <= '1;
      last_q  <= '0;
      count_q <= 0;
    end else if (state_q == GRANT) begin
      state_q <= state_d;
      mask_q  <= ~gnt_o;
      count_q <= count_q + 1;
    end else begin
      state_q <= state_d;
    end
  end

  always_latch begin
    if (!rst_ni) last_q = '0;
  end
endmodule : rr_arbiter

module tb_rr_arbiter;
  localparam int unsigned N = 4;
  logic clk = 1'b0;
  logic rst_n;
  logic [N-1:0] req, gnt;
  logic busy;
  event done;

  rr_arbiter #(.N(N)) dut (.clk_i(clk), .rst_ni(rst_n), .req_i(req), .gnt_o(gnt), .busy_o(busy));

  always #5 clk = ~clk;

  clocking cb @(posedge clk);
    default input #1step output #2ns;
    input gnt, busy;
    output req;
  endclocking

  task automatic request(input logic [N-1:0] which, input int unsigned cycles);
    cb.req <= which;
    repeat (cycles) @(cb);
    cb.req <= ##1 '0;
  endtask

  initial begin : stimulus
    int unsigned seen [N];
    rst_n = 1'b0;
    req   = '0;
    #20 rst_n = 1'b1;
    fork
      request(4'b0101, 3);
      begin
        wait (busy);
        @(negedge busy);
      end
    join_any
    disable fork;
    foreach (seen[i]) seen[i] = 0;
    do begin
      @(posedge clk);
      for (int i = 0; i < N; i++) if (gnt[i]) seen[i]++;
    end while (busy);
    -> done;
    $display("grants: %0d %0d", seen[0], seen[2]);
    $finish;
  end

  initial begin
    @(done);
    forever #100 if (busy) break;
  end

  final $display("finished at %0t", $time);
endmodule
