"""User-defined primitive instantiations from a module body: their trees, which instantiations
are left to the module instantiation, and their failures."""
import pytest

from trees import error, expects, find, root, shape, text

OPAQUE = ("Identifier", "NetLvalue", "Expression", "Delay2", "DriveStrength", "UnpackedDimension", "AttributeInstance",
          "ParameterValueAssignment", "ListOfPortConnections")

NAME = "NameOfInstance(InstanceIdentifier(Identifier))"
OUT = "OutputTerminal(NetLvalue)"
IN = "InputTerminal(Expression)"
UDP = "UdpIdentifier(Identifier)"


def item(body):
    src = "module m; %s endmodule" % body
    return src, find(root(src), "ModuleOrGenerateItem").children[-1]


@pytest.mark.parametrize(
    ("body", "expected"),
    [
        ("foo u1 (q, a, b);", "UdpInstantiation(%s UdpInstance(%s %s %s %s))" % (UDP, NAME, OUT, IN, IN)),
        ("foo (q, a);", "UdpInstantiation(%s UdpInstance(%s %s))" % (UDP, OUT, IN)),
        ("foo #5 u1 (q, a);", "UdpInstantiation(%s Delay2 UdpInstance(%s %s %s))" % (UDP, NAME, OUT, IN)),
        ("foo #(8) u1 (q, a);", "UdpInstantiation(%s Delay2 UdpInstance(%s %s %s))" % (UDP, NAME, OUT, IN)),
        ("foo #(1, 2) u1 (q, a);", "UdpInstantiation(%s Delay2 UdpInstance(%s %s %s))" % (UDP, NAME, OUT, IN)),
        ("foo (strong0, weak1) #3 u1 (q, a), u2 (r, d);", "UdpInstantiation(%s DriveStrength Delay2 "
         "UdpInstance(%s %s %s) UdpInstance(%s %s %s))" % (UDP, NAME, OUT, IN, NAME, OUT, IN)),
        ("foo (highz1, strong0) u1 (q, a);", "UdpInstantiation(%s DriveStrength UdpInstance(%s %s %s))"
         % (UDP, NAME, OUT, IN)),
        ("foo u1 [0:3] (q, a);", "UdpInstantiation(%s UdpInstance(NameOfInstance(InstanceIdentifier(Identifier) "
         "UnpackedDimension) %s %s))" % (UDP, OUT, IN)),
        ("foo u1 ({q, r}, a ? b : c);", "UdpInstantiation(%s UdpInstance(%s %s %s))" % (UDP, NAME, OUT, IN)),
        # What the primitive's instance cannot be is left to the module instantiation.
        ("foo #(1, 2, 3) u1 (q, a);", "ModuleInstantiation(ModuleIdentifier(Identifier) ParameterValueAssignment "
         "HierarchicalInstance(%s ListOfPortConnections))" % NAME),
        ("foo #(.W(8)) u1 (q, a);", "ModuleInstantiation(ModuleIdentifier(Identifier) ParameterValueAssignment "
         "HierarchicalInstance(%s ListOfPortConnections))" % NAME),
        ("foo u1 (q);", "ModuleInstantiation(ModuleIdentifier(Identifier) HierarchicalInstance(%s "
         "ListOfPortConnections))" % NAME),
        ("foo u1 ();", "ModuleInstantiation(ModuleIdentifier(Identifier) HierarchicalInstance(%s "
         "ListOfPortConnections))" % NAME),
        ("foo u1 (.q(x), .a(y));", "ModuleInstantiation(ModuleIdentifier(Identifier) HierarchicalInstance(%s "
         "ListOfPortConnections))" % NAME),
        ("foo u1 (a + 1, b);", "ModuleInstantiation(ModuleIdentifier(Identifier) HierarchicalInstance(%s "
         "ListOfPortConnections))" % NAME),
        ("foo u1 (q, a), u2 (.r(x));", "ModuleInstantiation(ModuleIdentifier(Identifier) HierarchicalInstance(%s "
         "ListOfPortConnections) HierarchicalInstance(%s ListOfPortConnections))" % (NAME, NAME)),
        ("and u1 (q, a);", "GateInstantiation(NInputGatetype NInputGateInstance(%s %s %s))" % (NAME, OUT, IN)),
    ],
    ids=["named", "unnamed", "delay_value", "one_delay_in_parentheses", "two_delays", "every_part",
         "sixth_strength", "instance_dimension", "concatenated_output", "three_values", "named_parameter",
         "one_connection", "no_connection", "named_connections", "output_that_is_an_expression",
         "a_later_instance_named", "a_gate_keyword"],
)
def test_udp_instantiations(body, expected):
    assert shape(item(body)[1], OPAQUE) == expected


def test_an_instance_without_a_name_begins_at_its_parenthesis():
    src, instantiation = item("foo (q, a), (r, d);")
    first = instantiation.children[1]
    assert (first.children[0].name, text(src, first), text(src, instantiation)) == (
        "OutputTerminal", "(q, a)", "foo (q, a), (r, d);")


def test_in_a_generate_block():
    src = "module m; if (c) begin foo u1 (q, a); end else bar u2 (.q); endmodule"
    block = find(root(src), "IfGenerateConstruct")
    assert [find(b, "ModuleOrGenerateItem").children[0].name for b in block.children[1:]] == [
        "UdpInstantiation", "ModuleInstantiation"]


@pytest.mark.parametrize(
    ("body", "found", "expected"),
    [
        ("foo u1 (q, a) u2 (r, d);", "u2", ["Comma", "SColon"]),
        ("foo u1 (q, a)", "endmodule", ["Comma", "SColon"]),
    ],
    ids=["two_instances_without_comma", "no_semicolon"],
)
def test_udp_instantiation_failures(body, found, expected):
    src = "module m; %s endmodule" % body
    err = error(src)
    assert src[err.span.bytes.start:err.span.bytes.end] == found
    expects(err, *expected)
