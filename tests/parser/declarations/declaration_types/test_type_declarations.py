"""Data, type, nettype, package import, net and genvar declarations."""
import pytest

from declaration_frames import find, package, package_item, root, spell, stops_at, text

RANGE = "PackedDimension(ConstantRange(ConstantExpression ConstantExpression))"
INT = "DataTypeOrImplicit(DataType(IntegerAtomType))"
EMPTY = "DataTypeOrImplicit(ImplicitDataType)"


def assignment(name, *rest):
    return "VariableDeclAssignment(%s)" % " ".join(["VariableIdentifier(%s)" % name, *rest])


@pytest.mark.parametrize(
    ("items", "expected"),
    [
        ("int a, b = 1;", "DataDeclaration(%s ListOfVariableDeclAssignments(%s %s))"
         % (INT, assignment("a"), assignment("b", "Expression"))),
        ("var x = 1;", "DataDeclaration(%s ListOfVariableDeclAssignments(%s))" % (EMPTY, assignment("x", "Expression"))),
        ("var logic [3:0] v;", "DataDeclaration(DataTypeOrImplicit(DataType(IntegerVectorType %s)) "
                               "ListOfVariableDeclAssignments(%s))" % (RANGE, assignment("v"))),
        ("const static int k = 2;", "DataDeclaration(Lifetime %s ListOfVariableDeclAssignments(%s))"
         % (INT, assignment("k", "Expression"))),
        ("automatic int q;", "DataDeclaration(Lifetime %s ListOfVariableDeclAssignments(%s))" % (INT, assignment("q"))),
        ("var foo bar;", "DataDeclaration(DataTypeOrImplicit(DataType(ClassType(PsClassIdentifier(ClassIdentifier(foo))))) "
                         "ListOfVariableDeclAssignments(%s))" % assignment("bar")),
        # A scoped type name is no nettype name: the net declaration gives way.
        ("pkg::t_e b;", "DataDeclaration(DataTypeOrImplicit(DataType(ClassType(PsClassIdentifier(PackageScope("
                        "PackageIdentifier(pkg)) ClassIdentifier(t_e))))) ListOfVariableDeclAssignments(%s))"
         % assignment("b")),
    ],
    ids=["keyword_type", "var_with_empty_type", "var_with_data_type", "const_and_lifetime", "automatic",
         "var_before_a_name", "package_scoped_type"],
)
def test_variable_declarations(items, expected):
    src, item = package_item(items)
    assert spell(src, item.children[0]) == expected


@pytest.mark.parametrize(
    "items", ["x = 1;", "a[i] = b;", "signed [3:0] s;"],
    ids=["assignment", "selected_assignment", "implicit_type_without_var"],
)
def test_the_var_rule_refuses_implicit_types_without_var(items):
    # Every token matched, and the declaration was refused after its ;: what its list noted
    # there lies furthest.
    stops_at(package(items), "SColon", "Comma")


@pytest.mark.parametrize(
    ("items", "expected"),
    [
        ("typedef logic [7:0] byte_t;", "TypeDeclaration(DataTypeOrIncompleteClassScopedType(DataType(IntegerVectorType "
                                        "%s)) TypeIdentifier(byte_t))" % RANGE),
        ("typedef int table_t [4];", "TypeDeclaration(DataTypeOrIncompleteClassScopedType(DataType(IntegerAtomType)) "
                                     "TypeIdentifier(table_t) VariableDimension(UnpackedDimension(ConstantExpression)))"),
        ("typedef bus.data_t d_t;", "TypeDeclaration(InterfacePortIdentifier(bus) ConstantBitSelect "
                                    "TypeIdentifier(data_t) TypeIdentifier(d_t))"),
        ("typedef bus[0].data_t d_t;", "TypeDeclaration(InterfacePortIdentifier(bus) ConstantBitSelect("
                                       "ConstantExpression) TypeIdentifier(data_t) TypeIdentifier(d_t))"),
        ("typedef handle_t;", "TypeDeclaration(TypeIdentifier(handle_t))"),
        ("typedef class cls;", "TypeDeclaration(ForwardType TypeIdentifier(cls))"),
        ("typedef enum state_e;", "TypeDeclaration(ForwardType TypeIdentifier(state_e))"),
        ("typedef interface class icls;", "TypeDeclaration(ForwardType TypeIdentifier(icls))"),
        ("typedef enum {A, B} ab_t;", "TypeDeclaration(DataTypeOrIncompleteClassScopedType(DataType("
                                      "EnumNameDeclaration(EnumIdentifier(A)) EnumNameDeclaration(EnumIdentifier(B)))) "
                                      "TypeIdentifier(ab_t))"),
    ],
    ids=["vector", "unpacked_dimension", "interface_type", "interface_type_with_select", "forward", "forward_class",
         "forward_enum", "forward_interface_class", "enum_is_a_data_type"],
)
def test_type_declarations(items, expected):
    src, item = package_item(items)
    assert spell(src, find(item, "TypeDeclaration")) == expected


def test_a_forward_interface_class_spans_both_keywords():
    src, item = package_item("typedef interface class icls;")
    assert text(src, find(item, "ForwardType")) == "interface class"


@pytest.mark.parametrize(
    ("items", "expected"),
    [
        ("nettype logic [3:0] w4;", "NettypeDeclaration(DataType(IntegerVectorType %s) NettypeIdentifier(w4))" % RANGE),
        ("nettype real rnet with resolve;", "NettypeDeclaration(DataType(NonIntegerType) NettypeIdentifier(rnet) "
                                            "TfIdentifier(resolve))"),
        ("nettype real rnet with p::resolve;", "NettypeDeclaration(DataType(NonIntegerType) NettypeIdentifier(rnet) "
                                               "PackageOrClassScope(ClassScope(ClassType(PsClassIdentifier("
                                               "ClassIdentifier(p))))) TfIdentifier(resolve))"),
        ("nettype a b;", "NettypeDeclaration(DataType(ClassType(PsClassIdentifier(ClassIdentifier(a)))) "
                         "NettypeIdentifier(b))"),
    ],
    ids=["vector", "with_resolution_function", "scoped_resolution_function", "name_is_a_class_type"],
)
def test_nettype_declarations(items, expected):
    src, item = package_item(items)
    assert spell(src, find(item, "DataDeclaration").children[0]) == expected


@pytest.mark.parametrize(
    ("items", "expected"),
    [
        ("import p::*;", "PackageImportDeclaration(PackageImportItem(PackageIdentifier(p)))"),
        ("import p::x, q::*;", "PackageImportDeclaration(PackageImportItem(PackageIdentifier(p) x) "
                               "PackageImportItem(PackageIdentifier(q)))"),
    ],
    ids=["wildcard", "two_items"],
)
def test_package_imports(items, expected):
    src, item = package_item(items)
    assert spell(src, find(item, "DataDeclaration").children[0]) == expected


@pytest.mark.parametrize(
    ("items", "expected"),
    [
        ("export *::*;", "PackageExportDeclaration"),
        ("export p::x, q::*;", "PackageExportDeclaration(PackageImportItem(PackageIdentifier(p) x) "
                               "PackageImportItem(PackageIdentifier(q)))"),
    ],
    ids=["wildcard", "items"],
)
def test_package_exports(items, expected):
    src, item = package_item(items)
    assert spell(src, item) == expected


@pytest.mark.parametrize(
    ("items", "found", "expected"),
    [
        # The with-group and the , item are given up; what they noted after their first token lies
        # furthest.
        ("nettype real rnet with ;", "SColon", "an identifier"),
        ("import p::x,;", "SColon", "an identifier"),
        ("export *::x;", "SimpleIdentifier", "Star"),
    ],
    ids=["with_without_function", "import_trailing_comma", "export_all_of_one_name"],
)
def test_declaration_errors(items, found, expected):
    stops_at(package(items), found, expected)


# ---- nets -----------------------------------------------------------------------------------------

def net(name, *rest):
    return "NetDeclAssignment(%s)" % " ".join(["NetIdentifier(%s)" % name, *rest])


@pytest.mark.parametrize(
    ("items", "expected"),
    [
        # The data type w is refused: no net name follows it, so the empty implicit type is taken.
        ("wire w;", "NetDeclaration(NetType %s ListOfNetDeclAssignments(%s))" % (EMPTY, net("w"))),
        ("wire logic [7:0] bus = 8'hFF;", "NetDeclaration(NetType DataTypeOrImplicit(DataType(IntegerVectorType %s)) "
                                          "ListOfNetDeclAssignments(%s))" % (RANGE, net("bus", "Expression"))),
        ("wire signed [3:0] a, b [0:1];", "NetDeclaration(NetType DataTypeOrImplicit(ImplicitDataType(Signing %s)) "
                                          "ListOfNetDeclAssignments(%s %s))"
         % (RANGE, net("a"), net("b", "UnpackedDimension(ConstantRange(ConstantExpression ConstantExpression))"))),
        ("wire mytype w;", "NetDeclaration(NetType DataTypeOrImplicit(DataType(ClassType(PsClassIdentifier("
                           "ClassIdentifier(mytype))))) ListOfNetDeclAssignments(%s))" % net("w")),
        ("wire #(1, 2) w;", "NetDeclaration(NetType %s Delay3(MintypmaxExpression(Expression) "
                            "MintypmaxExpression(Expression)) ListOfNetDeclAssignments(%s))" % (EMPTY, net("w"))),
        ("wire (pull1, strong0) w;", "NetDeclaration(NetType DriveOrChargeStrength(DriveStrength(Strength1 Strength0)) "
                                     "%s ListOfNetDeclAssignments(%s))" % (EMPTY, net("w"))),
        ("trireg (medium) vectored [7:0] t;", "NetDeclaration(NetType DriveOrChargeStrength(ChargeStrength("
                                              "ChargeStrengthSize)) VectoredOrScalared DataTypeOrImplicit("
                                              "ImplicitDataType(%s)) ListOfNetDeclAssignments(%s))" % (RANGE, net("t"))),
        ("tri1 scalared x;", "NetDeclaration(NetType VectoredOrScalared %s ListOfNetDeclAssignments(%s))"
         % (EMPTY, net("x"))),
        # Tried before the data declaration, a plain type name before a name makes a net of that nettype.
        ("mytype x, y = 1;", "NetDeclaration(NettypeIdentifier(mytype) ListOfNetDeclAssignments(%s %s))"
         % (net("x"), net("y", "Expression"))),
        ("cls #(8) c;", "NetDeclaration(NettypeIdentifier(cls) DelayControl(MintypmaxExpression(Expression)) "
                        "ListOfNetDeclAssignments(%s))" % net("c")),
        ("interconnect #5 bus [3:0];", "NetDeclaration(ImplicitDataType DelayValue(UnsignedNumber) NetIdentifier(bus) "
                                       "UnpackedDimension(ConstantRange(ConstantExpression ConstantExpression)))"),
        ("interconnect [7:0] a, b;", "NetDeclaration(ImplicitDataType(%s) NetIdentifier(a) NetIdentifier(b))" % RANGE),
    ],
    ids=["implicit_type", "data_type_with_value", "signed_with_two_nets", "type_name_before_net",
         "delay_of_two_values", "drive_strength", "charge_strength_and_vectored", "scalared",
         "plain_name_is_a_nettype", "nettype_with_delay_control", "interconnect_with_delay", "interconnect_two_names"],
)
def test_net_declarations(items, expected):
    src, item = package_item(items)
    assert spell(src, item.children[0]) == expected
    assert text(src, item) == items


@pytest.mark.parametrize(
    ("items", "found", "expected"),
    [
        # Only one further name may follow an interconnect's first.
        ("interconnect a, b, c;", "Comma", "SColon"),
        ("wire a, ;", "SColon", "an identifier"),
    ],
    ids=["interconnect_three_names", "trailing_comma"],
)
def test_net_declaration_errors(items, found, expected):
    stops_at(package(items), found, expected)


def test_a_net_declaration_spans_from_its_type_to_its_semicolon():
    src, item = package_item("wire [3:0] #2 a = 1, b;")
    assert text(src, item.children[0]) == "wire [3:0] #2 a = 1, b;"


# ---- genvars ------------------------------------------------------------------------------------

def test_genvar_declarations_list_their_names():
    src = "module m;\ngenvar i, j;\nendmodule\n"
    declaration = find(root(src), "GenvarDeclaration")
    assert spell(src, declaration) == "GenvarDeclaration(ListOfGenvarIdentifiers(GenvarIdentifier(i) GenvarIdentifier(j)))"
    assert text(src, declaration) == "genvar i, j;"


def test_a_genvar_comma_needs_a_name():
    stops_at("module m;\ngenvar i,;\nendmodule\n", "SColon", "an identifier")


def test_a_net_declaration_of_a_hundred_thousand_nets():
    tree = root(package("wire " + ", ".join("n%d = 1" % i for i in range(100_000)) + ";"))
    assert len(find(tree, "ListOfNetDeclAssignments").children) == 100_000
