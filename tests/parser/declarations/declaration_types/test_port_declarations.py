"""Port declarations of non-ANSI design units with their identifier lists."""
import pytest

from declaration_frames import non_ansi_module, port_declaration, spell, stops_at

EMPTY_NET = "NetPortType(DataTypeOrImplicit(ImplicitDataType))"
RANGE = "ConstantRange(ConstantExpression ConstantExpression)"


@pytest.mark.parametrize(
    ("declaration", "expected"),
    [
        ("input a", "InputDeclaration(%s ListOfPortIdentifiers(PortIdentifier(a)))" % EMPTY_NET),
        ("input wire [7:0] a, b", "InputDeclaration(NetPortType(NetType DataTypeOrImplicit(ImplicitDataType("
                                  "PackedDimension(%s)))) ListOfPortIdentifiers(PortIdentifier(a) PortIdentifier(b)))"
         % RANGE),
        ("input var logic a", "InputDeclaration(VariablePortType(VarDataType(DataTypeOrImplicit(DataType("
                              "IntegerVectorType)))) ListOfVariableIdentifiers(VariableIdentifier(a)))"),
        ("input a [3:0] [1:0]", "InputDeclaration(%s ListOfPortIdentifiers(PortIdentifier(a) UnpackedDimension(%s) "
                                "UnpackedDimension(%s)))" % (EMPTY_NET, RANGE, RANGE)),
        ("input var logic q [$]", "InputDeclaration(VariablePortType(VarDataType(DataTypeOrImplicit(DataType("
                                  "IntegerVectorType)))) ListOfVariableIdentifiers(VariableIdentifier(q) "
                                  "VariableDimension(QueueDimension)))"),
        ("output var logic [3:0] q = 4'hF, r", "OutputDeclaration(VariablePortType(VarDataType(DataTypeOrImplicit("
                                               "DataType(IntegerVectorType PackedDimension(%s))))) "
                                               "ListOfVariablePortIdentifiers(PortIdentifier(q) ConstantExpression "
                                               "PortIdentifier(r)))" % RANGE),
        # An initial value after the net form's names: the variable form reads the declaration.
        ("output reg [3:0] q = 0", "OutputDeclaration(VariablePortType(VarDataType(DataType(IntegerVectorType "
                                   "PackedDimension(%s)))) ListOfVariablePortIdentifiers(PortIdentifier(q) "
                                   "ConstantExpression))" % RANGE),
        ("output int q = 1, r = 2", "OutputDeclaration(VariablePortType(VarDataType(DataType(IntegerAtomType))) "
                                    "ListOfVariablePortIdentifiers(PortIdentifier(q) ConstantExpression PortIdentifier(r) "
                                    "ConstantExpression))"),
        ("output reg [3:0] q", "OutputDeclaration(NetPortType(DataTypeOrImplicit(DataType(IntegerVectorType "
                               "PackedDimension(%s)))) ListOfPortIdentifiers(PortIdentifier(q)))" % RANGE),
        ("inout wire a", "InoutDeclaration(NetPortType(NetType DataTypeOrImplicit(ImplicitDataType)) "
                         "ListOfPortIdentifiers(PortIdentifier(a)))"),
        ("ref var int x", "RefDeclaration(VariablePortType(VarDataType(DataTypeOrImplicit(DataType(IntegerAtomType)))) "
                          "ListOfVariableIdentifiers(VariableIdentifier(x)))"),
        ("bus_if bus", "InterfacePortDeclaration(InterfaceIdentifier(bus_if) ListOfInterfaceIdentifiers("
                       "InterfaceIdentifier(bus)))"),
        ("bus_if.master bus, spare [2]", "InterfacePortDeclaration(InterfaceIdentifier(bus_if) ModportIdentifier(master) "
                                         "ListOfInterfaceIdentifiers(InterfaceIdentifier(bus) InterfaceIdentifier(spare) "
                                         "UnpackedDimension(ConstantExpression)))"),
    ],
    ids=["input_empty_type", "input_wire_vector_two_names", "input_var", "unpacked_dimensions", "queue_dimension",
         "output_var_initialised", "output_reg_initialised", "output_int_initialised", "output_reg",
         "inout", "ref_var", "interface_port", "interface_port_with_modport"],
)
def test_port_declarations(declaration, expected):
    src, port = port_declaration(declaration)
    assert spell(src, port) == expected


@pytest.mark.parametrize(
    ("declaration", "found", "expected"),
    [
        ("input ;", "SColon", "an identifier"),
        ("input a, ;", "SColon", "an identifier"),
        ("inout var logic a;", "Var", "Interconnect"),
        ("output var logic a = , b;", "Comma", "a number"),
    ],
    ids=["no_name", "trailing_comma", "inout_has_no_variable_form", "initializer_missing"],
)
def test_port_declaration_errors(declaration, found, expected):
    stops_at(non_ansi_module(declaration), found, expected)
