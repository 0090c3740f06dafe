// A small standard-cell library as vendors ship them: each cell a module of primitives with a
// specify block of path delays and timing checks, and the state table of its flip-flop.
`timescale 1ns / 10ps
`celldefine

primitive udp_dff_r (q, d, ck, rn, notifier);
  output q;
  reg q;
  input d, ck, rn, notifier;
  table
  // d  ck   rn  n : q : q+
     ?  ?    0   ? : ? : 0 ;
     0  (01) 1   ? : ? : 0 ;
     1  (01) 1   ? : ? : 1 ;
     ?  (1?) 1   ? : ? : - ;
     *  ?    1   ? : ? : - ;
     ?  ?    1   * : ? : x ;
  endtable
endprimitive

module NAND2X1 (Y, A, B);
  output Y;
  input A, B;
  specify
    specparam tpd_A = 0.04:0.05:0.06, tpd_B = 0.05:0.06:0.07;
    if (B == 1'b1) (A -=> Y) = (tpd_A, tpd_A);
    if (A == 1'b1) (B -=> Y) = (tpd_B, tpd_B);
    ifnone (A, B *> Y) = (0.06, 0.05);
  endspecify
endmodule

module TBUFX2 (Y, A, OE);
  output Y;
  input A, OE;
  specify
    specparam ten = 0.08, tdis = 0.07;
    (A => Y) = 0.06;
    (OE => Y) = (ten, ten, tdis, ten, tdis, ten);
    pulsestyle_ondetect Y;
    showcancelled Y;
  endspecify
endmodule

module DFFRX1 (Q, QN, D, CK, RN);
  output Q, QN;
  input D, CK, RN;
  reg notifier;
  udp_dff_r u0 (Q, D, CK, RN, notifier);
  specify
    specparam tsetup = 0.04, thold = 0.02, tpw = 0.1, PATHPULSE$CK$Q = (0.01, 0.02);
    if (RN) (posedge CK => (Q +: D)) = (0.12, 0.11);
    if (RN) (posedge CK => (QN -: D)) = (0.13, 0.12);
    (negedge RN => (Q +: 1'b0)) = (0.09, 0.08);
    $setuphold(posedge CK &&& (RN == 1'b1), posedge D, tsetup, thold, notifier, , , ck_dly, d_dly);
    $setuphold(posedge CK &&& (RN == 1'b1), negedge D, tsetup, thold, notifier, , , ck_dly, d_dly);
    $recrem(posedge RN, posedge CK, 0.05, 0.03, notifier, , , rn_dly, ck_dly);
    $width(posedge CK &&& RN, tpw, 0, notifier);
    $width(negedge RN, tpw, 0, notifier);
    $period(posedge CK, 0.5, notifier);
  endspecify
endmodule

module MUX4X1 (Y, D, S);
  output Y;
  input [3:0] D;
  input [1:0] S;
  specify
    (D[0] => Y) = 0.1;
    (D[3:1] *> Y) = 0.1;
    (S *> Y) = (0.12, 0.1);
    $skew(posedge S[0], posedge S[1], 0.02);
  endspecify
endmodule

module LATCHX1 (Q, D, G);
  output Q;
  input D, G;
  reg notifier;
  specify
    (D => Q) = (0.07, 0.06);
    (posedge G => (Q : D)) = (0.08, 0.07);
    $setup(D, negedge G, 0.03, notifier);
    $hold(negedge G, D, 0.01, notifier);
    $nochange(posedge G, D, 0, 0, notifier);
    $width(posedge G, 0.2, 0, notifier);
  endspecify
endmodule

module SYNC2X1 (Q, D, CK1, CK2, RN);
  output Q;
  input D, CK1, CK2, RN;
  reg notifier;
  specify
    (posedge CK2 => (Q : D)) = 0.1;
    $recovery(posedge RN, posedge CK2, 0.04, notifier);
    $removal(posedge RN, posedge CK2, 0.02, notifier);
    $timeskew(posedge CK1, posedge CK2, 0.05, notifier, 1, 0);
    $fullskew(posedge CK1, negedge CK2, 0.06, notifier);
    $period(edge [01, 0x, x1] CK1, 1.0);
  endspecify
endmodule

`endcelldefine
