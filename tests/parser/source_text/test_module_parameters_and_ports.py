"""Headers of design units: ANSI port lists and their three forms of port, non-ANSI port lists,
parameter port lists, and the port declarations of non-ANSI bodies."""
import pytest

from trees import brief, error, expects, find, root, shape, shapes

OPAQUE = ("NetPortType", "VariablePortType", "Expression", "ConstantExpression", "UnpackedDimension",
          "VariableDimension", "AttributeInstance", "ConstantSelect", "ListOfParamAssignments", "DataType",
          "ParameterDeclaration", "LocalParameterDeclaration", "TypeParameterDeclaration", "InputDeclaration",
          "OutputDeclaration", "InoutDeclaration", "RefDeclaration", "InterfacePortDeclaration")


def ansi_ports(ports):
    return shapes(find(root("module m(%s); endmodule" % ports), "ListOfPortDeclarations"), OPAQUE)


NET = "AnsiPortDeclaration(AnsiNetPortDeclaration(NetOrInterfacePortHeader(NetPortHeader(%sNetPortType)) %s))"
INTERFACE = "AnsiPortDeclaration(AnsiNetPortDeclaration(NetOrInterfacePortHeader(InterfacePortHeader%s) %s))"
VARIABLE = "AnsiPortDeclaration(AnsiVariablePortDeclaration(%s))"
NAME = "PortIdentifier(Identifier)"


@pytest.mark.parametrize(
    ("ports", "expected"),
    [
        ("input logic a, output b", [NET % ("PortDirection ", NAME), NET % ("PortDirection ", NAME)]),
        ("input a, b", [NET % ("PortDirection ", NAME), VARIABLE % NAME]),
        ("wire [7:0] w", [NET % ("", NAME)]),
        ("my_if.mp bus", [INTERFACE % ("(InterfaceIdentifier(Identifier) ModportIdentifier(Identifier))", NAME)]),
        ("interface i", [INTERFACE % ("", NAME)]),
        ("interface.mp i", [INTERFACE % ("(ModportIdentifier(Identifier))", NAME)]),
        ("my_type a", [INTERFACE % ("(InterfaceIdentifier(Identifier))", NAME)]),
        ("input var int e", [VARIABLE % ("VariablePortHeader(PortDirection VariablePortType) " + NAME)]),
        ("pkg::T a", [VARIABLE % ("VariablePortHeader(VariablePortType) " + NAME)]),
        ("input a = 5", [NET % ("PortDirection ", NAME + " ConstantExpression")]),
        # Without a direction, .p(x) begins a non-ANSI list, which a header tries first.
        ("input .p(x), .q()",
         ["AnsiPortDeclaration(AnsiConstantPortDeclaration(PortDirection PortIdentifier(Identifier) Expression))",
          "AnsiPortDeclaration(AnsiConstantPortDeclaration(PortIdentifier(Identifier)))"]),
        ("(* mark *) input a, (* mark *) output b",
         ["AttributeInstance", NET % ("PortDirection ", NAME), "AttributeInstance", NET % ("PortDirection ", NAME)]),
    ],
    ids=["net_forms", "name_after_direction_is_variable", "net_type", "interface_with_modport", "interface_keyword",
         "interface_keyword_modport", "type_name_is_interface", "var", "package_type", "default", "constant_forms",
         "attributes"],
)
def test_ansi_ports(ports, expected):
    assert ansi_ports(ports) == expected


@pytest.mark.parametrize(
    ("ports", "found", "expected"),
    [
        ("input a,", "EParen", None),
        ("input logic a b", "SimpleIdentifier", "EParen"),
        ("input int d []", "EBracket", None),
        (".p, .q()", "Comma", "Paren"),
    ],
    ids=["trailing_comma", "two_names", "unsized_after_net", "constant_without_parentheses"],
)
def test_ansi_port_failures(ports, found, expected):
    err = error("module m(%s); endmodule" % ports)
    assert type(err.found).__name__ == found
    if expected:
        expects(err, expected)


def nonansi_ports(ports):
    return shapes(find(root("module m(%s); endmodule" % ports), "ListOfPorts"), OPAQUE)


REFERENCE = "Port(PortExpression(PortReference(PortIdentifier(Identifier) ConstantSelect)))"


@pytest.mark.parametrize(
    ("ports", "expected"),
    [
        ("", ["Port"]),
        ("a, , b", [REFERENCE, "Port", REFERENCE]),
        ("a,", [REFERENCE, "Port"]),
        (",", ["Port", "Port"]),
        ("a[3:0], b.m", [REFERENCE, REFERENCE]),
        ("{a, b[1]}, d",
         ["Port(PortExpression(PortReference(PortIdentifier(Identifier) ConstantSelect) "
          "PortReference(PortIdentifier(Identifier) ConstantSelect)))", REFERENCE]),
        (".a(x), .b()",
         ["Port(PortIdentifier(Identifier) PortExpression(PortReference(PortIdentifier(Identifier) ConstantSelect)))",
          "Port(PortIdentifier(Identifier))"]),
    ],
    ids=["one_empty", "empty_between", "empty_after", "two_empty", "selects", "concatenation", "named"],
)
def test_nonansi_ports(ports, expected):
    assert nonansi_ports(ports) == expected


def parameters(src):
    return find(root("module m #%s; endmodule" % src), "ParameterPortList")


@pytest.mark.parametrize(
    ("src", "expected"),
    [
        ("()", "ParameterPortList"),
        ("(W = 8)", "ParameterPortList(ListOfParamAssignments)"),
        ("(W)", "ParameterPortList(ListOfParamAssignments)"),
        ("(W = 8, int D = 2)",
         "ParameterPortList(ListOfParamAssignments ParameterPortDeclaration(DataType ListOfParamAssignments))"),
        ("(parameter W = 8, localparam X = 1)",
         "ParameterPortList(ParameterPortDeclaration(ParameterDeclaration) "
         "ParameterPortDeclaration(LocalParameterDeclaration))"),
        ("(parameter W = 8, X = 1)", "ParameterPortList(ParameterPortDeclaration(ParameterDeclaration))"),
        ("(int D = 2, W = 8)", "ParameterPortList(ParameterPortDeclaration(DataType ListOfParamAssignments))"),
        ("(T x = 1)", "ParameterPortList(ParameterPortDeclaration(DataType ListOfParamAssignments))"),
        ("(type T = int)", "ParameterPortList(ParameterPortDeclaration(TypeParameterDeclaration))"),
        ("(type T = int, int N = 4)",
         "ParameterPortList(ParameterPortDeclaration(TypeParameterDeclaration) "
         "ParameterPortDeclaration(DataType ListOfParamAssignments))"),
        # IEEE 1800 A.1.3: a value parameter of a type declared just before it, without a keyword.
        ("(type T = int, T X = 0)",
         "ParameterPortList(ParameterPortDeclaration(TypeParameterDeclaration) "
         "ParameterPortDeclaration(DataType ListOfParamAssignments))"),
        ("(type T = int, U, parameter W = 1)",
         "ParameterPortList(ParameterPortDeclaration(TypeParameterDeclaration) "
         "ParameterPortDeclaration(ParameterDeclaration))"),
    ],
    ids=["empty", "assignment", "assignment_without_default", "assignment_then_typed", "keywords",
         "keyword_list", "typed_list", "type_name", "type_parameter", "type_then_typed", "type_then_value_of_it",
         "type_list_goes_on_over_names"],
)
def test_parameter_port_lists(src, expected):
    assert shape(parameters(src), OPAQUE) == expected


# After a comma a parameter port may be declared with a type name, scoped, parameterised or with
# packed dimensions (A.1.3, A.2.2.1): the assignments before it end at that comma.
@pytest.mark.parametrize(
    ("src", "expected"),
    [
        ("(bit A = 1, my_t B = 0)",
         "ParameterPortList(ParameterPortDeclaration(bit ParamAssignment(A 1)) "
         "ParameterPortDeclaration(my_t ParamAssignment(B 0)))"),
        ("(int A = 1, p::my_t B = 0)",
         "ParameterPortList(ParameterPortDeclaration(int ParamAssignment(A 1)) "
         "ParameterPortDeclaration(PsClassIdentifier(p my_t) ParamAssignment(B 0)))"),
        ("(A = 1, my_t [3:0] B = 0)",
         "ParameterPortList(ParamAssignment(A 1) "
         "ParameterPortDeclaration(DataType(my_t ConstantRange(3 0)) ParamAssignment(B 0)))"),
        ("(bit WRITE_ONLY = 1, uvm_severity SEVERITY = UVM_ERROR)",
         "ParameterPortList(ParameterPortDeclaration(bit ParamAssignment(WRITE_ONLY 1)) "
         "ParameterPortDeclaration(uvm_severity ParamAssignment(SEVERITY UVM_ERROR)))"),
        ("(parameter int A = 1, my_t B = 0)",
         "ParameterPortList(ParameterDeclaration(int ParamAssignment(A 1)) "
         "ParameterPortDeclaration(my_t ParamAssignment(B 0)))"),
        ("(A = 1, C #(8) B = 0)",
         "ParameterPortList(ParamAssignment(A 1) ParameterPortDeclaration(ClassType(C 8) ParamAssignment(B 0)))"),
        ("(A = 1, B C)", "ParameterPortList(ParamAssignment(A 1) ParameterPortDeclaration(B C))"),
        ("(bit A = 1, my_t B = 0, C, D = 2, my_u E)",
         "ParameterPortList(ParameterPortDeclaration(bit ParamAssignment(A 1)) "
         "ParameterPortDeclaration(my_t ListOfParamAssignments(ParamAssignment(B 0) C ParamAssignment(D 2))) "
         "ParameterPortDeclaration(my_u E))"),
    ],
    ids=["after_a_typed_one", "package_scoped", "packed_after_assignments", "uvm_extension_library", "after_parameter",
         "parameterised_class", "without_default", "several"],
)
def test_a_type_name_declares_a_parameter_port_after_a_comma(src, expected):
    for unit in ("module m #%s (); endmodule", "class c #%s; endclass"):
        text = unit % src
        assert brief(text, find(root(text), "ParameterPortList")) == expected


# Where the typed declaration fails too, the error is the one the assignments meet.
@pytest.mark.parametrize(
    ("src", "found"),
    [("(A = 1, B C D)", "C"), ("(bit A = 1, my_t B = 0", "B"), ("(W = 8, D = 2 3)", "3")],
    ids=["three_names", "unclosed", "value_then_number"],
)
def test_a_typed_parameter_port_after_a_comma_failures(src, found):
    text = "module m #%s; endmodule" % src
    err = error(text)
    assert text[err.span.bytes.start:err.span.bytes.end] == found
    expects(err, "Comma", "EParen")


def test_type_assignments_stop_before_a_name_followed_by_a_name():
    declaration = find(parameters("(type T = int, U, T X = 0)"), "TypeParameterDeclaration")
    assignments = find(declaration, "ListOfTypeAssignments")
    assert [c.name for c in assignments.children] == ["TypeAssignment", "TypeAssignment"]


def test_a_parameter_port_list_of_a_number_fails():
    err = error("module m #(8); endmodule")
    assert type(err.found).__name__ == "UnsignedNumber"
    expects(err, "an identifier", "Parameter", "Localparam", "Type", "EParen")


def declarations(body):
    unit = find(root("module m(a); %s endmodule" % body), "ModuleDeclarationNonansi")
    return [shape(c.children[0], OPAQUE) for c in unit.children if c.name == "ModuleItem"]


@pytest.mark.parametrize(
    ("body", "expected"),
    [
        ("input a, b;", ["PortDeclaration(InputDeclaration)"]),
        ("(* keep *) input a;", ["PortDeclaration(AttributeInstance InputDeclaration)"]),
        ("output reg [7:0] q; ref int r; inout x;",
         ["PortDeclaration(OutputDeclaration)", "PortDeclaration(RefDeclaration)", "PortDeclaration(InoutDeclaration)"]),
        ("my_if.mp p; my_if p1, p2;",
         ["PortDeclaration(InterfacePortDeclaration)", "PortDeclaration(InterfacePortDeclaration)"]),
    ],
    ids=["input", "attribute", "output_ref_inout", "interface_ports"],
)
def test_port_declarations(body, expected):
    assert declarations(body) == expected


def test_an_input_without_names_fails_at_its_semicolon():
    err = error("module m(a); input; endmodule")
    assert type(err.found).__name__ == "SColon"
