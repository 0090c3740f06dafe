// The port lists and parameter port lists of design-unit headers, and port declarations in
// non-ANSI bodies, with the types they hold so far.
#include <gtest/gtest.h>

#include "tests/parser/source_text/source_fixture.hpp"

namespace kolva_parser {
namespace {

using testing::ErrorCase;
using testing::kConstant;
using testing::TreeCase;

// An empty fixture that only fixes the row type. The four instantiations below attach their tables
// to this one suite, each under its own prefix, and gtest wants those prefixes distinct. Within
// one table the generated names must be unique too, made only of letters, digits and underscores,
// because gtest puts them into the full test name.
class PortTree : public ::testing::TestWithParam<TreeCase> {};
// The body passes the whole row on, so a new case needs a new table row and no new code. Parsing,
// walking down the path and comparing all happen in the shared helper.
TEST_P(PortTree, IsBuilt) { testing::expect_tree(GetParam()); }

// Node names from parent to child, separated by slashes and starting below the root. The path
// names the non-ANSI form, so a row that uses it also checks how the header was classified: if
// m(a) were read as ANSI, no node would lie here. The constant is a plain character pointer, so
// rows that go deeper append a std::string; adding a literal to it would not compile.
constexpr const char* kPorts = "Description/ModuleDeclaration/ModuleDeclarationNonansi/ModuleNonansiHeader/ListOfPorts";
// The ANSI counterpart of kPorts. It fits headers in which at least the first port carries
// something a bare port name cannot have, such as a direction, a type or an interface name.
constexpr const char* kDeclarations =
    "Description/ModuleDeclaration/ModuleDeclarationAnsi/ModuleAnsiHeader/ListOfPortDeclarations";
// The path runs through the ANSI header even though the rows declare no ports: a module without
// any port list, such as module m #(W);, counts as ANSI.
constexpr const char* kParameters = "Description/ModuleDeclaration/ModuleDeclarationAnsi/ModuleAnsiHeader/ParameterPortList";
// The tree of a range with two literal bounds. Values do not show in the tree, so this one string
// matches [3:0] as well as [7:0]; a row that uses it proves the shape and not the numbers.
const std::string kRange = "ConstantRange(" + kConstant + " " + kConstant + ")";
// The header of a port with a direction and nothing else. PortDirection does not say which
// direction was read, so the string serves output b as well as input a. The empty ImplicitDataType
// stays in the tree to stand for the type that was left out.
const std::string kPlainInput =
    "NetOrInterfacePortHeader(NetPortHeader(PortDirection NetPortType(DataTypeOrImplicit(ImplicitDataType))))";
// The value part of a parameter assignment such as = 8. A parameter's value passes through two
// more layers than a port's default does: input a = 5 holds kConstant directly after the port
// name, while W = 8 holds it inside this wrapping.
const std::string kValue = "ConstantParamExpression(ConstantMintypmaxExpression(" + kConstant + "))";

// Builds the tree of a bare port name. Even without a select the parser leaves a ConstantSelect
// holding an empty ConstantBitSelect, so both must be spelled out. The helper does not fit a name
// with an index: b[1] puts its constant inside the ConstantBitSelect, and such rows write their
// tree by hand.
std::string reference(const std::string& name) {
  return "PortReference(PortIdentifier(" + name + ") ConstantSelect(ConstantBitSelect))";
}

// An empty position still counts as a port: (a, , b) gives three Port nodes with a bare one in the
// middle, and (,) gives two. Braces make a single port whose PortExpression holds several
// references. In the concatenation row the path ends in /Port without a number and so takes the
// first port, {a, b[1]}, leaving d unchecked. An explicitly named port puts its outer name before
// the expression, and .b() has the name alone.
INSTANTIATE_TEST_SUITE_P(
    ListsOfPorts, PortTree,
    ::testing::Values(
        TreeCase{"empty_ports_between_commas", "module m(a, , b); endmodule", kPorts,
                 "ListOfPorts(Port(PortExpression(" + reference("a") + ")) Port Port(PortExpression(" + reference("b") +
                     ")))"},
        TreeCase{"two_empty_ports", "module m(,); endmodule", kPorts, "ListOfPorts(Port Port)"},
        TreeCase{"part_and_member_selects", "module m(a[3:0], b.m); endmodule", kPorts,
                 "ListOfPorts(Port(PortExpression(PortReference(PortIdentifier(a) ConstantSelect(ConstantBitSelect "
                 "ConstantPartSelectRange(" +
                     kRange +
                     "))))) Port(PortExpression(PortReference(PortIdentifier(b) ConstantSelect(MemberIdentifier(m) "
                     "ConstantBitSelect)))))"},
        TreeCase{"indexed_part_select", "module m(a[1+:2]); endmodule", kPorts + std::string("/Port/PortExpression"),
                 "PortExpression(PortReference(PortIdentifier(a) ConstantSelect(ConstantBitSelect "
                 "ConstantPartSelectRange(ConstantIndexedRange(" +
                     kConstant + " " + kConstant + ")))))"},
        TreeCase{"concatenation", "module m({a, b[1]}, d); endmodule", kPorts + std::string("/Port"),
                 "Port(PortExpression(" + reference("a") + " PortReference(PortIdentifier(b) ConstantSelect(ConstantBitSelect(" +
                     kConstant + ")))))"},
        TreeCase{"named_ports", "module m(.a(x), .b()); endmodule", kPorts,
                 "ListOfPorts(Port(PortIdentifier(a) PortExpression(" + reference("x") + ")) Port(PortIdentifier(b)))"}),
    testing::tree_case_name);

// What stands before a name decides the kind of port. In (input a, b) the first is a net port with
// a header, while b, having neither direction nor type, becomes a variable port without one; in
// (input logic a, output b) the direction is enough to make b a net port again. Attribute
// instances are siblings placed before their declaration and not children of it. With interconnect
// the ImplicitDataType sits directly under NetPortType, without the DataTypeOrImplicit layer that
// the other net types have.
INSTANTIATE_TEST_SUITE_P(
    AnsiPorts, PortTree,
    ::testing::Values(
        TreeCase{"typed_and_implicit", "module m(input logic a, output b); endmodule", kDeclarations,
                 "ListOfPortDeclarations(AnsiPortDeclaration(AnsiNetPortDeclaration(NetOrInterfacePortHeader("
                 "NetPortHeader(PortDirection NetPortType(DataTypeOrImplicit(DataType(IntegerVectorType))))) "
                 "PortIdentifier(a))) AnsiPortDeclaration(AnsiNetPortDeclaration(" +
                     kPlainInput + " PortIdentifier(b))))"},
        TreeCase{"lone_name_is_a_variable_port", "module m(input a, b); endmodule", kDeclarations,
                 "ListOfPortDeclarations(AnsiPortDeclaration(AnsiNetPortDeclaration(" + kPlainInput +
                     " PortIdentifier(a))) AnsiPortDeclaration(AnsiVariablePortDeclaration(PortIdentifier(b))))"},
        TreeCase{"net_type", "module m(inout wire io); endmodule", kDeclarations,
                 "ListOfPortDeclarations(AnsiPortDeclaration(AnsiNetPortDeclaration(NetOrInterfacePortHeader("
                 "NetPortHeader(PortDirection NetPortType(NetType DataTypeOrImplicit(ImplicitDataType)))) "
                 "PortIdentifier(io))))"},
        TreeCase{"net_type_with_dimension_and_no_direction", "module m(wire [7:0] w); endmodule",
                 kDeclarations + std::string("/AnsiPortDeclaration/AnsiNetPortDeclaration/NetOrInterfacePortHeader"),
                 "NetOrInterfacePortHeader(NetPortHeader(NetPortType(NetType DataTypeOrImplicit(ImplicitDataType("
                 "PackedDimension(" +
                     kRange + "))))))"},
        TreeCase{"interface_and_modport", "module m(my_if.mp bus); endmodule",
                 kDeclarations + std::string("/AnsiPortDeclaration/AnsiNetPortDeclaration"),
                 "AnsiNetPortDeclaration(NetOrInterfacePortHeader(InterfacePortHeader(InterfaceIdentifier(my_if) "
                 "ModportIdentifier(mp))) PortIdentifier(bus))"},
        // A leading name is always taken as an interface.
        TreeCase{"type_name_reads_as_an_interface", "module m(my_type a); endmodule",
                 kDeclarations + std::string("/AnsiPortDeclaration/AnsiNetPortDeclaration"),
                 "AnsiNetPortDeclaration(NetOrInterfacePortHeader(InterfacePortHeader(InterfaceIdentifier(my_type))) "
                 "PortIdentifier(a))"},
        TreeCase{"interface_keyword_with_modport", "module m(interface.mp i); endmodule",
                 kDeclarations + std::string("/AnsiPortDeclaration/AnsiNetPortDeclaration"),
                 "AnsiNetPortDeclaration(NetOrInterfacePortHeader(InterfacePortHeader(ModportIdentifier(mp))) "
                 "PortIdentifier(i))"},
        TreeCase{"var_is_a_variable_port", "module m(input var int e); endmodule",
                 kDeclarations + std::string("/AnsiPortDeclaration"),
                 "AnsiPortDeclaration(AnsiVariablePortDeclaration(VariablePortHeader(PortDirection VariablePortType("
                 "VarDataType(DataTypeOrImplicit(DataType(IntegerAtomType))))) PortIdentifier(e)))"},
        TreeCase{"default_values", "module m(input a = 5, b = 5); endmodule", kDeclarations,
                 "ListOfPortDeclarations(AnsiPortDeclaration(AnsiNetPortDeclaration(" + kPlainInput +
                     " PortIdentifier(a) " + kConstant +
                     ")) AnsiPortDeclaration(AnsiVariablePortDeclaration(PortIdentifier(b) " + kConstant + ")))"},
        TreeCase{"explicit_ports", "module m(.p(1), input .q()); endmodule", kDeclarations,
                 "ListOfPortDeclarations(AnsiPortDeclaration(AnsiConstantPortDeclaration(PortIdentifier(p) " +
                     testing::kExpression +
                     ")) AnsiPortDeclaration(AnsiConstantPortDeclaration(PortDirection PortIdentifier(q))))"},
        TreeCase{"attributes_per_declaration", "module m((* mark *) input a, (* n *) output b); endmodule",
                 kDeclarations,
                 "ListOfPortDeclarations(AttributeInstance(AttrSpec(AttrName(mark))) AnsiPortDeclaration("
                 "AnsiNetPortDeclaration(" +
                     kPlainInput +
                     " PortIdentifier(a))) AttributeInstance(AttrSpec(AttrName(n))) AnsiPortDeclaration("
                     "AnsiNetPortDeclaration(" +
                     kPlainInput + " PortIdentifier(b))))"},
        TreeCase{"interconnect", "module m(interconnect x); endmodule",
                 kDeclarations + std::string("/AnsiPortDeclaration/AnsiNetPortDeclaration/NetOrInterfacePortHeader"),
                 "NetOrInterfacePortHeader(NetPortHeader(NetPortType(ImplicitDataType)))"},
        TreeCase{"unpacked_dimension", "module m(input int d [3]); endmodule",
                 kDeclarations + std::string("/AnsiPortDeclaration/AnsiNetPortDeclaration/UnpackedDimension"),
                 "UnpackedDimension(" + kConstant + ")"}),
    testing::tree_case_name);

// Assignments at the head of the list need no keyword and gather in one ListOfParamAssignments
// directly under the port list; from the first typed or keyword entry on, entries are
// ParameterPortDeclaration nodes. After a keyword, a comma followed by another assignment stays in
// the same declaration: parameter W = 8, X = 1 yields one declaration with two assignments,
// whereas , localparam starts a second one. An empty #() still leaves a ParameterPortList node, so
// it can be told from no list at all.
INSTANTIATE_TEST_SUITE_P(
    ParameterPorts, PortTree,
    ::testing::Values(
        TreeCase{"empty", "module m #(); endmodule", kParameters, "ParameterPortList"},
        TreeCase{"assignment_without_value", "module m #(W); endmodule", kParameters,
                 "ParameterPortList(ListOfParamAssignments(ParamAssignment(ParameterIdentifier(W))))"},
        TreeCase{"assignments_then_a_typed_declaration", "module m #(W = 8, int D = 2); endmodule", kParameters,
                 "ParameterPortList(ListOfParamAssignments(ParamAssignment(ParameterIdentifier(W) " + kValue +
                     ")) ParameterPortDeclaration(DataType(IntegerAtomType) ListOfParamAssignments(ParamAssignment("
                     "ParameterIdentifier(D) " +
                     kValue + "))))"},
        TreeCase{"parameter_then_localparam", "module m #(parameter W = 8, localparam X = 1); endmodule", kParameters,
                 "ParameterPortList(ParameterPortDeclaration(ParameterDeclaration(DataTypeOrImplicit(ImplicitDataType) "
                 "ListOfParamAssignments(ParamAssignment(ParameterIdentifier(W) " +
                     kValue +
                     ")))) ParameterPortDeclaration(LocalParameterDeclaration(DataTypeOrImplicit(ImplicitDataType) "
                     "ListOfParamAssignments(ParamAssignment(ParameterIdentifier(X) " +
                     kValue + ")))))"},
        TreeCase{"one_parameter_keyword_for_two_assignments", "module m #(parameter W = 8, X = 1); endmodule",
                 kParameters + std::string("/ParameterPortDeclaration/ParameterDeclaration/ListOfParamAssignments"),
                 "ListOfParamAssignments(ParamAssignment(ParameterIdentifier(W) " + kValue +
                     ") ParamAssignment(ParameterIdentifier(X) " + kValue + "))"},
        TreeCase{"type_parameter", "module m #(type T = int); endmodule", kParameters,
                 "ParameterPortList(ParameterPortDeclaration(TypeParameterDeclaration(ListOfTypeAssignments("
                 "TypeAssignment(TypeIdentifier(T) DataTypeOrIncompleteClassScopedType(DataType(IntegerAtomType)))))))"},
        // The type assignments go on over , name only before = , ) or ;: x follows T here, so a
        // value parameter of type T begins at the ,.
        TreeCase{"typed_value_after_type_parameters", "module m #(type T = int, T x = 0); endmodule", kParameters,
                 "ParameterPortList(ParameterPortDeclaration(TypeParameterDeclaration(ListOfTypeAssignments("
                 "TypeAssignment(TypeIdentifier(T) DataTypeOrIncompleteClassScopedType(DataType(IntegerAtomType)))))) "
                 "ParameterPortDeclaration(DataType(ClassType(PsClassIdentifier(ClassIdentifier(T)))) "
                 "ListOfParamAssignments(ParamAssignment(ParameterIdentifier(x) " +
                     kValue + "))))"},
        TreeCase{"assignment_then_type_parameter", "module m #(W = 8, type T = int); endmodule",
                 kParameters + std::string("/ParameterPortDeclaration"),
                 "ParameterPortDeclaration(TypeParameterDeclaration(ListOfTypeAssignments(TypeAssignment("
                 "TypeIdentifier(T) DataTypeOrIncompleteClassScopedType(DataType(IntegerAtomType))))))"}),
    testing::tree_case_name);

// Port declarations in a body need the non-ANSI form, whose items are wrapped in ModuleItem. That
// is why each module in the next table lists bare port names in its header.
constexpr const char* kItems = "Description/ModuleDeclaration/ModuleDeclarationNonansi";

// An initializer or a dimension follows its name as a sibling and belongs to the name before it: q
// = 4'hF, r gives q, the expression, then r with nothing after it. The hex literal is written out
// in full because kConstant describes the plain decimal values. A ref port always holds a DataType
// directly under VarDataType here, while output var goes through DataTypeOrImplicit. Attributes
// lie inside the PortDeclaration, unlike in an ANSI list, where they stand beside it.
INSTANTIATE_TEST_SUITE_P(
    PortDeclarations, PortTree,
    ::testing::Values(
        TreeCase{"net_input_with_two_names", "module m(a); input wire [7:0] a, b; endmodule",
                 kItems + std::string("/ModuleItem/PortDeclaration"),
                 "PortDeclaration(InputDeclaration(NetPortType(NetType DataTypeOrImplicit(ImplicitDataType("
                 "PackedDimension(" +
                     kRange + ")))) ListOfPortIdentifiers(PortIdentifier(a) PortIdentifier(b))))"},
        TreeCase{"variable_output_with_initializers", "module m(q); output var logic q = 4'hF, r; endmodule",
                 kItems + std::string("/ModuleItem/PortDeclaration"),
                 "PortDeclaration(OutputDeclaration(VariablePortType(VarDataType(DataTypeOrImplicit(DataType("
                 "IntegerVectorType)))) ListOfVariablePortIdentifiers(PortIdentifier(q) ConstantExpression("
                 "ConstantPrimary(PrimaryLiteral(Number(IntegralNumber(HexNumber))))) PortIdentifier(r))))"},
        TreeCase{"ref_with_dimension", "module m(x); ref logic [7:0] x [4]; endmodule",
                 kItems + std::string("/ModuleItem/PortDeclaration"),
                 "PortDeclaration(RefDeclaration(VariablePortType(VarDataType(DataType(IntegerVectorType "
                 "PackedDimension(" +
                     kRange + ")))) ListOfVariableIdentifiers(VariableIdentifier(x) VariableDimension(UnpackedDimension(" +
                     kConstant + ")))))"},
        TreeCase{"inout_with_attribute", "module m(x); (* keep *) inout x; endmodule",
                 kItems + std::string("/ModuleItem/PortDeclaration"),
                 "PortDeclaration(AttributeInstance(AttrSpec(AttrName(keep))) InoutDeclaration(NetPortType("
                 "DataTypeOrImplicit(ImplicitDataType)) ListOfPortIdentifiers(PortIdentifier(x))))"},
        // Two names in a row make an interface port, whatever the first one names.
        TreeCase{"interface_ports", "module m(b); bus_if.master b, spare [2]; pkt_t p; endmodule", kItems,
                 "ModuleDeclarationNonansi(ModuleNonansiHeader(ModuleKeyword ModuleIdentifier(m) ListOfPorts(Port("
                 "PortExpression(" +
                     reference("b") +
                     ")))) ModuleItem(PortDeclaration(InterfacePortDeclaration(InterfaceIdentifier(bus_if) "
                     "ModportIdentifier(master) ListOfInterfaceIdentifiers(InterfaceIdentifier(b) "
                     "InterfaceIdentifier(spare) UnpackedDimension(" +
                     kConstant +
                     "))))) ModuleItem(PortDeclaration(InterfacePortDeclaration(InterfaceIdentifier(pkt_t) "
                     "ListOfInterfaceIdentifiers(InterfaceIdentifier(p))))))"}),
    testing::tree_case_name);

// A second fixture is needed because a gtest fixture has one parameter type, and these rows carry
// a token position and a list of expectations in place of a path and a tree.
class PortError : public ::testing::TestWithParam<ErrorCase> {};
// Many alternatives are tried at one place and each may fail somewhere else. The rows expect the
// failure that got furthest into the input, along with what was wanted at that point.
TEST_P(PortError, LiesWhereTheFurthestPartStopped) { testing::expect_error(GetParam()); }

// The number is a zero-based token index, and (* and *) count as two tokens each. In module m((*
// mark *)); the tokens run module 0, m 1, ( 2, ( 3, * 4, mark 5, * 6, ) 7, so the ) that ends the
// port list is 8. An expectation appears once for each alternative that noted it, so repeats such
// as the two Brackets are part of the expected list, as is their order. Changing the order in
// which the parser tries its alternatives can therefore break a row.
INSTANTIATE_TEST_SUITE_P(
    Headers, PortError,
    ::testing::Values(
        // The comma's failed declaration lies at ), beyond the , where ) was wanted.
        ErrorCase{"trailing_comma", "module m(input a,); endmodule", 6, {"Paren", "Input", "Output", "Inout", "Ref"}, false},
        ErrorCase{"two_names_after_a_type", "module m(input logic a b); endmodule", 6,
                  {"Bracket", "Bracket", "Eq", "Comma", "EParen"}},
        ErrorCase{"attribute_without_declaration", "module m((* mark *)); endmodule", 8, {"Paren", "Input"}, false},
        // Before the name come the scopes a type name could begin with.
        ErrorCase{"parameter_value_without_name", "module m #(8); endmodule", 4,
                  {"an identifier", "DollarUnit", "an identifier", "DollarUnit", "an identifier", "an identifier",
                   "DollarUnit", "an identifier", "DollarUnit", "an identifier", "Parameter", "Parameter",
                   "Localparam", "Localparam"},
                  false},
        // The name was first read as a class type, which could go on with :: or #.
        ErrorCase{"port_declaration_without_semicolon", "module m(a); input a endmodule", 8,
                  {"ColonColon", "Pound", "ColonColon", "Bracket", "Bracket", "Comma", "SColon"}}),
    testing::error_case_name);

}  // namespace
}  // namespace kolva_parser
