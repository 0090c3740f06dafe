// Package items and anonymous programs at the top of a file, with the declarations they hold
// so far: data, type, parameter, import and export declarations.
#include <gtest/gtest.h>

#include "tests/parser/source_text/source_fixture.hpp"

namespace kolva_parser {
namespace {

using testing::ErrorCase;
using testing::kConstant;
using testing::kExpression;
using testing::TreeCase;

// Carries the rows of the three tree tables in this file. The suite name is what gtest registers,
// and the unnamed namespace does not become part of it, so another file linked into the same test
// binary cannot use this name for a different fixture.
class PackageItemTree : public ::testing::TestWithParam<TreeCase> {};
// Each row is a whole source text of its own, so an item is tested as the parser meets it at the
// top of a file, without a package around it.
TEST_P(PackageItemTree, IsBuilt) { testing::expect_tree(GetParam()); }

// An item outside any package is wrapped twice, in Description and in DescriptionPackageItem,
// before its PackageItem. Inside a package the PackageItem hangs directly under the
// PackageDeclaration, so this path does not work there.
constexpr const char* kItem = "Description/DescriptionPackageItem/PackageItem";
// Variables, type definitions and package imports all end up in a DataDeclaration; rows about a
// typedef append /TypeDeclaration to reach the inner node.
constexpr const char* kDeclaration =
    "Description/DescriptionPackageItem/PackageItem/PackageOrGenerateItemDeclaration/DataDeclaration";
// Matches a range with two literal bounds whatever their values are, so [7:0] and [3:0] in one
// declaration give the same text twice.
const std::string kRange = "ConstantRange(" + kConstant + " " + kConstant + ")";

// Import and export look alike in the source but sit at different depths: an import is a
// DataDeclaration, an export a direct child of PackageItem. In p::x the imported name is a bare
// leaf after the package, in q::* only the package is left, and *::* leaves no child at all. For
// program; ; ; endprogram the first ; closes the header, so two items remain and not three. The
// row with time units needs Description#2, as the module before it is the first description.
INSTANTIATE_TEST_SUITE_P(
    Items, PackageItemTree,
    ::testing::Values(
        TreeCase{"null_item", ";", kItem, "PackageItem(PackageOrGenerateItemDeclaration)"},
        TreeCase{"local_parameter", "localparam int W = 8;", kItem,
                 "PackageItem(PackageOrGenerateItemDeclaration(LocalParameterDeclaration(DataTypeOrImplicit(DataType("
                 "IntegerAtomType)) ListOfParamAssignments(ParamAssignment(ParameterIdentifier(W) "
                 "ConstantParamExpression(ConstantMintypmaxExpression(" +
                     kConstant + ")))))))"},
        TreeCase{"parameter", "parameter P = 1;", kItem,
                 "PackageItem(PackageOrGenerateItemDeclaration(ParameterDeclaration(DataTypeOrImplicit(ImplicitDataType) "
                 "ListOfParamAssignments(ParamAssignment(ParameterIdentifier(P) ConstantParamExpression("
                 "ConstantMintypmaxExpression(" +
                     kConstant + ")))))))"},
        TreeCase{"import_is_a_data_declaration", "import p::x, q::*;", kDeclaration,
                 "DataDeclaration(PackageImportDeclaration(PackageImportItem(PackageIdentifier(p) x) "
                 "PackageImportItem(PackageIdentifier(q))))"},
        TreeCase{"export_items", "export p::x, q::*;", kItem,
                 "PackageItem(PackageExportDeclaration(PackageImportItem(PackageIdentifier(p) x) "
                 "PackageImportItem(PackageIdentifier(q))))"},
        TreeCase{"export_wildcard", "export *::*;", kItem, "PackageItem(PackageExportDeclaration)"},
        TreeCase{"time_units_later_in_the_file", "module m; endmodule timeprecision 1ps;", "Description#2",
                 "Description(DescriptionPackageItem(PackageItem(TimeunitsDeclaration(TimeLiteral(UnsignedNumber "
                 "TimeUnit)))))"},
        // No program declaration takes ; after program.
        TreeCase{"anonymous_program", "program; endprogram", kItem, "PackageItem(AnonymousProgram)"},
        TreeCase{"anonymous_program_null_items", "program; ; ; endprogram", kItem,
                 "PackageItem(AnonymousProgram(AnonymousProgramItem AnonymousProgramItem))"}),
    testing::tree_case_name);

// Keywords such as const and var leave no node, so const static int shows just the Lifetime that
// static produced, and var x shows an implicit type. The bracket forms differ by node and by
// child: [$] is an empty QueueDimension, [$:9] one holding the bound, [*] an empty
// AssociativeDimension, [int] one holding the type, and [] an UnsizedDimension. Description#3
// selects event e out of four declarations. A typedef through an interface has two
// TypeIdentifiers, first the type taken from the interface and then the new name.
INSTANTIATE_TEST_SUITE_P(
    DataDeclarations, PackageItemTree,
    ::testing::Values(
        TreeCase{"keyword_type", "int a, b = 2, m[3];", kDeclaration,
                 "DataDeclaration(DataTypeOrImplicit(DataType(IntegerAtomType)) ListOfVariableDeclAssignments("
                 "VariableDeclAssignment(VariableIdentifier(a)) VariableDeclAssignment(VariableIdentifier(b) " +
                     kExpression + ") VariableDeclAssignment(VariableIdentifier(m) VariableDimension(UnpackedDimension(" +
                     kConstant + ")))))"},
        TreeCase{"const_and_lifetime", "const static int k = 2;", kDeclaration,
                 "DataDeclaration(Lifetime DataTypeOrImplicit(DataType(IntegerAtomType)) "
                 "ListOfVariableDeclAssignments(VariableDeclAssignment(VariableIdentifier(k) " +
                     kExpression + ")))"},
        TreeCase{"var_with_implicit_type", "var x = 1;", kDeclaration,
                 "DataDeclaration(DataTypeOrImplicit(ImplicitDataType) ListOfVariableDeclAssignments("
                 "VariableDeclAssignment(VariableIdentifier(x) " +
                     kExpression + ")))"},
        TreeCase{"signed_vector_with_two_dimensions", "bit signed [7:0][3:0] w;",
                 std::string(kDeclaration) + "/DataTypeOrImplicit",
                 "DataTypeOrImplicit(DataType(IntegerVectorType Signing PackedDimension(" + kRange +
                     ") PackedDimension(" + kRange + ")))"},
        TreeCase{"variable_dimensions", "int unsigned q [$], r [$:9], s [*], t [int], u [];",
                 std::string(kDeclaration) + "/ListOfVariableDeclAssignments",
                 "ListOfVariableDeclAssignments(VariableDeclAssignment(VariableIdentifier(q) "
                 "VariableDimension(QueueDimension)) VariableDeclAssignment(VariableIdentifier(r) "
                 "VariableDimension(QueueDimension(" +
                     kConstant +
                     "))) VariableDeclAssignment(VariableIdentifier(s) VariableDimension(AssociativeDimension)) "
                     "VariableDeclAssignment(VariableIdentifier(t) VariableDimension(AssociativeDimension(DataType("
                     "IntegerAtomType)))) VariableDeclAssignment(VariableIdentifier(u) "
                     "VariableDimension(UnsizedDimension)))"},
        TreeCase{"keyword_types_without_children", "string s; chandle h; event e; realtime t;",
                 "Description#3/DescriptionPackageItem/PackageItem/PackageOrGenerateItemDeclaration/DataDeclaration/"
                 "DataTypeOrImplicit",
                 "DataTypeOrImplicit(DataType)"},
        TreeCase{"typedef_of_a_vector", "typedef logic [7:0] byte_t;",
                 std::string(kDeclaration) + "/TypeDeclaration",
                 "TypeDeclaration(DataTypeOrIncompleteClassScopedType(DataType(IntegerVectorType PackedDimension(" +
                     kRange + "))) TypeIdentifier(byte_t))"},
        TreeCase{"typedef_with_dimension", "typedef int table_t [4];", std::string(kDeclaration) + "/TypeDeclaration",
                 "TypeDeclaration(DataTypeOrIncompleteClassScopedType(DataType(IntegerAtomType)) "
                 "TypeIdentifier(table_t) VariableDimension(UnpackedDimension(" +
                     kConstant + ")))"},
        TreeCase{"typedef_of_an_interface_type", "typedef bus[0].data_t d_t;",
                 std::string(kDeclaration) + "/TypeDeclaration",
                 "TypeDeclaration(InterfacePortIdentifier(bus) ConstantBitSelect(" + kConstant +
                     ") TypeIdentifier(data_t) TypeIdentifier(d_t))"},
        TreeCase{"forward_typedef", "typedef handle_t;", std::string(kDeclaration) + "/TypeDeclaration",
                 "TypeDeclaration(TypeIdentifier(handle_t))"},
        TreeCase{"forward_interface_class", "typedef interface class icls;",
                 std::string(kDeclaration) + "/TypeDeclaration", "TypeDeclaration(ForwardType TypeIdentifier(icls))"}),
    testing::tree_case_name);

// A ParameterDeclaration hangs directly under PackageOrGenerateItemDeclaration, next to where a
// DataDeclaration would be and not below one, so this path cannot be built from kDeclaration.
constexpr const char* kParameter =
    "Description/DescriptionPackageItem/PackageItem/PackageOrGenerateItemDeclaration/ParameterDeclaration";

// The rows dollar_value and no_value differ by one node: = $ leaves an empty
// ConstantParamExpression, while a missing value leaves none, so code that reads the tree can tell
// them apart. For type enum E = int, F the ForwardType stands once, ahead of the list, and covers
// both names. The value -1 cannot use kConstant, because the sign adds a UnaryOperator before the
// primary.
INSTANTIATE_TEST_SUITE_P(
    Parameters, PackageItemTree,
    ::testing::Values(
        TreeCase{"type_parameter", "parameter type T = int;", kParameter,
                 "ParameterDeclaration(TypeParameterDeclaration(ListOfTypeAssignments(TypeAssignment(TypeIdentifier(T) "
                 "DataTypeOrIncompleteClassScopedType(DataType(IntegerAtomType))))))"},
        TreeCase{"forward_typed_type_parameters", "parameter type enum E = int, F;", kParameter,
                 "ParameterDeclaration(TypeParameterDeclaration(ForwardType ListOfTypeAssignments(TypeAssignment("
                 "TypeIdentifier(E) DataTypeOrIncompleteClassScopedType(DataType(IntegerAtomType))) "
                 "TypeAssignment(TypeIdentifier(F)))))"},
        TreeCase{"implicit_type_with_dimension", "parameter [3:0] P = 1;",
                 std::string(kParameter) + "/DataTypeOrImplicit",
                 "DataTypeOrImplicit(ImplicitDataType(PackedDimension(" + kRange + ")))"},
        TreeCase{"implicit_signed", "parameter signed P = -1;", kParameter,
                 "ParameterDeclaration(DataTypeOrImplicit(ImplicitDataType(Signing)) ListOfParamAssignments("
                 "ParamAssignment(ParameterIdentifier(P) ConstantParamExpression(ConstantMintypmaxExpression("
                 "ConstantExpression(UnaryOperator ConstantPrimary(" +
                     testing::kDecimal + ")))))))"},
        TreeCase{"dimensioned_parameter", "parameter P [2] = 5;", std::string(kParameter) + "/ListOfParamAssignments",
                 "ListOfParamAssignments(ParamAssignment(ParameterIdentifier(P) VariableDimension(UnpackedDimension(" +
                     kConstant + ")) ConstantParamExpression(ConstantMintypmaxExpression(" + kConstant + "))))"},
        TreeCase{"dollar_value", "parameter P = $;", std::string(kParameter) + "/ListOfParamAssignments",
                 "ListOfParamAssignments(ParamAssignment(ParameterIdentifier(P) ConstantParamExpression))"},
        TreeCase{"no_value", "parameter P;", std::string(kParameter) + "/ListOfParamAssignments",
                 "ListOfParamAssignments(ParamAssignment(ParameterIdentifier(P)))"}),
    testing::tree_case_name);

// Rows of this type state where parsing stops and what was wanted there, hence a fixture apart
// from the one for trees.
class PackageItemError : public ::testing::TestWithParam<ErrorCase> {};
// The position checked is that of the attempt that read furthest, which need not be the attempt a
// reader would expect to apply to the text.
TEST_P(PackageItemError, LiesWhereTheFurthestPartStopped) { testing::expect_error(GetParam()); }

// Positions count tokens from zero. For package p; localparam int W = 8 endpackage they are
// package 0, p 1, ; 2, localparam 3, int 4, W 5, = 6, 8 7, so the failure at endpackage is 8,
// where a comma or a semicolon could have followed. In x = 1; the failure lies at the ;, token 3,
// and not at the =, since the assignment was read through before the text was refused. For export
// *::x the star before :: already rules out a single name, so only another star fits at token 3.
INSTANTIATE_TEST_SUITE_P(
    Items, PackageItemError,
    ::testing::Values(
        ErrorCase{"parameter_without_semicolon", "package p; localparam int W = 8 endpackage", 8, {"Comma", "SColon"}},
        ErrorCase{"statement_in_an_anonymous_program", "program; initial begin end endprogram", 2,
                  {"Endprogram", "Virtual", "Task", "Function", "Class", "Interface", "Covergroup", "Covergroup", "Function", "SColon"}},
        // An anonymous program has no end label: the : is left to the package body.
        ErrorCase{"anonymous_program_label", "package p; program; endprogram : p endpackage", 6, {"Endpackage"}, false},
        ErrorCase{"export_of_one_name_from_all", "export *::x;", 3, {"Star"}},
        ErrorCase{"import_comma_without_item", "import p::x,;", 5, {"an identifier", "an identifier"}},
        // Without var, an implicit type makes no declaration of an assignment.
        ErrorCase{"assignment_is_no_declaration", "x = 1;", 3, {"Comma"}},
        ErrorCase{"initializer_missing", "int a = ;", 3, {"This", "This"}, false},
        // A type assignment's name is followed by = , ) or ;: the list ends before , T x.
        ErrorCase{"type_assignment_name_before_another_name", "parameter type T = int, T x = 0;", 7,
                  {"Eq", "Comma", "EParen", "SColon"}}),
    testing::error_case_name);

}  // namespace
}  // namespace kolva_parser
