"""Module, interface, program and checker instantiations and parameter value assignments, as the
items of design units reach them: their trees and their failures."""
import pytest

from trees import error, expects, find, root, shape

OPAQUE = ("Identifier", "Expression", "ParamExpression", "UnpackedDimension", "AttributeInstance", "PropertyActualArg")

NAME = "NameOfInstance(InstanceIdentifier(Identifier))"
ORDERED = "OrderedPortConnection(Expression)"
EMPTY = "OrderedPortConnection"
PORT = "NamedPortConnection(PortIdentifier(Identifier)%s)"


def instantiation(body, unit="module"):
    src = "%s u; %s end%s" % (unit, body, unit)
    tree = root(src)
    return next(shape(n, OPAQUE) for n in walk_items(tree))


def walk_items(node):
    if node.name.endswith("Instantiation"):
        yield node
    for child in node.children:
        yield from walk_items(child)


def module(connections, parameters=""):
    """A module instantiation of one instance u1 with these connections, and its parameters."""
    return "ModuleInstantiation(ModuleIdentifier(Identifier) %sHierarchicalInstance(%s ListOfPortConnections(%s)))" % (
        parameters and parameters + " ", NAME, connections)


def parameters(items):
    return "ParameterValueAssignment(ListOfParameterValueAssignments(%s))" % items


@pytest.mark.parametrize(
    ("body", "expected"),
    [
        ("foo u1 ();", module(EMPTY)),
        ("foo u1 (a, , b);", module("%s %s %s" % (ORDERED, EMPTY, ORDERED))),
        ("foo u1 (a, );", module("%s %s" % (ORDERED, EMPTY))),
        ("foo u1 (.a(x), .b(), .d);", module(" ".join([PORT % " Expression", PORT % "", PORT % ""]))),
        ("foo u1 (.a, .*);", module("%s NamedPortConnection" % (PORT % ""))),
        ("foo u1 ((* keep *) .*);", module("NamedPortConnection(AttributeInstance)")),
        ("foo u1 ((* keep *) a);", module("OrderedPortConnection(AttributeInstance Expression)")),
        ("foo #(8) u1 [3:0] (.*), u2 (x);",
         "ModuleInstantiation(ModuleIdentifier(Identifier) %s HierarchicalInstance(NameOfInstance("
         "InstanceIdentifier(Identifier) UnpackedDimension) ListOfPortConnections(NamedPortConnection)) "
         "HierarchicalInstance(%s ListOfPortConnections(%s)))"
         % (parameters("OrderedParameterAssignment(ParamExpression)"), NAME, ORDERED)),
        ("foo #(.W(8)) u1 (.clk, .d(d_i), .*);",
         module("%s %s NamedPortConnection" % (PORT % "", PORT % " Expression"),
                parameters("NamedParameterAssignment(ParameterIdentifier(Identifier) ParamExpression)"))),
    ],
    ids=["empty_parentheses", "empty_between_commas", "empty_after_the_last_comma", "named", "wildcard_after_a_name",
         "wildcard_with_attributes", "ordered_with_attributes", "parameters_dimensions_and_two_instances",
         "named_parameters_ports_and_wildcard"],
)
def test_module_instantiations(body, expected):
    assert instantiation(body) == expected


def test_an_interface_body_holds_interface_instantiations():
    assert instantiation("foo u1 (.a);", "interface") == (
        "InterfaceInstantiation(InterfaceIdentifier(Identifier) HierarchicalInstance(%s ListOfPortConnections(%s)))"
        % (NAME, PORT % ""))


@pytest.mark.parametrize(
    ("assignment", "expected"),
    [
        ("#(8, 4)", parameters("OrderedParameterAssignment(ParamExpression) OrderedParameterAssignment(ParamExpression)")),
        ("#(int)", parameters("OrderedParameterAssignment(ParamExpression)")),
        ("#(T, $)",
         parameters("OrderedParameterAssignment(ParamExpression) OrderedParameterAssignment(ParamExpression)")),
        ("#(.W(8), .H(2))", parameters("NamedParameterAssignment(ParameterIdentifier(Identifier) ParamExpression) "
                                       "NamedParameterAssignment(ParameterIdentifier(Identifier) ParamExpression)")),
        ("#(.W())", parameters("NamedParameterAssignment(ParameterIdentifier(Identifier))")),
        ("#()", "ParameterValueAssignment"),
    ],
    ids=["two_values", "data_type", "name_and_dollar", "two_named", "named_without_value", "empty"],
)
def test_parameter_value_assignments(assignment, expected):
    src = "module m; foo %s u1 (.*); endmodule" % assignment
    assert shape(find(root(src), "ParameterValueAssignment"), OPAQUE) == expected


def test_the_data_type_and_the_expression_of_a_parameter():
    src = "module m; foo #(int, T) u1 (.*); endmodule"
    values = find(root(src), "ListOfParameterValueAssignments").children
    assert [v.children[0].children[0].name for v in values] == ["DataType", "MintypmaxExpression"]


@pytest.mark.parametrize(
    ("body", "found", "expected"),
    [
        ("foo u1 (.a(x), b);", "b", ["Period"]),
        ("foo u1 (a, .b(x));", ".", ["an identifier"]),
        ("foo u1 (.a(x), );", ")", ["Period"]),
        ("foo u1 (.a(x y));", "y", ["EParen"]),
        ("foo u1 (a) u2 (b);", "u2", ["Comma", "SColon"]),
        ("foo #(;) u1 (.*);", ";", ["an identifier", "Period"]),
        ("foo #(8 4) u1 (.*);", "4", ["Comma", "EParen"]),
        ("foo #(.W 8) u1 (.*);", "8", ["Paren"]),
        ("foo #(.W(8), 4) u1 (.*);", "4", ["Period"]),
        ("foo #(8, .W(4)) u1 (.*);", ".", ["an identifier"]),
        ("chk u1 (a |=> b, .x);", ".", ["an identifier"]),
    ],
    ids=["named_then_ordered", "ordered_then_named", "named_trailing_comma", "two_expressions_in_a_port",
         "instances_without_comma", "semicolon_in_parameters", "values_without_comma",
         "named_parameter_without_parentheses", "named_then_ordered_parameter", "ordered_then_named_parameter",
         "checker_arguments_of_both_forms"],
)
def test_instantiation_failures(body, found, expected):
    src = "module m; %s endmodule" % body
    err = error(src)
    assert src[err.span.bytes.start:err.span.bytes.end] == found
    expects(err, *expected)


CHECKER = "CheckerInstantiation(PsCheckerIdentifier(%sCheckerIdentifier(Identifier)) %s ListOfCheckerPortConnections(%s))"
ARG = "OrderedCheckerPortConnection(PropertyActualArg)"


@pytest.mark.parametrize(
    ("body", "expected"),
    [
        ("chk u1 (a |-> b, z);", CHECKER % ("", NAME, ARG + " " + ARG)),
        ("p::chk u1 [1:0] (a);", CHECKER % ("PackageScope(PackageIdentifier(Identifier)) ",
                                            "NameOfInstance(InstanceIdentifier(Identifier) UnpackedDimension)", ARG)),
        ("chk u1 (a |-> b, , c);", CHECKER % ("", NAME, ARG + " OrderedCheckerPortConnection " + ARG)),
        ("initial chk u1 (a, b);", CHECKER % ("", NAME, ARG + " " + ARG)),
    ],
    ids=["property_argument", "scoped_with_dimension", "empty_argument", "in_a_statement"],
)
def test_checker_instantiations(body, expected):
    src = "module m; %s endmodule" % body
    assert shape(find(root(src), "CheckerInstantiation"), OPAQUE) == expected


def test_checker_instantiations_in_checkers_and_programs():
    for src in ("checker c; chk u1 (.a(x), .b(), .d); endchecker", "program p; chk u1 ((* k *) .*); endprogram"):
        assert find(root(src), "ListOfCheckerPortConnections").children[0].name == "NamedCheckerPortConnection"
