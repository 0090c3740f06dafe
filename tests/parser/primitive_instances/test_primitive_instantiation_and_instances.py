"""Gate and switch instantiations with their strengths, delays and instances, and the pull
strengths: their trees from a module body, and their failures."""
import pytest

from trees import contains_run, error, expectation_names, expects, find, root, shape, text

# The subtrees of other subsystems, spelled by their name alone.
OPAQUE = ("Identifier", "NetLvalue", "Expression", "Delay2", "Delay3", "DriveStrength", "Strength0", "Strength1",
          "UnpackedDimension", "AttributeInstance")

NAME = "NameOfInstance(InstanceIdentifier(Identifier))"
OUT = "OutputTerminal(NetLvalue)"
IN = "InputTerminal(Expression)"
EN = "EnableTerminal(Expression)"
INOUT = "InoutTerminal(NetLvalue)"


def gate(body):
    """The first gate instantiation of a module whose body is `body`, and the text."""
    src = "module m; %s endmodule" % body
    return src, find(root(src), "GateInstantiation")


def gate_shape(body):
    return shape(gate(body)[1], OPAQUE)


def failure(body):
    """The text of the token the parse of a module body stops at, and the error: the furthest
    failure, often one that a list noted after its last item."""
    src = "module m; %s endmodule" % body
    err = error(src)
    return src[err.span.bytes.start:err.span.bytes.end], err


@pytest.mark.parametrize(
    ("body", "expected"),
    [
        ("and g1 (o, a, b);", "GateInstantiation(NInputGatetype NInputGateInstance(%s %s %s %s))" % (NAME, OUT, IN, IN)),
        ("and g1 (o, a, b), g2 (p, d);",
         "GateInstantiation(NInputGatetype NInputGateInstance(%s %s %s %s) NInputGateInstance(%s %s %s))"
         % (NAME, OUT, IN, IN, NAME, OUT, IN)),
        ("nand #(2, 3) (o1, a, b), (o2, d, e);",
         "GateInstantiation(NInputGatetype Delay2 NInputGateInstance(%s %s %s) NInputGateInstance(%s %s %s))"
         % (OUT, IN, IN, OUT, IN, IN)),
        ("xnor (strong0, weak1) #1 (o, a);", "GateInstantiation(NInputGatetype DriveStrength Delay2 "
         "NInputGateInstance(%s %s))" % (OUT, IN)),
        ("buf (o1, o2, i);", "GateInstantiation(NOutputGatetype NOutputGateInstance(%s %s %s))" % (OUT, OUT, IN)),
        ("buf (o1, {a, b}, i);", "GateInstantiation(NOutputGatetype NOutputGateInstance(%s %s %s))" % (OUT, OUT, IN)),
        ("buf (o1, o2, 1);", "GateInstantiation(NOutputGatetype NOutputGateInstance(%s %s %s))" % (OUT, OUT, IN)),
        ("not (o, a & b);", "GateInstantiation(NOutputGatetype NOutputGateInstance(%s %s))" % (OUT, IN)),
        ("bufif1 (weak0, weak1) #2 b1 (o, i, en), b2 (o2, i2, en2);",
         "GateInstantiation(EnableGatetype DriveStrength Delay3 EnableGateInstance(%s %s %s %s) "
         "EnableGateInstance(%s %s %s %s))" % (NAME, OUT, IN, EN, NAME, OUT, IN, EN)),
        ("bufif0 (o1, i1, e1), (o2, i2, e2);",
         "GateInstantiation(EnableGatetype EnableGateInstance(%s %s %s) EnableGateInstance(%s %s %s))"
         % (OUT, IN, EN, OUT, IN, EN)),
        ("nmos #1 (d, s, g);", "GateInstantiation(MosSwitchtype Delay3 MosSwitchInstance(%s %s %s))" % (OUT, IN, EN)),
        ("rcmos (o, i, n, p);", "GateInstantiation(CmosSwitchtype CmosSwitchInstance(%s %s "
         "NcontrolTerminal(Expression) PcontrolTerminal(Expression)))" % (OUT, IN)),
        ("tranif1 #(1, 2) (a, b, en);",
         "GateInstantiation(PassEnSwitchtype Delay2 PassEnableSwitchInstance(%s %s %s))" % (INOUT, INOUT, EN)),
        ("tran t1 (a, b);", "GateInstantiation(PassSwitchtype PassSwitchInstance(%s %s %s))" % (NAME, INOUT, INOUT)),
        ("pullup (w);", "GateInstantiation(PullGateInstance(%s))" % OUT),
        ("pulldown (w), (v);", "GateInstantiation(PullGateInstance(%s) PullGateInstance(%s))" % (OUT, OUT)),
        ("pulldown (strong0) p1 (w);", "GateInstantiation(PulldownStrength(Strength0) PullGateInstance(%s %s))"
         % (NAME, OUT)),
        ("pullup (strong1) p1 (n);", "GateInstantiation(PullupStrength(Strength1) PullGateInstance(%s %s))"
         % (NAME, OUT)),
        ("pullup (strong0, weak1) (w);", "GateInstantiation(PullupStrength(Strength0 Strength1) PullGateInstance(%s))"
         % OUT),
        ("pulldown (weak1, supply0) (w);",
         "GateInstantiation(PulldownStrength(Strength1 Strength0) PullGateInstance(%s))" % OUT),
        ("and g [1:0][3:0] (o, a, b);", "GateInstantiation(NInputGatetype NInputGateInstance(NameOfInstance("
         "InstanceIdentifier(Identifier) UnpackedDimension UnpackedDimension) %s %s %s))" % (OUT, IN, IN)),
    ],
    ids=["and", "two_instances", "delay_and_unnamed_instances", "strength_and_delay", "two_outputs",
         "concatenated_output", "constant_input", "expression_input", "enable_gates", "enable_list", "mos_switch",
         "cmos_switch", "pass_enable_switch", "pass_switch", "pullup", "two_pulldowns", "pulldown_strength",
         "pullup_strength", "pullup_pair", "pulldown_pair_reversed", "instance_dimensions"],
)
def test_gate_instantiations(body, expected):
    assert gate_shape(body) == expected


@pytest.mark.parametrize(
    ("body", "keyword", "kind"),
    [
        ("cmos (o, i, n, p);", "cmos", "CmosSwitchtype"),
        ("rpmos (o, i, g);", "rpmos", "MosSwitchtype"),
        ("notif1 (o, i, e);", "notif1", "EnableGatetype"),
        ("nor (o, a);", "nor", "NInputGatetype"),
        ("not (o, a);", "not", "NOutputGatetype"),
        ("rtranif0 (a, b, e);", "rtranif0", "PassEnSwitchtype"),
        ("rtran (a, b);", "rtran", "PassSwitchtype"),
    ],
    ids=["cmos", "rpmos", "notif1", "nor", "not", "rtranif0", "rtran"],
)
def test_a_gate_type_is_its_keyword(body, keyword, kind):
    src, instantiation = gate(body)
    gate_type = instantiation.children[0]
    assert (gate_type.name, gate_type.children, text(src, gate_type)) == (kind, [], keyword)


def test_spans_run_from_the_keyword_and_from_the_parenthesis():
    src, instantiation = gate("pullup (w), p (v);")
    first, second = instantiation.children
    assert (text(src, instantiation), text(src, first), text(src, second)) == ("pullup (w), p (v);", "(w)", "p (v)")


def test_the_terminal_before_the_parenthesis_is_the_input():
    src, instantiation = gate("buf (o1, {a, b}, o3, i);")
    assert [text(src, t) for t in instantiation.children[1].children] == ["o1", "{a, b}", "o3", "i"]


def test_an_attribute_instance_stands_beside_the_gate():
    src = "module m; (* keep *) and (o, a); endmodule"
    item = find(root(src), "ModuleOrGenerateItem")
    assert [c.name for c in item.children] == ["AttributeInstance", "GateInstantiation"]


def test_gates_in_a_generate_block():
    src = "module m; for (genvar i = 0; i < 4; i++) begin : g and (o[i], a[i], b[i]); end endmodule"
    assert find(find(root(src), "GenerateBlock"), "GateInstantiation").children[0].name == "NInputGatetype"


@pytest.mark.parametrize(
    ("body", "found", "expected"),
    [
        ("and (o);", ")", ["Comma"]),
        ("and (o, a,);", ")", ["an identifier"]),
        ("and (1, a, b);", "1", ["an identifier"]),
        ("and (o, a, b), ;", ";", ["an identifier", "Paren"]),
        ("and g1 o, a, b);", "o", ["Paren"]),
        ("and buf (o, a);", "buf", ["Paren"]),
        ("buf (o);", ")", ["Comma"]),
        ("buf (o1, o2 + 1, i);", ",", ["EParen"]),
        ("pullup p1 (w, v);", ",", ["EParen"]),
        ("tran (a, b, d);", ",", ["EParen"]),
        ("tran #1 (a, b);", "#", ["Paren"]),
        ("cmos (o, i, n);", ")", ["Comma"]),
        ("nmos (strong0, weak1) (o, i, g);", "strong0", ["an identifier"]),
        ("pullup (strong0) (n);", ")", ["Comma"]),
        ("pulldown (pull1) (n);", ")", ["Comma"]),
        ("pullup (strong0, strong0) (n);", "strong0", ["Supply1", "Strong1", "Pull1", "Weak1"]),
        ("pullup (highz0, strong1) (n);", "highz0", ["Supply0", "Strong0", "Pull0", "Weak0"]),
    ],
    ids=["one_terminal", "trailing_comma", "constant_output", "trailing_instance_comma", "no_parenthesis",
         "keyword_as_name", "buf_one_terminal", "output_that_is_an_expression", "two_pull_terminals",
         "three_pass_terminals", "pass_switch_delay", "cmos_three_terminals", "mos_strength", "pullup_strength0",
         "pulldown_strength1", "two_strength0", "highz_pull"],
)
def test_gate_failures(body, found, expected):
    found_text, err = failure(body)
    assert found_text == found
    expects(err, *expected)


def test_gate_keywords_are_expected_in_order():
    # An item that begins with no gate keyword: the nine forms fail at that token, in form order.
    got = expectation_names(error("module m; 5; endmodule"))
    assert contains_run(got, ["Cmos", "Rcmos", "Nmos", "Pmos", "Rnmos", "Rpmos", "Bufif0", "Bufif1", "Notif0",
                              "Notif1", "And", "Nand", "Or", "Nor", "Xor", "Xnor", "Buf", "Not", "Tranif0", "Tranif1",
                              "Rtranif0", "Rtranif1", "Tran", "Rtran", "Pulldown", "Pullup"])


def test_an_empty_pull_strength_expects_every_strength():
    got = expectation_names(error("module m; pulldown () (w); endmodule"))
    strength0 = ["Supply0", "Strong0", "Pull0", "Weak0"]
    assert contains_run(got, strength0 + ["Supply1", "Strong1", "Pull1", "Weak1"] + strength0)


@pytest.mark.large
def test_a_list_of_100000_gates():
    body = "and " + ", ".join("g%d (o%d, a, b)" % (i, i) for i in range(100_000)) + ";"
    assert len(find(root("module m; %s endmodule" % body), "GateInstantiation").children) == 100_001
