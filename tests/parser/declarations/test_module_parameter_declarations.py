"""Parameter, local parameter and type parameter declarations, and specparams."""
import pytest

from declaration_frames import find, package, package_item, root, spell, stops_at, text

RANGE = "PackedDimension(ConstantRange(ConstantExpression ConstantExpression))"
VALUE = "ConstantParamExpression(ConstantMintypmaxExpression(ConstantExpression))"


def parameter(name, *rest):
    return "ParamAssignment(%s)" % " ".join(["ParameterIdentifier(%s)" % name, *rest])


@pytest.mark.parametrize(
    ("items", "expected"),
    [
        ("parameter int P = 1;", "ParameterDeclaration(DataTypeOrImplicit(DataType(IntegerAtomType)) "
                                 "ListOfParamAssignments(%s))" % parameter("P", VALUE)),
        ("parameter P = 1;", "ParameterDeclaration(DataTypeOrImplicit(ImplicitDataType) ListOfParamAssignments(%s))"
         % parameter("P", VALUE)),
        ("parameter [3:0] P = 1;", "ParameterDeclaration(DataTypeOrImplicit(ImplicitDataType(%s)) "
                                   "ListOfParamAssignments(%s))" % (RANGE, parameter("P", VALUE))),
        ("parameter signed P = -1;", "ParameterDeclaration(DataTypeOrImplicit(ImplicitDataType(Signing)) "
                                     "ListOfParamAssignments(%s))" % parameter("P", VALUE)),
        ("parameter my_t P = 1;", "ParameterDeclaration(DataTypeOrImplicit(DataType(ClassType(PsClassIdentifier("
                                  "ClassIdentifier(my_t))))) ListOfParamAssignments(%s))" % parameter("P", VALUE)),
        ("parameter my_t [1:0] P = 1;", "ParameterDeclaration(DataTypeOrImplicit(DataType(TypeIdentifier(my_t) %s)) "
                                        "ListOfParamAssignments(%s))" % (RANGE, parameter("P", VALUE))),
        ("parameter P [2] = 5;", "ParameterDeclaration(DataTypeOrImplicit(ImplicitDataType) ListOfParamAssignments(%s))"
         % parameter("P", "VariableDimension(UnpackedDimension(ConstantExpression))", VALUE)),
        ("parameter type T = int;", "ParameterDeclaration(TypeParameterDeclaration(ListOfTypeAssignments(TypeAssignment("
                                    "TypeIdentifier(T) DataTypeOrIncompleteClassScopedType(DataType(IntegerAtomType))))))"),
        ("parameter type enum E = e_t;", "ParameterDeclaration(TypeParameterDeclaration(ForwardType ListOfTypeAssignments("
                                         "TypeAssignment(TypeIdentifier(E) DataTypeOrIncompleteClassScopedType(DataType("
                                         "ClassType(PsClassIdentifier(ClassIdentifier(e_t)))))))))"),
        ("localparam A = 1, B = 2;", "LocalParameterDeclaration(DataTypeOrImplicit(ImplicitDataType) "
                                         "ListOfParamAssignments(%s %s))" % (parameter("A", VALUE), parameter("B", VALUE))),
        ("parameter P;", "ParameterDeclaration(DataTypeOrImplicit(ImplicitDataType) ListOfParamAssignments(%s))"
         % parameter("P")),
        ("parameter type T;", "ParameterDeclaration(TypeParameterDeclaration(ListOfTypeAssignments(TypeAssignment("
                              "TypeIdentifier(T)))))"),
        ("parameter P = $;", "ParameterDeclaration(DataTypeOrImplicit(ImplicitDataType) ListOfParamAssignments(%s))"
         % parameter("P", "ConstantParamExpression")),
    ],
    ids=["keyword_type", "implicit", "implicit_dimension", "implicit_signing", "class_type_name",
         "type_name_with_dimension", "dimensioned_parameter", "type_parameter", "forward_typed_type_parameter",
         "two_local_parameters", "no_value", "type_without_default", "dollar"],
)
def test_parameter_declarations(items, expected):
    src, item = package_item(items)
    assert spell(src, item.children[0]) == expected


def test_a_parameter_declaration_spans_from_its_keyword():
    src, item = package_item("localparam type T = int;")
    assert text(src, item.children[0]) == "localparam type T = int"


@pytest.mark.parametrize(
    ("header", "expected"),
    [
        ("#(parameter A = 1, type T = int)", ["ParameterPortDeclaration", "ParameterPortDeclaration"]),
        # A type parameter's list takes , name only before = , ) or ;: the value parameter of
        # type T begins after it.
        ("#(type T = int, T X = 0)", ["ParameterPortDeclaration", "ParameterPortDeclaration"]),
        ("#(type T = int, U, parameter W = 1)", ["ParameterPortDeclaration", "ParameterPortDeclaration"]),
    ],
    ids=["value_then_type", "type_then_value_of_that_type", "two_types_then_value"],
)
def test_parameter_port_lists(header, expected):
    src = "module m " + header + "; endmodule\n"
    ports = find(root(src), "ParameterPortList")
    assert [c.name for c in ports.children] == expected


def test_a_value_parameter_of_a_type_parameter_has_its_type():
    src = "module m #(type T = int, T X = 0); endmodule\n"
    ports = find(root(src), "ParameterPortList")
    value = ports.children[1]
    assert spell(src, value) == (
        "ParameterPortDeclaration(DataType(ClassType(PsClassIdentifier(ClassIdentifier(T)))) "
        "ListOfParamAssignments(ParamAssignment(ParameterIdentifier(X) %s)))" % VALUE)


@pytest.mark.parametrize(
    ("items", "found", "expected"),
    [
        ("parameter P = ;", "SColon", "a number"),
        ("parameter type T = int, ;", "SColon", "an identifier"),
    ],
    ids=["value_missing", "trailing_comma"],
)
def test_parameter_errors(items, found, expected):
    stops_at(package(items), found, expected)
