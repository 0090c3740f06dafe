"""Data types, struct, union and enum types, class types and scopes, implicit types, type
references and the look-aheads of the declaration contexts, parsed from whole files."""
import pytest

from declaration_frames import (declared_type, error, find, holds_run, non_ansi_module, package, package_item,
                                port_declaration, root, spell, stops_at, text, walk)
from trees import outcome_on_a_small_stack

RANGE = "PackedDimension(ConstantRange(ConstantExpression ConstantExpression))"
INT = "DataType(IntegerAtomType)"
CLASS_C = "ClassType(PsClassIdentifier(ClassIdentifier(C)) ParameterValueAssignment)"
DECIMAL = "IntegralNumber(DecimalNumber(UnsignedNumber))"

# What a data type expects at a token that begins none, in try order.
DATA_TYPE_EXPECTS = [
    "Bit", "Logic", "Reg", "Byte", "Shortint", "Int", "Longint", "Integer", "Time", "Shortreal", "Real",
    "Realtime", "Struct", "Union", "Enum", "String", "Chandle", "Virtual", "an identifier", "an identifier",
    "Event", "an identifier", "Type", "Type",
]


@pytest.mark.parametrize(
    ("type_text", "expected"),
    [
        ("logic", "DataType(IntegerVectorType)"),
        ("bit signed [7:0][3:0]", "DataType(IntegerVectorType Signing %s %s)" % (RANGE, RANGE)),
        ("int unsigned", "DataType(IntegerAtomType Signing)"),
        ("real", "DataType(NonIntegerType)"),
        ("string", "DataType"),
        ("chandle", "DataType"),
        ("event", "DataType"),
        ("T", "DataType(ClassType(PsClassIdentifier(ClassIdentifier(T))))"),
        ("p::T", "DataType(ClassType(PsClassIdentifier(PackageScope(PackageIdentifier(p)) ClassIdentifier(T))))"),
        ("K#(8)::T", "DataType(ClassType(PsClassIdentifier(ClassIdentifier(K)) ParameterValueAssignment "
                     "ClassIdentifier(T)))"),
        ("T [3:0]", "DataType(TypeIdentifier(T) %s)" % RANGE),
        ("T []", "DataType(TypeIdentifier(T) PackedDimension(UnsizedDimension))"),
        ("p::T [1:0]", "DataType(ClassOrPackageScope(ClassScope(ClassType(PsClassIdentifier(ClassIdentifier(p))))) "
                       "TypeIdentifier(T) %s)" % RANGE),
        ("$unit::T [1:0]", "DataType(ClassOrPackageScope(PackageScope) TypeIdentifier(T) %s)" % RANGE),
        ("virtual interface bus #(8) .mp",
         "DataType(InterfaceIdentifier(bus) ParameterValueAssignment ModportIdentifier(mp))"),
        ("virtual bus", "DataType(InterfaceIdentifier(bus))"),
        ("type(x)", "DataType(TypeReference(Expression))"),
    ],
    ids=["vector", "signed_vector_two_dimensions", "atom_unsigned", "non_integer", "string", "chandle", "event",
         "name_is_a_class_type", "package_scoped_name", "parameterised_class_chain", "name_with_packed_range",
         "name_with_unsized_dimension", "scoped_name_with_dimension", "unit_scoped_name_with_dimension",
         "virtual_interface_every_part", "virtual_interface_bare", "type_reference"],
)
def test_data_types(type_text, expected):
    src, data_type = declared_type(type_text)
    assert spell(src, data_type) == expected
    assert text(src, data_type) == type_text


def test_a_token_that_begins_no_data_type_expects_every_form_in_try_order():
    # The type assignment's default is given up at ;, where nothing begins a data type.
    assert holds_run(stops_at(package("parameter type T = ;"), "SColon"), DATA_TYPE_EXPECTS)


@pytest.mark.parametrize(
    ("items", "found", "expected"),
    [
        ("typedef virtual ; t;", "SColon", "an identifier"),
        ("typedef virtual bus . ;", "SColon", "an identifier"),
        # The integer atom form takes no packed dimensions.
        ("typedef int [3:0] t;", "Bracket", "an identifier"),
    ],
    ids=["virtual_without_name", "virtual_leaves_a_lone_period", "atom_without_dimensions"],
)
def test_data_type_errors(items, found, expected):
    stops_at(package(items), found, expected)


# ---- struct, union and enum types ---------------------------------------------------------------

MEMBER_A = "StructUnionMember(DataTypeOrVoid(%s) ListOfVariableDeclAssignments(VariableDeclAssignment(" \
           "VariableIdentifier(a))))" % INT


@pytest.mark.parametrize(
    ("type_text", "expected"),
    [
        ("struct { int a; }", "DataType(StructUnion %s)" % MEMBER_A),
        ("union tagged packed signed { int a; } [1:0]",
         "DataType(StructUnion(SoftOrTagged) Signing %s %s)" % (MEMBER_A, RANGE)),
        ("union soft { int a; }", "DataType(StructUnion(SoftOrTagged) %s)" % MEMBER_A),
        ("struct packed { int a; int a; }", "DataType(StructUnion %s %s)" % (MEMBER_A, MEMBER_A)),
        ("struct { rand bit [3:0] x, y; void z; }",
         "DataType(StructUnion StructUnionMember(RandomQualifier DataTypeOrVoid(DataType(IntegerVectorType %s)) "
         "ListOfVariableDeclAssignments(VariableDeclAssignment(VariableIdentifier(x)) "
         "VariableDeclAssignment(VariableIdentifier(y)))) StructUnionMember(DataTypeOrVoid "
         "ListOfVariableDeclAssignments(VariableDeclAssignment(VariableIdentifier(z)))))" % RANGE),
        ("struct { (* w *) struct packed { bit a; } s; }",
         "DataType(StructUnion StructUnionMember(AttributeInstance DataTypeOrVoid(DataType(StructUnion "
         "StructUnionMember(DataTypeOrVoid(DataType(IntegerVectorType)) ListOfVariableDeclAssignments("
         "VariableDeclAssignment(VariableIdentifier(a)))))) ListOfVariableDeclAssignments(VariableDeclAssignment("
         "VariableIdentifier(s)))))"),
        ("enum { A, B = 2, E[3], D[1:2] = 5 }",
         "DataType(EnumNameDeclaration(EnumIdentifier(A)) EnumNameDeclaration(EnumIdentifier(B) ConstantExpression) "
         "EnumNameDeclaration(EnumIdentifier(E) %s) EnumNameDeclaration(EnumIdentifier(D) %s %s "
         "ConstantExpression))" % (DECIMAL, DECIMAL, DECIMAL)),
        ("enum int unsigned { A }", "DataType(EnumBaseType(IntegerAtomType Signing) EnumNameDeclaration("
                                    "EnumIdentifier(A)))"),
        ("enum logic [1:0] { A } [3:0]", "DataType(EnumBaseType(IntegerVectorType %s) EnumNameDeclaration("
                                         "EnumIdentifier(A)) %s)" % (RANGE, RANGE)),
        ("enum state_t { A }", "DataType(EnumBaseType(TypeIdentifier(state_t)) EnumNameDeclaration("
                               "EnumIdentifier(A)))"),
    ],
    ids=["struct", "tagged_packed_signed_union", "soft_union", "packed_struct_two_members",
         "random_qualifier_and_void_member", "nested_struct_with_attribute", "enum_names_ranges_values",
         "enum_atom_base", "enum_vector_base_with_dimension", "enum_type_name_base"],
)
def test_struct_union_and_enum_types(type_text, expected):
    src, data_type = declared_type(type_text)
    assert spell(src, data_type) == expected


def test_a_union_without_qualifier_spans_its_keyword():
    src, data_type = declared_type("union { int a; }")
    assert text(src, find(data_type, "StructUnion")) == "union"


@pytest.mark.parametrize(
    ("type_text", "found", "expected"),
    [
        ("struct { }", "EBrace", DATA_TYPE_EXPECTS + ["Void"]),
        ("struct { int a }", "EBrace", ["SColon"]),
        ("enum bit [3:0][1:0] { A }", "Bracket", ["Brace"]),
        ("enum { }", "EBrace", ["an identifier"]),
        # The trailing , item is undone, and its failure after the , lies furthest.
        ("enum { A, }", "EBrace", ["an identifier"]),
        # The unfinished range is undone; its failure after the : lies furthest.
        ("enum { A[3:] }", "EBracket", ["an integral number"]),
    ],
    ids=["struct_without_member", "member_without_semicolon", "enum_base_takes_one_dimension",
         "enum_without_name", "enum_trailing_comma", "enum_unfinished_range"],
)
def test_struct_union_and_enum_errors(type_text, found, expected):
    stops_at(package("typedef " + type_text + " t_t;"), found, *expected)


# ---- class types and scopes ---------------------------------------------------------------------

@pytest.mark.parametrize(
    ("type_text", "expected"),
    [
        ("a::b", "ClassType(PsClassIdentifier(PackageScope(PackageIdentifier(a)) ClassIdentifier(b)))"),
        ("cls#(8)::t", "ClassType(PsClassIdentifier(ClassIdentifier(cls)) ParameterValueAssignment "
                       "ClassIdentifier(t))"),
        ("a::b::d", "ClassType(PsClassIdentifier(PackageScope(PackageIdentifier(a)) ClassIdentifier(b)) "
                    "ClassIdentifier(d))"),
        ("$unit::cls", "ClassType(PsClassIdentifier(PackageScope ClassIdentifier(cls)))"),
    ],
    ids=["package_scope_then_class", "parameterised_class_then_segment", "two_segments", "unit_scope"],
)
def test_class_types(type_text, expected):
    src, data_type = declared_type(type_text)
    assert spell(src, data_type.children[0]) == expected


def test_an_incomplete_class_scoped_type_is_read_where_no_data_type_is():
    src = package("typedef t::$unit::c x;")
    declared = find(root(src), "DataTypeOrIncompleteClassScopedType")
    assert spell(src, declared) == (
        "DataTypeOrIncompleteClassScopedType(IncompleteClassScopedType(TypeIdentifier(t) "
        "TypeIdentifierOrClassType(ClassType(PsClassIdentifier(PackageScope ClassIdentifier(c))))))")


# Class parameterisations inside class parameterisations and scopes, refused until the value's
# expression, which reads the first name of C #(bit) alone, gave way to the data type that reads
# on, and a name through a class scope stood for a parameter in constant expressions as
# ps_parameter_identifier's class_scope has it.
@pytest.mark.parametrize(
    ("items", "node", "expected"),
    [
        ("C #(C #(bit)) c;", "ParamExpression", "ParamExpression(DataType(%s))" % CLASS_C),
        ("typedef C2#(C1#(int)) T;", "ParamExpression",
         "ParamExpression(DataType(ClassType(PsClassIdentifier(ClassIdentifier(C1)) ParameterValueAssignment)))"),
        ("C #(C #(C #(bit)), 2) c;", "ParamExpression", "ParamExpression(DataType(%s))" % CLASS_C),
        ("C #(.T(C #(bit))) c;", "ParamExpression", "ParamExpression(DataType(%s))" % CLASS_C),
        ("parameter int v = C#(7)::b;", "PsParameterIdentifier",
         "PsParameterIdentifier(PackageOrClassScope(ClassScope(%s)) ParameterIdentifier(b))" % CLASS_C),
        ("localparam W = pkg::cls#(8)::W;", "PsParameterIdentifier",
         "PsParameterIdentifier(PackageOrClassScope(ClassScope(ClassType(PsClassIdentifier(ClassIdentifier(pkg)) "
         "ClassIdentifier(cls) ParameterValueAssignment))) ParameterIdentifier(W))"),
        ("logic [cls#(8)::W-1:0] x;", "PsParameterIdentifier",
         "PsParameterIdentifier(PackageOrClassScope(ClassScope(ClassType(PsClassIdentifier(ClassIdentifier(cls)) "
         "ParameterValueAssignment))) ParameterIdentifier(W))"),
        ("localparam W = pkg::cls::W;", "PsParameterIdentifier",
         "PsParameterIdentifier(PackageOrClassScope(ClassScope(ClassType(PsClassIdentifier(PackageScope("
         "PackageIdentifier(pkg)) ClassIdentifier(cls))))) ParameterIdentifier(W))"),
        ("localparam W = C#(1)::w[1];", "ConstantPrimary",
         "ConstantPrimary(PsParameterIdentifier(PackageOrClassScope(ClassScope(%s)) ParameterIdentifier(w)) "
         "ConstantSelect(ConstantBitSelect(ConstantExpression)))" % CLASS_C),
        # With arguments the name is a call.
        ("localparam W = C#(1)::f(2);", "ConstantPrimary",
         "ConstantPrimary(ConstantFunctionCall(FunctionSubroutineCall(SubroutineCall(TfCall("
         "PsOrHierarchicalTfIdentifier(ClassScope(%s) TfIdentifier(f)) ListOfArguments)))))" % CLASS_C),
        # A name through a class scope alone in the brackets of a variable is the type of an
        # associative dimension, as it always was; anything more makes it a size.
        ("int a [pkg::cls::t];", "VariableDimension",
         "VariableDimension(AssociativeDimension(DataType(ClassType(PsClassIdentifier(PackageScope("
         "PackageIdentifier(pkg)) ClassIdentifier(cls)) ClassIdentifier(t)))))"),
        ("int a [C#(8)::t];", "VariableDimension",
         "VariableDimension(AssociativeDimension(DataType(ClassType(PsClassIdentifier(ClassIdentifier(C)) "
         "ParameterValueAssignment ClassIdentifier(t)))))"),
        ("int a [pkg::cls::N - 1];", "VariableDimension", "VariableDimension(UnpackedDimension(ConstantExpression))"),
        ("wire w [pkg::cls::N];", "UnpackedDimension", "UnpackedDimension(ConstantExpression)"),
    ],
    ids=["class_type_of_a_class_type", "typedef_of_a_class_type", "two_levels_then_a_value", "named_value",
         "parameter_of_a_parameterised_class", "parameter_of_a_parameterised_class_in_a_package",
         "parameter_in_a_packed_dimension", "parameter_of_a_class_in_a_package", "selected_parameter",
         "call_with_arguments", "associative_dimension_of_a_class_member_type",
         "associative_dimension_of_a_parameterised_class_member_type", "size_of_an_expression",
         "size_of_a_net_array"],
)
def test_class_parameterisations_and_parameters_through_a_class_scope(items, node, expected):
    src = package(items)
    assert spell(src, find(root(src), node)) == expected


# Where the data type reads no further than the value's expression, or the name after a class
# scope is missing, the parse fails where it failed before.
@pytest.mark.parametrize(
    ("items", "found", "expected"),
    [
        ("C #(C #(bit) x) c;", "SimpleIdentifier", ["Comma", "EParen"]),
        ("C #(C #(bit) [1:0]) c;", "Bracket", ["ColonColon"]),
        ("localparam W = pkg::cls::;", "SColon", ["an identifier"]),
        ("localparam W = C#(1 2)::W;", "UnsignedNumber", ["Comma", "EParen"]),
    ],
    ids=["value_followed_by_a_name", "class_type_with_a_packed_dimension", "scope_without_a_name",
         "parameters_without_comma"],
)
def test_class_parameterisations_that_fail(items, found, expected):
    stops_at(package(items), found, *expected)


# ---- implicit types and the look-aheads of the contexts -----------------------------------------

@pytest.mark.parametrize(
    ("declaration", "expected"),
    [
        ("input logic [7:0] a", "NetPortType(DataTypeOrImplicit(DataType(IntegerVectorType %s)))" % RANGE),
        ("input [7:0] a", "NetPortType(DataTypeOrImplicit(ImplicitDataType(%s)))" % RANGE),
        ("input signed a", "NetPortType(DataTypeOrImplicit(ImplicitDataType(Signing)))"),
        ("input a, b", "NetPortType(DataTypeOrImplicit(ImplicitDataType))"),
        ("input t a", "NetPortType(DataTypeOrImplicit(DataType(ClassType(PsClassIdentifier(ClassIdentifier(t))))))"),
        ("input wire logic a", "NetPortType(NetType DataTypeOrImplicit(DataType(IntegerVectorType)))"),
        ("input wire a", "NetPortType(NetType DataTypeOrImplicit(ImplicitDataType))"),
        ("input interconnect [3:0] a", "NetPortType(ImplicitDataType(%s))" % RANGE),
        ("input interconnect a", "NetPortType(ImplicitDataType)"),
        ("input var logic a", "VariablePortType(VarDataType(DataTypeOrImplicit(DataType(IntegerVectorType))))"),
        ("input var a", "VariablePortType(VarDataType(DataTypeOrImplicit(ImplicitDataType)))"),
        ("ref logic a", "VariablePortType(VarDataType(DataType(IntegerVectorType)))"),
    ],
    ids=["identifier_context_data_type", "identifier_context_dimension", "identifier_context_signing",
         "name_before_comma_is_the_port", "type_name_before_port", "net_type_and_data_type",
         "net_type_and_empty_type", "interconnect_with_dimension", "interconnect_empty", "var_with_data_type",
         "var_with_empty_type", "data_type_variable_port"],
)
def test_port_types(declaration, expected):
    src, port = port_declaration(declaration)
    assert spell(src, port.children[0]) == expected


@pytest.mark.parametrize(
    ("items", "expected"),
    [
        ("int a = b + 1;", INT),
        ("var foo bar;", "DataType(ClassType(PsClassIdentifier(ClassIdentifier(foo))))"),
        ("var x = 1;", "ImplicitDataType"),
    ],
    ids=["keyword_type_before_assignment", "class_type_before_name", "empty_type_before_assignment"],
)
def test_data_declaration_types(items, expected):
    src, item = package_item(items)
    assert spell(src, find(item, "DataTypeOrImplicit").children[0]) == expected


def test_the_identifier_context_expects_a_type_or_a_name():
    assert holds_run(stops_at(non_ansi_module("input ;"), "SColon"), DATA_TYPE_EXPECTS + ["an identifier"])


def test_a_ref_port_needs_a_type():
    stops_at(non_ansi_module("ref x;"), "SColon")


# ---- type references ----------------------------------------------------------------------------

@pytest.mark.parametrize(
    ("type_text", "expected"),
    [
        ("type(x)", "TypeReference(Expression)"),
        ("type(T [3:0])", "TypeReference(Expression)"),
        ("type(int)", "TypeReference(DataTypeOrIncompleteClassScopedType(%s))" % INT),
        ("type(logic [7:0])", "TypeReference(DataTypeOrIncompleteClassScopedType(DataType(IntegerVectorType %s)))"
         % RANGE),
        ("type(type(int))", "TypeReference(DataTypeOrIncompleteClassScopedType(DataType(TypeReference("
                            "DataTypeOrIncompleteClassScopedType(%s)))))" % INT),
    ],
    ids=["name_is_an_expression", "name_with_select_is_an_expression", "keyword_type", "vector_type",
         "nested_reference"],
)
def test_type_references(type_text, expected):
    src, data_type = declared_type(type_text)
    assert spell(src, data_type.children[0]) == expected


# ---- nesting ------------------------------------------------------------------------------------

NESTED_TYPES = [("type(", "int", ")", "TypeReference"), ("struct { ", "int", " a; }", "StructUnion")]


def nested_typedef(opening, core, closing, depth):
    return package("typedef " + opening * depth + core + closing * depth + " t;")


@pytest.mark.parametrize(("opening", "core", "closing", "kind"), NESTED_TYPES, ids=["type_references", "structs"])
def test_types_nest_200_deep(opening, core, closing, kind):
    src = nested_typedef(opening, core, closing, 200)
    assert sum(n.name == kind for n in walk(root(src))) == 200
    assert outcome_on_a_small_stack(src) == (0, "Ok\n")


@pytest.mark.parametrize(("opening", "core", "closing", "kind"), NESTED_TYPES, ids=["type_references", "structs"])
def test_types_nested_beyond_the_guard_end_the_parse(opening, core, closing, kind):
    assert error(nested_typedef(opening, core, closing, 5000)) is not None


# Each level reads its value as an expression first, and then as the data type that reads on.
def test_class_types_nest_in_their_parameters_200_deep():
    assert outcome_on_a_small_stack(nested_typedef("c #(", "bit", ")", 200)) == (0, "Ok\n")
    assert error(nested_typedef("c #(", "bit", ")", 5000)) is not None


@pytest.mark.parametrize(
    ("items", "kind"),
    [
        ("typedef enum { " + ", ".join("E%d" % i for i in range(100_000)) + " } e_t;", "EnumNameDeclaration"),
        ("typedef struct packed { " + " ".join("bit m%d;" % i for i in range(100_000)) + " } s_t;",
         "StructUnionMember"),
    ],
    ids=["enum_names", "struct_members"],
)
def test_a_hundred_thousand_names_or_members(items, kind):
    assert sum(n.name == kind for n in walk(root(package(items)))) == 100_000


# ---- casting types ------------------------------------------------------------------------------

@pytest.mark.parametrize(
    ("cast", "expected"),
    [
        ("int'(x)", "CastingType(SimpleType(IntegerType(IntegerAtomType)))"),
        ("logic'(x)", "CastingType(SimpleType(IntegerType(IntegerVectorType)))"),
        ("realtime'(x)", "CastingType(SimpleType(NonIntegerType))"),
        ("T'(x)", "CastingType(SimpleType(PsTypeIdentifier(TypeIdentifier(T))))"),
        ("pkg::T'(x)", "CastingType(SimpleType(PsTypeIdentifier(PsTypeIdentifierScope(PackageScope("
                       "PackageIdentifier(pkg))) TypeIdentifier(T))))"),
        ("(4+1)'(x)", "CastingType(ConstantPrimary(ConstantMintypmaxExpression(ConstantExpression)))"),
        ("signed'(x)", "CastingType(Signing)"),
        ("string'(x)", "CastingType"),
        ("const'(x)", "CastingType"),
    ],
    ids=["atom", "vector", "non_integer", "type_name", "scoped_type_name", "parenthesised_width", "signing",
         "string", "const"],
)
def test_casting_types(cast, expected):
    src, item = package_item("parameter P = " + cast + ";")
    casting_type = find(item, "CastingType")
    assert spell(src, casting_type) == expected
    assert text(src, casting_type) == cast[:cast.rindex("'")]
