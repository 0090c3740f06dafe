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
        ("localparam A = 1, B = A + 1;", "LocalParameterDeclaration(DataTypeOrImplicit(ImplicitDataType) "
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


# ---- defparams ----------------------------------------------------------------------------------

def module_item(items):
    src = "module m;\n" + items + "\nendmodule\n"
    return src, root(src)


def defparam(*names):
    return "DefparamAssignment(HierarchicalParameterIdentifier(HierarchicalIdentifier(%s)) %s)" % (
        " ConstantBitSelect ".join(names), MINTYPMAX)


MINTYPMAX = "ConstantMintypmaxExpression(ConstantExpression)"


@pytest.mark.parametrize(
    ("items", "expected"),
    [
        ("defparam top.u1.W = 8, u2.W = 16;", "ListOfDefparamAssignments(%s %s)"
         % (defparam("top", "u1", "W"), defparam("u2", "W"))),
        ("defparam u1.D = 1:2:3;", "ListOfDefparamAssignments(DefparamAssignment(HierarchicalParameterIdentifier("
                                   "HierarchicalIdentifier(u1 ConstantBitSelect D)) ConstantMintypmaxExpression("
                                   "ConstantExpression ConstantExpression ConstantExpression)))"),
    ],
    ids=["two_hierarchical_names", "min_typ_max"],
)
def test_defparam_assignments(items, expected):
    src, tree = module_item(items)
    assert spell(src, find(tree, "ListOfDefparamAssignments")) == expected


def test_a_defparam_needs_its_value():
    stops_at("module m;\ndefparam u1.W;\nendmodule\n", "SColon", "Eq")


# ---- specparams ---------------------------------------------------------------------------------

LIMITS = "RejectLimitValue(LimitValue(%s)) ErrorLimitValue(LimitValue(%s))" % (MINTYPMAX, MINTYPMAX)


@pytest.mark.parametrize(
    ("items", "expected"),
    [
        ("specparam tRise = 1:2:3, tFall = 4;",
         "SpecparamDeclaration(ListOfSpecparamAssignments(SpecparamAssignment(SpecparamIdentifier(tRise) "
         "ConstantMintypmaxExpression(ConstantExpression ConstantExpression ConstantExpression)) "
         "SpecparamAssignment(SpecparamIdentifier(tFall) %s)))" % MINTYPMAX),
        ("specparam [7:0] w = 8;",
         "SpecparamDeclaration(PackedDimension(ConstantRange(ConstantExpression ConstantExpression)) "
         "ListOfSpecparamAssignments(SpecparamAssignment(SpecparamIdentifier(w) %s)))" % MINTYPMAX),
        ("specparam PATHPULSE$ = (1, 2);",
         "SpecparamDeclaration(ListOfSpecparamAssignments(SpecparamAssignment(PulseControlSpecparam(%s))))" % LIMITS),
        ("specparam PATHPULSE$ = (3);",
         "SpecparamDeclaration(ListOfSpecparamAssignments(SpecparamAssignment(PulseControlSpecparam("
         "RejectLimitValue(LimitValue(%s))))))" % MINTYPMAX),
        # The plain form fails: (1, 2) is no constant mintypmax expression.
        ("specparam PATHPULSE$a$b = (1, 2);",
         "SpecparamDeclaration(ListOfSpecparamAssignments(SpecparamAssignment(PulseControlSpecparam("
         "PATHPULSE$a$b %s))))" % LIMITS),
        # The plain form is tried first and takes one value in parentheses.
        ("specparam PATHPULSE$a$b = (3);",
         "SpecparamDeclaration(ListOfSpecparamAssignments(SpecparamAssignment(SpecparamIdentifier(PATHPULSE$a$b) "
         "%s)))" % MINTYPMAX),
        ("specparam PATHPULSE$a$ = (1, 2), PATHPULSE$$b = (1, 2);",
         "SpecparamDeclaration(ListOfSpecparamAssignments(SpecparamAssignment(PulseControlSpecparam(PATHPULSE$a$ %s)) "
         "SpecparamAssignment(PulseControlSpecparam(PATHPULSE$$b %s))))" % (LIMITS, LIMITS)),
    ],
    ids=["two_plain_assignments", "packed_dimension", "all_paths_both_limits", "all_paths_reject_limit_only",
         "path_specific", "path_specific_name_with_one_value_is_plain", "empty_terminal_names"],
)
def test_specparam_declarations(items, expected):
    src, tree = module_item(items)
    assert spell(src, find(tree, "SpecparamDeclaration")) == expected


@pytest.mark.parametrize(
    ("items", "found", "expected"),
    [
        # Three $ and one $ are no path: the plain form's failure inside the parentheses lies
        # furthest.
        ("specparam PATHPULSE$a$b$c = (1, 2);", "Comma", "EParen"),
        ("specparam PATHPULSE$ab = (1, 2);", "Comma", "EParen"),
        ("specparam \\PATHPULSE$a$b = (1, 2);", "Comma", "EParen"),
        ("specparam x = 1 endmodule", "Endmodule", "SColon"),
        ("specparam a = 1, ;", "SColon", "an identifier"),
    ],
    ids=["three_dollars", "one_dollar", "escaped_name", "without_semicolon", "trailing_comma"],
)
def test_specparam_errors(items, found, expected):
    stops_at("module m;\n" + items + "\nendmodule\n", found, expected)
