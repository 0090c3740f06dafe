// Checks of a valid/ready handshake with a request counter, in the style of bus protocol checkers.
module handshake_checks #(parameter int unsigned MaxWait = 8) (
  input logic       clk_i,
  input logic       rst_ni,
  input logic       valid_i,
  input logic       ready_i,
  input logic [7:0] data_i
);

  default clocking cb @(posedge clk_i); endclocking

  // Once valid, the payload holds until the transfer.
  sequence transfer_s;
    valid_i ##0 ready_i;
  endsequence

  sequence held_until_ready_s(logic [7:0] payload);
    logic [7:0] seen;
    (valid_i, seen = payload) ##1 (valid_i && payload == seen)[*0:$] ##1 ready_i;
  endsequence : held_until_ready_s

  property valid_stable_p(sig);
    @(posedge clk_i) disable iff (!rst_ni)
      valid_i && !ready_i |=> valid_i && $stable(sig);
  endproperty : valid_stable_p

  property bounded_wait_p;
    @(posedge clk_i) disable iff (!rst_ni)
      $rose(valid_i) |-> (##[0:MaxWait] ready_i) or (not valid_i until_with ready_i);
  endproperty

  a_valid_stable: assert property (valid_stable_p(data_i))
    else $error("valid dropped or data changed before ready");
  a_bounded_wait: assert property (bounded_wait_p);
  m_reset: assume property (@(posedge clk_i) !rst_ni |=> !valid_i);
  c_burst: cover sequence (@(posedge clk_i) transfer_s ##1 transfer_s[*3]);
  c_wait: cover property (@(posedge clk_i) valid_i && !ready_i ##1 ready_i) $display("waited");

  a_no_x: assert #0 (!$isunknown(valid_i));
  a_final: assert final (rst_ni || !valid_i);

  always @(posedge clk_i) begin
    if (valid_i && ready_i) begin
      assert (data_i !== 'x) else $warning("transfer of unknown data");
    end
    assert property (s_eventually [1:MaxWait] !valid_i);
  end

endmodule : handshake_checks
