// Source text, descriptions and time units; the five forms of modules, interfaces and
// programs; checkers and packages: whole files through `parse`.
#include <gtest/gtest.h>

#include "kolva-syntax/generated/source_text/system_verilog_source_text.hpp"
#include "tests/parser/source_text/source_fixture.hpp"

namespace kolva_parser {
namespace {

using namespace kolva_syntax;
using testing::at;
using testing::expected;
using testing::SourceFile;
using testing::tree_at;
using testing::Strings;

using testing::ErrorCase;
using testing::TreeCase;

// The fixture for whole source files. Its rows may contain several descriptions, and an empty path
// in a row selects the root, SourceText, so that the entire tree is compared.
class Tree : public ::testing::TestWithParam<TreeCase> {};
// Comparing text means that an added, lost or reordered child fails the row, even when the node
// the row is named after is still right.
TEST_P(Tree, IsBuilt) { testing::expect_tree(GetParam()); }

// Only time units at the very start belong to SourceText itself. A unit and a precision next to
// each other join in one declaration with two literals, but timeunit 1ns; timeunit 1ps; repeats
// the same keyword, so the second one becomes a package item, as do time units after any
// description. Attributes go with what follows them: before a module they land in its header,
// before a package item in the DescriptionPackageItem. A file without tokens is still a valid,
// childless SourceText.
INSTANTIATE_TEST_SUITE_P(
    SourceText, Tree,
    ::testing::Values(
        TreeCase{"empty_file", "", "", "SourceText"},
        TreeCase{"comments_only", "/* c */ // d\n", "", "SourceText"},
        TreeCase{"time_units_alone", "timeunit 1ns;", "", "SourceText(TimeunitsDeclaration(TimeLiteral(UnsignedNumber TimeUnit)))"},
        TreeCase{"unit_and_precision_before_a_module", "timeunit 1ns; timeprecision 1ps; module m; endmodule", "",
                 "SourceText(TimeunitsDeclaration(TimeLiteral(UnsignedNumber TimeUnit) TimeLiteral(UnsignedNumber "
                 "TimeUnit)) Description(ModuleDeclaration(ModuleDeclarationAnsi(ModuleAnsiHeader(ModuleKeyword "
                 "ModuleIdentifier(m))))))"},
        TreeCase{"second_time_units_is_a_package_item", "timeunit 1ns; timeunit 1ps;", "",
                 "SourceText(TimeunitsDeclaration(TimeLiteral(UnsignedNumber TimeUnit)) "
                 "Description(DescriptionPackageItem(PackageItem(TimeunitsDeclaration(TimeLiteral(UnsignedNumber "
                 "TimeUnit))))))"},
        TreeCase{"time_units_after_a_module", "module a; endmodule timeunit 1ns;", "Description#2",
                 "Description(DescriptionPackageItem(PackageItem(TimeunitsDeclaration(TimeLiteral(UnsignedNumber "
                 "TimeUnit)))))"},
        TreeCase{"null_item_after_two_modules", "module m; endmodule module n; endmodule ;", "Description#3",
                 "Description(DescriptionPackageItem(PackageItem(PackageOrGenerateItemDeclaration)))"},
        TreeCase{"attributes_belong_to_the_module_header", "(* a *) module m; endmodule",
                 "Description/ModuleDeclaration/ModuleDeclarationAnsi/ModuleAnsiHeader",
                 "ModuleAnsiHeader(AttributeInstance(AttrSpec(AttrName(a))) ModuleKeyword ModuleIdentifier(m))"},
        TreeCase{"attributes_before_a_package_item", "(* a *) int x;", "Description/DescriptionPackageItem",
                 "DescriptionPackageItem(AttributeInstance(AttrSpec(AttrName(a))) "
                 "PackageItem(PackageOrGenerateItemDeclaration(DataDeclaration(DataTypeOrImplicit(DataType("
                 "IntegerAtomType)) ListOfVariableDeclAssignments(VariableDeclAssignment(VariableIdentifier(x)))))))"}),
    testing::tree_case_name);

// The node above the five forms of a module: ANSI, non-ANSI, wildcard, extern ANSI and extern
// non-ANSI. Rows that compare from here check which form was chosen along with its content.
constexpr const char* kModule = "Description/ModuleDeclaration";
// Interfaces have the same five forms. Their headers hold no keyword node, since there is no
// second spelling to tell apart, as there is with module and macromodule.
constexpr const char* kInterface = "Description/InterfaceDeclaration";
// Program headers have no keyword node either, but unlike interface headers they may hold a
// Lifetime.
constexpr const char* kProgram = "Description/ProgramDeclaration";

// The parentheses decide the form: none at all or port declarations give ANSI, names give
// non-ANSI, .* gives wildcard. Empty parentheses are not the same as none: m() is non-ANSI with
// one empty Port. The wildcard form keeps keyword, lifetime and name directly under itself, with
// no header node. An end label is a ModuleIdentifier beside the header, so the path in
// end_label_is_not_compared reaches n and not the m within the header. Items of an ANSI body are
// NonPortModuleItem nodes; a non-ANSI body wraps those once more in ModuleItem.
INSTANTIATE_TEST_SUITE_P(
    Modules, Tree,
    ::testing::Values(
        TreeCase{"no_ports_is_ansi", "module m; endmodule", kModule,
                 "ModuleDeclaration(ModuleDeclarationAnsi(ModuleAnsiHeader(ModuleKeyword ModuleIdentifier(m))))"},
        TreeCase{"macromodule", "macromodule m; endmodule", kModule,
                 "ModuleDeclaration(ModuleDeclarationAnsi(ModuleAnsiHeader(ModuleKeyword ModuleIdentifier(m))))"},
        TreeCase{"port_names_are_non_ansi", "module m(a, b); input a; output b; endmodule", kModule,
                 "ModuleDeclaration(ModuleDeclarationNonansi(ModuleNonansiHeader(ModuleKeyword ModuleIdentifier(m) "
                 "ListOfPorts(Port(PortExpression(PortReference(PortIdentifier(a) ConstantSelect(ConstantBitSelect)))) "
                 "Port(PortExpression(PortReference(PortIdentifier(b) ConstantSelect(ConstantBitSelect)))))) "
                 "ModuleItem(PortDeclaration(InputDeclaration(NetPortType(DataTypeOrImplicit(ImplicitDataType)) "
                 "ListOfPortIdentifiers(PortIdentifier(a))))) "
                 "ModuleItem(PortDeclaration(OutputDeclaration(NetPortType(DataTypeOrImplicit(ImplicitDataType)) "
                 "ListOfPortIdentifiers(PortIdentifier(b)))))))"},
        TreeCase{"empty_parentheses_are_one_empty_port", "module m(); endmodule", kModule,
                 "ModuleDeclaration(ModuleDeclarationNonansi(ModuleNonansiHeader(ModuleKeyword ModuleIdentifier(m) "
                 "ListOfPorts(Port))))"},
        TreeCase{"port_declarations_are_ansi", "module m(input a); endmodule", kModule,
                 "ModuleDeclaration(ModuleDeclarationAnsi(ModuleAnsiHeader(ModuleKeyword ModuleIdentifier(m) "
                 "ListOfPortDeclarations(AnsiPortDeclaration(AnsiNetPortDeclaration(NetOrInterfacePortHeader("
                 "NetPortHeader(PortDirection NetPortType(DataTypeOrImplicit(ImplicitDataType)))) "
                 "PortIdentifier(a)))))))"},
        TreeCase{"wildcard", "module m(.*); endmodule", kModule,
                 "ModuleDeclaration(ModuleDeclarationWildcard(ModuleKeyword ModuleIdentifier(m)))"},
        TreeCase{"wildcard_spaced_out", "module m ( . * ) ; endmodule", kModule,
                 "ModuleDeclaration(ModuleDeclarationWildcard(ModuleKeyword ModuleIdentifier(m)))"},
        TreeCase{"wildcard_with_lifetime", "module automatic m(.*); endmodule", kModule,
                 "ModuleDeclaration(ModuleDeclarationWildcard(ModuleKeyword Lifetime ModuleIdentifier(m)))"},
        TreeCase{"lifetime", "module static m; endmodule", kModule,
                 "ModuleDeclaration(ModuleDeclarationAnsi(ModuleAnsiHeader(ModuleKeyword Lifetime ModuleIdentifier(m))))"},
        TreeCase{"extern_with_port_names", "extern module m(a);", kModule,
                 "ModuleDeclaration(ModuleDeclarationExternNonansi(ModuleNonansiHeader(ModuleKeyword ModuleIdentifier(m) "
                 "ListOfPorts(Port(PortExpression(PortReference(PortIdentifier(a) ConstantSelect(ConstantBitSelect))))))))"},
        TreeCase{"extern_without_ports", "extern module m;", kModule,
                 "ModuleDeclaration(ModuleDeclarationExternAnsi(ModuleAnsiHeader(ModuleKeyword ModuleIdentifier(m))))"},
        TreeCase{"extern_with_port_declarations", "extern module m(input a);", kModule,
                 "ModuleDeclaration(ModuleDeclarationExternAnsi(ModuleAnsiHeader(ModuleKeyword ModuleIdentifier(m) "
                 "ListOfPortDeclarations(AnsiPortDeclaration(AnsiNetPortDeclaration(NetOrInterfacePortHeader("
                 "NetPortHeader(PortDirection NetPortType(DataTypeOrImplicit(ImplicitDataType)))) "
                 "PortIdentifier(a)))))))"},
        TreeCase{"extern_attributes_follow_extern", "extern (* k *) module m;", kModule,
                 "ModuleDeclaration(ModuleDeclarationExternAnsi(ModuleAnsiHeader(AttributeInstance(AttrSpec(AttrName(k))) "
                 "ModuleKeyword ModuleIdentifier(m))))"},
        TreeCase{"imports_then_port_declarations", "module m import p::*; (input a); endmodule",
                 "Description/ModuleDeclaration/ModuleDeclarationAnsi/ModuleAnsiHeader/PackageImportDeclaration",
                 "PackageImportDeclaration(PackageImportItem(PackageIdentifier(p)))"},
        TreeCase{"imports_then_port_names", "module m import p::*; (a); endmodule",
                 "Description/ModuleDeclaration/ModuleDeclarationNonansi/ModuleNonansiHeader/PackageImportDeclaration",
                 "PackageImportDeclaration(PackageImportItem(PackageIdentifier(p)))"},
        TreeCase{"time_units_after_the_header", "module m; timeunit 1ns; timeprecision 1ps; endmodule",
                 "Description/ModuleDeclaration/ModuleDeclarationAnsi",
                 "ModuleDeclarationAnsi(ModuleAnsiHeader(ModuleKeyword ModuleIdentifier(m)) "
                 "TimeunitsDeclaration(TimeLiteral(UnsignedNumber TimeUnit) TimeLiteral(UnsignedNumber TimeUnit)))"},
        TreeCase{"second_time_units_is_an_item", "module m; timeunit 1ns; timeunit 1ns; endmodule",
                 "Description/ModuleDeclaration/ModuleDeclarationAnsi/NonPortModuleItem",
                 "NonPortModuleItem(TimeunitsDeclaration(TimeLiteral(UnsignedNumber TimeUnit)))"},
        TreeCase{"end_label_is_not_compared", "module m; endmodule : n",
                 "Description/ModuleDeclaration/ModuleDeclarationAnsi/ModuleIdentifier", "ModuleIdentifier(n)"},
        TreeCase{"nested_module_is_an_item", "module o; module i; endmodule endmodule", kModule,
                 "ModuleDeclaration(ModuleDeclarationAnsi(ModuleAnsiHeader(ModuleKeyword ModuleIdentifier(o)) "
                 "NonPortModuleItem(ModuleDeclaration(ModuleDeclarationAnsi(ModuleAnsiHeader(ModuleKeyword "
                 "ModuleIdentifier(i)))))))"},
        TreeCase{"nested_interface_and_program", "module o(a); interface i; endinterface program p; endprogram endmodule",
                 "Description/ModuleDeclaration/ModuleDeclarationNonansi",
                 "ModuleDeclarationNonansi(ModuleNonansiHeader(ModuleKeyword ModuleIdentifier(o) "
                 "ListOfPorts(Port(PortExpression(PortReference(PortIdentifier(a) ConstantSelect(ConstantBitSelect)))))) "
                 "ModuleItem(NonPortModuleItem(InterfaceDeclaration(InterfaceDeclarationAnsi(InterfaceAnsiHeader("
                 "InterfaceIdentifier(i)))))) "
                 "ModuleItem(NonPortModuleItem(ProgramDeclaration(ProgramDeclarationAnsi(ProgramAnsiHeader("
                 "ProgramIdentifier(p)))))))"}),
    testing::tree_case_name);

// These rows repeat the choice of form for the two other kinds of unit, since each has node types
// of its own. The items are wrapped differently as well: a variable in a program passes through
// ModuleOrGenerateItemDeclaration before it reaches PackageOrGenerateItemDeclaration. In
// program_items the time units come after other items, so they are an item too and not the
// declaration that may directly follow the header.
INSTANTIATE_TEST_SUITE_P(
    InterfacesAndPrograms, Tree,
    ::testing::Values(
        TreeCase{"interface_without_ports_is_ansi", "interface i; endinterface", kInterface,
                 "InterfaceDeclaration(InterfaceDeclarationAnsi(InterfaceAnsiHeader(InterfaceIdentifier(i))))"},
        TreeCase{"interface_port_names", "interface i(a, b); endinterface",
                 "Description/InterfaceDeclaration/InterfaceDeclarationNonansi/InterfaceNonansiHeader/ListOfPorts",
                 "ListOfPorts(Port(PortExpression(PortReference(PortIdentifier(a) ConstantSelect(ConstantBitSelect)))) "
                 "Port(PortExpression(PortReference(PortIdentifier(b) ConstantSelect(ConstantBitSelect)))))"},
        TreeCase{"interface_port_declarations", "interface i(input logic a); endinterface",
                 "Description/InterfaceDeclaration/InterfaceDeclarationAnsi/InterfaceAnsiHeader/ListOfPortDeclarations",
                 "ListOfPortDeclarations(AnsiPortDeclaration(AnsiNetPortDeclaration(NetOrInterfacePortHeader("
                 "NetPortHeader(PortDirection NetPortType(DataTypeOrImplicit(DataType(IntegerVectorType))))) "
                 "PortIdentifier(a))))"},
        TreeCase{"interface_empty_parentheses", "interface i(); endinterface", kInterface,
                 "InterfaceDeclaration(InterfaceDeclarationNonansi(InterfaceNonansiHeader(InterfaceIdentifier(i) "
                 "ListOfPorts(Port))))"},
        TreeCase{"interface_wildcard", "interface i ( . * ) ; endinterface", kInterface,
                 "InterfaceDeclaration(InterfaceDeclarationWildcard(InterfaceIdentifier(i)))"},
        TreeCase{"program_wildcard", "program p(.*); endprogram", kProgram,
                 "ProgramDeclaration(ProgramDeclarationWildcard(ProgramIdentifier(p)))"},
        TreeCase{"program_lifetime", "program automatic p; endprogram", kProgram,
                 "ProgramDeclaration(ProgramDeclarationAnsi(ProgramAnsiHeader(Lifetime ProgramIdentifier(p))))"},
        TreeCase{"program_lifetime_and_port_names", "program static p(a); endprogram", kProgram,
                 "ProgramDeclaration(ProgramDeclarationNonansi(ProgramNonansiHeader(Lifetime ProgramIdentifier(p) "
                 "ListOfPorts(Port(PortExpression(PortReference(PortIdentifier(a) ConstantSelect(ConstantBitSelect))))))))"},
        TreeCase{"extern_interface", "extern interface i(a);", kInterface,
                 "InterfaceDeclaration(InterfaceDeclarationExternNonansi(InterfaceNonansiHeader(InterfaceIdentifier(i) "
                 "ListOfPorts(Port(PortExpression(PortReference(PortIdentifier(a) ConstantSelect(ConstantBitSelect))))))))"},
        TreeCase{"extern_program", "extern program p(output y);",
                 "Description/ProgramDeclaration/ProgramDeclarationExternAnsi/ProgramAnsiHeader/ProgramIdentifier",
                 "ProgramIdentifier(p)"},
        TreeCase{"extern_interface_attributes", "extern (* k *) interface i;", kInterface,
                 "InterfaceDeclaration(InterfaceDeclarationExternAnsi(InterfaceAnsiHeader(AttributeInstance(AttrSpec("
                 "AttrName(k))) InterfaceIdentifier(i))))"},
        TreeCase{"interface_end_label", "interface i; endinterface : j",
                 "Description/InterfaceDeclaration/InterfaceDeclarationAnsi/InterfaceIdentifier", "InterfaceIdentifier(j)"},
        TreeCase{"interface_second_time_units_is_an_item", "interface i; timeunit 1ns; timeunit 1ns; endinterface",
                 "Description/InterfaceDeclaration/InterfaceDeclarationAnsi",
                 "InterfaceDeclarationAnsi(InterfaceAnsiHeader(InterfaceIdentifier(i)) "
                 "TimeunitsDeclaration(TimeLiteral(UnsignedNumber TimeUnit)) "
                 "NonPortInterfaceItem(TimeunitsDeclaration(TimeLiteral(UnsignedNumber TimeUnit))))"},
        TreeCase{"nested_interface", "interface o; interface i; endinterface endinterface", kInterface,
                 "InterfaceDeclaration(InterfaceDeclarationAnsi(InterfaceAnsiHeader(InterfaceIdentifier(o)) "
                 "NonPortInterfaceItem(InterfaceDeclaration(InterfaceDeclarationAnsi(InterfaceAnsiHeader("
                 "InterfaceIdentifier(i)))))))"},
        TreeCase{"program_items", "program p(a); input a; int x; timeunit 1ns; endprogram",
                 "Description/ProgramDeclaration/ProgramDeclarationNonansi",
                 "ProgramDeclarationNonansi(ProgramNonansiHeader(ProgramIdentifier(p) "
                 "ListOfPorts(Port(PortExpression(PortReference(PortIdentifier(a) ConstantSelect(ConstantBitSelect)))))) "
                 "ProgramItem(PortDeclaration(InputDeclaration(NetPortType(DataTypeOrImplicit(ImplicitDataType)) "
                 "ListOfPortIdentifiers(PortIdentifier(a))))) "
                 "ProgramItem(NonPortProgramItem(ModuleOrGenerateItemDeclaration(PackageOrGenerateItemDeclaration("
                 "DataDeclaration(DataTypeOrImplicit(DataType(IntegerAtomType)) "
                 "ListOfVariableDeclAssignments(VariableDeclAssignment(VariableIdentifier(x)))))))) "
                 "ProgramItem(NonPortProgramItem(TimeunitsDeclaration(TimeLiteral(UnsignedNumber TimeUnit)))))"}),
    testing::tree_case_name);

// A checker has no description form of its own and is found as a package item, while a package is
// a direct child of Description. Time units right after the package header are a child of the
// PackageDeclaration; after int x; they are its second PackageItem, hence the #2. Attributes on an
// item within a package stand beside the PackageItem, with no wrapper such as the one at file
// level. Keywords like rand and untyped leave no node of their own: untyped shows as an empty
// SequenceFormalType.
INSTANTIATE_TEST_SUITE_P(
    CheckersAndPackages, Tree,
    ::testing::Values(
        TreeCase{"checker_is_a_package_item", "checker chk; endchecker", "",
                 "SourceText(Description(DescriptionPackageItem(PackageItem(PackageOrGenerateItemDeclaration("
                 "CheckerDeclaration(CheckerIdentifier(chk)))))))"},
        TreeCase{"checker_ports_and_label", "checker chk(logic a); endchecker : chk",
                 "Description/DescriptionPackageItem/PackageItem/PackageOrGenerateItemDeclaration/CheckerDeclaration",
                 "CheckerDeclaration(CheckerIdentifier(chk) CheckerPortList(CheckerPortItem(PropertyFormalType("
                 "SequenceFormalType(DataTypeOrImplicit(DataType(IntegerVectorType)))) FormalPortIdentifier(a))) "
                 "CheckerIdentifier(chk))"},
        TreeCase{"checker_port_default", "checker chk(untyped u = 1'b1); endchecker",
                 "Description/DescriptionPackageItem/PackageItem/PackageOrGenerateItemDeclaration/CheckerDeclaration/"
                 "CheckerPortList/CheckerPortItem",
                 "CheckerPortItem(PropertyFormalType(SequenceFormalType) FormalPortIdentifier(u) PropertyActualArg("
                 "PropertyExpr(SequenceExpr(ExpressionOrDist(Expression(Primary(PrimaryLiteral(Number("
                 "IntegralNumber(BinaryNumber))))))))))"},
        TreeCase{"nested_checker", "checker outer; checker inner; endchecker endchecker",
                 "Description/DescriptionPackageItem/PackageItem/PackageOrGenerateItemDeclaration/CheckerDeclaration",
                 "CheckerDeclaration(CheckerIdentifier(outer) CheckerOrGenerateItem(CheckerOrGenerateItemDeclaration("
                 "CheckerDeclaration(CheckerIdentifier(inner)))))"},
        TreeCase{"checker_rand_data_and_null_items", "checker chk; rand bit r; ; endchecker",
                 "Description/DescriptionPackageItem/PackageItem/PackageOrGenerateItemDeclaration/CheckerDeclaration",
                 "CheckerDeclaration(CheckerIdentifier(chk) CheckerOrGenerateItem(CheckerOrGenerateItemDeclaration("
                 "DataDeclaration(DataTypeOrImplicit(DataType(IntegerVectorType)) "
                 "ListOfVariableDeclAssignments(VariableDeclAssignment(VariableIdentifier(r)))))) "
                 "CheckerOrGenerateItem(CheckerOrGenerateItemDeclaration))"},
        TreeCase{"empty_package", "package p; endpackage", "Description/PackageDeclaration",
                 "PackageDeclaration(PackageIdentifier(p))"},
        TreeCase{"package_attributes_lifetime_label", "(* doc *) package automatic p; endpackage : p",
                 "Description/PackageDeclaration",
                 "PackageDeclaration(AttributeInstance(AttrSpec(AttrName(doc))) Lifetime PackageIdentifier(p) "
                 "PackageIdentifier(p))"},
        TreeCase{"package_time_units_in_its_field", "package p; timeunit 1ns; endpackage", "Description/PackageDeclaration",
                 "PackageDeclaration(PackageIdentifier(p) TimeunitsDeclaration(TimeLiteral(UnsignedNumber TimeUnit)))"},
        TreeCase{"package_time_units_after_an_item", "package p; int x; timeunit 1ns; endpackage",
                 "Description/PackageDeclaration/PackageItem#2",
                 "PackageItem(TimeunitsDeclaration(TimeLiteral(UnsignedNumber TimeUnit)))"},
        TreeCase{"package_null_items", "package p; ; ; endpackage", "Description/PackageDeclaration",
                 "PackageDeclaration(PackageIdentifier(p) PackageItem(PackageOrGenerateItemDeclaration) "
                 "PackageItem(PackageOrGenerateItemDeclaration))"},
        TreeCase{"package_attributed_item", "package p; (* a *) int x; endpackage", "Description/PackageDeclaration",
                 "PackageDeclaration(PackageIdentifier(p) AttributeInstance(AttrSpec(AttrName(a))) "
                 "PackageItem(PackageOrGenerateItemDeclaration(DataDeclaration(DataTypeOrImplicit(DataType("
                 "IntegerAtomType)) ListOfVariableDeclAssignments(VariableDeclAssignment(VariableIdentifier(x)))))))"}),
    testing::tree_case_name);

// Separate from Tree because the rows have another type. As with that suite, gtest registers the
// bare name, so it must stay unique among the files linked into one test binary.
class Error : public ::testing::TestWithParam<ErrorCase> {};
// A row fails when the position shifts, even if the source is still refused, so these tables also
// pin down which of several failures gets reported.
TEST_P(Error, LiesWhereTheFurthestPartStopped) { testing::expect_error(GetParam()); }

// Positions are zero-based token indexes, and a time literal counts as two tokens: timeunit 1xs;
// has timeunit 0, 1 at 1 and xs at 2, where a unit was wanted. The position -1 stands for the end
// of the input, as in endmodule : with nothing after the colon. The same expectation repeats
// because a module is tried in several forms, and each attempt that fails at the furthest token
// adds its own. Interface class rows stop at Endclass since class right after interface has
// already settled what is being read.
INSTANTIATE_TEST_SUITE_P(
    Files, Error,
    ::testing::Values(
        // What every description begins with, in try order.
        ErrorCase{"no_description_starts_here", "endmodule", 0,
                  {"Module", "Macromodule", "Module", "Macromodule", "Module", "Macromodule", "Extern", "Extern",
                   "Primitive", "Primitive", "Extern", "Extern", "Primitive", "Interface", "Interface", "Interface",
                   "Extern", "Extern", "Program", "Program", "Program", "Extern", "Extern", "Package"},
                  false},
        // The time literal that "/" asked for was noted, at the furthest token.
        ErrorCase{"precision_missing_after_slash", "timeunit 1ns / ;", 4,
                  {"a fixed-point number", "an unsigned number", "a fixed-point number", "an unsigned number"}},
        ErrorCase{"unit_and_precision_without_separator", "timeunit 1ns timeprecision 1ps;", 3,
                  {"SColon", "SColon", "Slash", "SColon", "SColon", "Slash"}},
        ErrorCase{"unknown_time_unit", "timeunit 1xs;", 2,
                  {"a time unit", "a time unit", "a time unit", "a time unit"}},
        // Reported where the item stopped, not where the module wanted its end keyword.
        ErrorCase{"unfinished_item_in_a_module", "module m; int x endmodule", 5,
                  {"Bracket", "Bracket", "Bracket", "Bracket", "Bracket", "Bracket", "Eq", "Bracket", "Bracket",
                   "Bracket", "Bracket", "Bracket", "Bracket", "Eq", "Comma", "SColon"}},
        ErrorCase{"label_colon_without_name", "module m; endmodule :", -1, {"an identifier"}},
        ErrorCase{"port_declaration_in_an_ansi_body", "module m; input a; endmodule", 3, {"Endmodule"}, false},
        ErrorCase{"wrong_end_keyword", "module m; endinterface", 3, {"Endmodule"}, false},
        // The ANSI header parses and is then refused for imports without any port list.
        ErrorCase{"imports_without_port_lists", "module m import p::*; ; endmodule", 7,
                  {"Paren", "Import", "Pound", "Pound", "Pound", "Import", "Pound", "Pound", "Pound", "Paren"}},
        ErrorCase{"interface_imports_without_port_lists", "interface i import p::*; ; endinterface", 7,
                  {"Paren", "Import", "Pound", "Pound", "Pound", "Import", "Pound", "Pound", "Pound", "Paren"}},
        ErrorCase{"wildcard_without_semicolon", "module m(.*) endmodule", 6, {"SColon"}},
        ErrorCase{"extern_after_attributes", "(* k *) extern module m;", 5, {"Module", "Macromodule"}, false},
        ErrorCase{"interface_wildcard_has_no_lifetime", "interface automatic i(.*); endinterface", 5,
                  {"an identifier"}},
        ErrorCase{"interface_class_ends_with_endclass", "interface class c; endinterface", 4, {"Endclass"}, false},
        ErrorCase{"wrong_interface_end_keyword", "interface i; endprogram", 3, {"Endinterface"}, false},
        // The default is given up and the = left for the list's end; the default's own failure, at
        // the ), lies further and is the error.
        ErrorCase{"checker_default_left_in_place", "checker chk(logic a = ); endchecker", 6, {"This"}, false},
        ErrorCase{"checker_label_left_to_the_package", "package p; checker chk; endchecker : endpackage", 8,
                  {"an identifier"}},
        // The attribute instance is given back; what the item after it expected lies further.
        ErrorCase{"attributes_before_no_item", "package p; (* a *) endpackage", 8, {"Paren", "Const", "Var"}, false},
        ErrorCase{"unfinished_package_item", "package p; int x endpackage", 5,
                  {"Bracket", "Bracket", "Bracket", "Bracket", "Bracket", "Bracket", "Eq", "Bracket", "Bracket",
                   "Bracket", "Bracket", "Bracket", "Bracket", "Eq", "Comma", "SColon"}}),
    testing::error_case_name);

// The trees in the tables show how many literals were read but not which keyword came first: unit
// then precision and precision then unit print alike. Only alt keeps them apart, so it is checked
// on the record itself.
TEST(TimeUnits, EachFormIsItsOwnVariant) {
  using Alt = TimeunitsDeclaration::Alt;
  // Five sources cover the four variants, because Timeunit stands both for the plain form and for
  // the one with a slash. The last row also has a literal with a decimal point.
  const struct {
    const char* source;
    Alt alt;
  } cases[] = {
      {"timeunit 1ns;", Alt::Timeunit},
      {"timeunit 1ns / 1ps;", Alt::Timeunit},
      {"timeprecision 1ps;", Alt::Timeprecision},
      {"timeunit 1ns; timeprecision 1ps;", Alt::TimeunitTimeprecision},
      {"timeprecision 1ps; timeunit 1.5ns;", Alt::TimeprecisionTimeunit},
  };
  // All five sources run in one test, so every check prints the source text; without it a failure
  // would not say which row it came from.
  for (const auto& c : cases) {
    const SourceFile file(c.source);
    // ASSERT leaves the whole test function, not just this round, so after a source that does not
    // parse the remaining ones are not tried. Going on would mean reading the root of a failed
    // parse.
    ASSERT_TRUE(file.ok()) << c.source;
    // The root hands out its record without a usable static type, and static_cast checks nothing
    // at run time. The cast holds because a parsed file has SourceText as its root.
    const auto* source_text = static_cast<const SourceText*>(file.root().record);
    // An assertion and not an expectation, because the next line dereferences this pointer.
    ASSERT_NE(source_text->timeunits_declaration, nullptr) << c.source;
    EXPECT_EQ(source_text->timeunits_declaration->alt, c.alt) << c.source;
    // Shows that the declaration took in the entire source. If timeunit 1ns; timeprecision 1ps;
    // were not joined, the second half would turn up here as a package item in a description.
    EXPECT_TRUE(source_text->descriptions.empty()) << c.source;
  }
}

// The slash form and the plain form share the variant Alt::Timeunit, so the test above cannot tell
// whether the part after the slash was kept. This one looks one level deeper to find out.
TEST(TimeUnits, SlashAndPrecisionAreOptionalTogether) {
  const SourceFile file("timeunit 1ns / 1ps;");
  // Ends the test early when the source is refused, since the lines below follow pointers out of
  // the root.
  ASSERT_TRUE(file.ok());
  const auto* source_text = static_cast<const SourceText*>(file.root().record);
  EXPECT_NE(source_text->timeunits_declaration->timeunit->_2, nullptr);
}

// The expected numbers come from counting the tokens: timeunit 0, 1 at 1, ns 2, ; 3, module 4, m
// 5, # 6, ( 7, W 8, = 9, 8 at 10, ) 11, ; 12, endmodule 13, : 14, m 15. Any change to the source
// string shifts them.
TEST(Spans, RunFromTheFirstTokenToTheLast) {
  const SourceFile file("timeunit 1ns; module m #(W = 8); endmodule : m");
  ASSERT_TRUE(file.ok());
  // Both ends are inclusive: sixteen tokens give 0 and 15, not 0 and 16.
  EXPECT_EQ(file.stream().token_range(file.root()), std::make_pair(size_t{0}, size_t{15}));
  // The closing semicolon belongs to the declaration although no node stands for it, so a span can
  // reach further than the last child does.
  EXPECT_EQ(file.stream().token_range(*at(file.root(), "TimeunitsDeclaration")), std::make_pair(size_t{0}, size_t{3}));
  // Begins right after the time units and runs to the end label, which is thus part of the module
  // and not left over behind endmodule.
  EXPECT_EQ(file.stream().token_range(*at(file.root(), "Description")), std::make_pair(size_t{4}, size_t{15}));
  // Kept in a variable because it serves twice: its own span is checked, and it is the starting
  // point for the shorter path to the parameter list.
  const auto header = at(file.root(), "Description/ModuleDeclaration/ModuleDeclarationAnsi/ModuleAnsiHeader");
  // The header takes in the semicolon at 12 and stops before endmodule at 13.
  EXPECT_EQ(file.stream().token_range(*header), std::make_pair(size_t{4}, size_t{12}));
  // The path here is relative to the header and not to the root. The span includes both the # and
  // the closing parenthesis, which have no nodes of their own.
  EXPECT_EQ(file.stream().token_range(*at(*header, "ParameterPortList")), std::make_pair(size_t{6}, size_t{11}));
}

// With no tokens there is no first and last index to compare, so the test looks at the span
// itself, whose file must be empty.
TEST(Spans, AnEmptyFileHasTheEmptySpan) {
  const SourceFile file("");
  // An empty source is a successful parse and not an error; without that there would be no root to
  // ask for its span.
  ASSERT_TRUE(file.ok());
  EXPECT_TRUE(file.root().span().file.empty());
}

// Each form parses the body anew; a nested unit is parsed once, however deep, and the noted
// failures of a unit that cannot end are not multiplied by the levels above it.
TEST(Nesting, UnclosedNestedModulesFailAtTheEnd) {
  std::string source;
  // Each m() has empty parentheses and so takes the non-ANSI form, and no endmodule follows, which
  // makes every module the body content of the one before it, 400 levels deep.
  for (int i = 0; i < 400; ++i) source += "module m(); ";
  const SourceFile file(source);
  ASSERT_FALSE(file.ok());
  // No token was found at the point of failure, which means that the parser reached the end of the
  // input and did not stop at some earlier module.
  EXPECT_FALSE(file.error().found.has_value());
  // An upper bound is enough here: the test is about the list not growing with the depth, and its
  // exact length depends on what a module body can begin with.
  EXPECT_LE(file.error().expected.size(), kMaxExpectations);
}

// Each unclosed parenthesis fails twice at the end of input, as a min:typ:max triple and alone,
// and their expectations join there: the list would double at every level.
TEST(Nesting, UnclosedParenthesesKeepTheErrorBounded) {
  // The parentheses open 400 nested expressions around a single 1, and the input ends where the
  // first closing one should stand. With two failures per level the list would have doubled 400
  // times without a limit.
  const std::string source = "localparam W = " + std::string(400, '(') + "1";
  const SourceFile file(source);
  ASSERT_FALSE(file.ok());
  EXPECT_FALSE(file.error().found.has_value());
  // Equality and not an upper bound: the joined lists are certain to run into the limit at this
  // depth, so a shorter list would mean that expectations were lost in some other way.
  EXPECT_EQ(file.error().expected.size(), kMaxExpectations);
  // The cut-off list must still be useful. Its first entry is the closing parenthesis that is
  // really wanted, so trimming has to keep the beginning of the list.
  EXPECT_EQ(expected(file.error())[0], "EParen");
}

TEST(Nesting, TooDeepNestingEndsTheParse) {
  std::string source;
  // Counting from zero up to and including the limit gives kMaxNesting + 1 modules, more than the
  // limit allows.
  for (size_t i = 0; i <= kMaxNesting; ++i) source += "module m; ";
  // As many end keywords as modules, so the text is complete and nothing but its depth can make it
  // fail.
  for (size_t i = 0; i <= kMaxNesting; ++i) source += "endmodule ";
  const SourceFile file(source);
  ASSERT_FALSE(file.ok());
  // The comparison is with a list of exactly one entry: the depth message must stand alone and not
  // be mixed with the expectations that the alternatives on the way down had noted.
  EXPECT_EQ(expected(file.error()), Strings{"less deeply nested code"});

  // The innermost body still looks for a nested unit, one level further down.
  std::string deepest;
  // Starting at one and stopping before the limit gives kMaxNesting - 1 interfaces. With a limit
  // of 3 that would be two pairs, while the loops above would write four modules. Interfaces also
  // show that the limit counts nested units of more than one kind.
  for (size_t i = 1; i < kMaxNesting; ++i) deepest += "interface i; ";
  for (size_t i = 1; i < kMaxNesting; ++i) deepest += "endinterface ";
  // Guards the other side of the limit: a check that fires a level too early would refuse this
  // source, although the one above would still fail as wanted.
  EXPECT_TRUE(SourceFile(deepest).ok());
}

// Checkers nest by another route than modules and interfaces, through the items of a checker body,
// so the limit has to hold on that route as well.
TEST(Nesting, CheckersNestAsDeepAsAllowed) {
  std::string source;
  // One checker more than kMaxNesting, closed by the same number of endchecker keywords below, so
  // that the depth is the only thing wrong with the text.
  for (size_t i = 0; i <= kMaxNesting; ++i) source += "checker c; ";
  for (size_t i = 0; i <= kMaxNesting; ++i) source += "endchecker ";
  const SourceFile file(source);
  ASSERT_FALSE(file.ok());
  // The same single message as for modules, whichever kind of unit went too deep.
  EXPECT_EQ(expected(file.error()), Strings{"less deeply nested code"});
}

}  // namespace
}  // namespace kolva_parser
