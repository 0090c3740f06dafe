"""A generated standard-cell library in the style vendors ship: cells of ports, nets, a state
table instance and a specify block whose paths, delays and timing checks vary from cell to
cell. Every cell parses, and its specify block holds every item written."""
import random

from trees import find_all, root

DELAYS = ["0.1", "(0.1)", "0.1:0.12:0.15", "(tr, tf)", "tr, tf", "(0.1, 0.2, 0.3)",
          "(0.1, 0.2, 0.3, 0.4, 0.5, 0.6)", "(" + ", ".join("0.%d" % i for i in range(1, 13)) + ")"]
CONDITIONS = ["B", "!B", "B == 1'b1", "(B == 1'b0) && C", "~C", "B ^ C", "{B, C} == 2'b01"]
POLARITIES = ["", " +", " -", "+", "-"]


def combinational_paths(rng):
    paths = []
    for pin in ("A", "B", "C"):
        polarity = rng.choice(POLARITIES)
        arrow = polarity + "=>" if polarity in ("+", "-") else polarity + " =>"
        path = "(%s %s Y) = %s;" % (pin, arrow.strip(), rng.choice(DELAYS))
        form = rng.randrange(3)
        paths.append(path if form == 0 else "if (%s) %s" % (rng.choice(CONDITIONS), path) if form == 1
                     else "ifnone " + path)
    paths.append("(A, B, C *> Y) = %s;" % rng.choice(DELAYS))
    return paths


def sequential_items(rng):
    edge = rng.choice(["posedge", "negedge", "edge [01, 0x]", "edge [10, x0, 1z]"])
    limit = rng.choice(["tsu", "0.05", "tsu + 0.01"])
    condition = rng.choice(["", " &&& RN", " &&& (RN == 1'b1)", " &&& ~SE"])
    return [
        "specparam tsu = 0.04, th = 0.02, tpw = 0.1, PATHPULSE$CK$Q = (0.01, 0.02);",
        "if (RN) (posedge CK => (Q %s: D)) = %s;" % (rng.choice(["+", "-", "", "+ ", "- "]), rng.choice(DELAYS)),
        "(negedge RN *> (Q, QN +: 1'b0)) = %s;" % rng.choice(DELAYS),
        "$setup(D, %s CK%s, %s, notifier);" % (edge, condition, limit),
        "$hold(%s CK%s, D, th, notifier);" % (edge, condition),
        "$setuphold(posedge CK%s, posedge D, tsu, th, notifier, , , ck_d, d_d[0]);" % condition,
        "$recovery(posedge RN, posedge CK, 0.03, notifier);",
        "$removal(posedge RN, posedge CK, 0.01);",
        "$recrem(posedge RN, posedge CK, 0.03, 0.01, notifier, RN, , rn_d, ck_d);",
        "$width(posedge CK%s, tpw, 0, notifier);" % condition,
        "$period(%s CK, 0.5);" % edge,
        "$skew(posedge CK, negedge SE, 0.02);",
        "$timeskew(posedge CK, negedge SE, 0.02, notifier, 1, 0);",
        "$fullskew(posedge CK, negedge SE, 0.02, notifier, , 1:1:1);",
        "$nochange(posedge CK, D, 0, 0.01:0.02:0.03, notifier);",
        "pulsestyle_onevent Q, QN;",
        "noshowcancelled Q;",
    ]


def cell(rng, n):
    if n % 2 == 0:
        items = ["specparam tr = 0.05, tf = 0.04;"] + combinational_paths(rng)
        header = "module CELL%d (Y, A, B, C);\n  output Y;\n  input A, B, C;\n" % n
    else:
        items = sequential_items(rng)
        header = ("module CELL%d (Q, QN, D, CK, RN, SE);\n  output Q, QN;\n  input D, CK, RN, SE;\n"
                  "  reg notifier;\n  wire ck_d, rn_d;\n  wire [1:0] d_d;\n"
                  "  udp_dff u0 (Q, D, CK, RN, notifier);\n" % n)
    rng.shuffle(items)
    body = "".join("    %s\n" % i for i in items)
    return header + "  specify\n" + body + "  endspecify\nendmodule\n", len(items)


def test_a_generated_library_parses():
    rng = random.Random(24)
    cells = [cell(rng, n) for n in range(200)]
    src = "`timescale 1ns / 1ps\n`celldefine\n" + "\n".join(text for text, _ in cells) + "`endcelldefine\n"
    blocks = find_all(root(src), "SpecifyBlock")
    assert [len(b.children) for b in blocks] == [count for _, count in cells]
    checks = {c.children[0].name for c in find_all(root(src), "SystemTimingCheck")}
    assert len(checks) == 12
