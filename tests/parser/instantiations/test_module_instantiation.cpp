// Module, interface and program instances with their port connections, reached as the
// instantiation of a bind directive, which reads them all as program instantiations.
#include <gtest/gtest.h>

#include "kolva-parser/src/parser/instantiations/interface_instantiation.hpp"
#include "kolva-parser/src/parser/instantiations/module_instantiation.hpp"
#include "kolva-parser/src/parser/instantiations/program_instantiation.hpp"
#include "tests/parser/source_text/source_fixture.hpp"

namespace kolva_parser {
namespace {

using namespace kolva_syntax;
using testing::ErrorCase;
using testing::kConstant;
using testing::kExpression;
using testing::SourceFile;
using testing::Stream;
using testing::TreeCase;

// Most cases parse a whole source text with one bind directive and compare either the subtree at a
// path or the place and expectations of the error. The paths therefore go through
// ProgramInstantiation, whatever `foo` might be. The last test leaves the directive out and calls
// the module, interface and program parsers directly on the same text, to show that their trees
// differ only in names.
constexpr const char* kInstantiation = "Description/DescriptionBindDirective/BindDirective/BindInstantiation/ProgramInstantiation";
// A step without `#n` takes the first child of that name, so with several instances this path ends
// at the connections of the first one.
constexpr const char* kConnections =
    "Description/DescriptionBindDirective/BindDirective/BindInstantiation/ProgramInstantiation/HierarchicalInstance/"
    "ListOfPortConnections";

std::string name(const std::string& n) { return testing::name_expression(n); }

// The expression sits directly under the connection here, without the property and sequence nodes
// that wrap a checker's argument.
std::string ordered(const std::string& n) { return "OrderedPortConnection(" + name(n) + ")"; }

class InstanceTree : public ::testing::TestWithParam<TreeCase> {};
TEST_P(InstanceTree, IsBuilt) { testing::expect_tree(GetParam()); }

// In `top.x[1]` the index lands in the trailing Select, while the empty ConstantBitSelect after
// `top` belongs to the path itself. With two instances, `#(8)` appears once, beside the
// ProgramIdentifier, and both HierarchicalInstance nodes follow it as siblings, so the parameters
// belong to the whole instantiation and the dimension only to `u1`. A `.*` without attributes
// prints as a bare NamedPortConnection.
INSTANTIATE_TEST_SUITE_P(
    Instances, InstanceTree,
    ::testing::Values(
        TreeCase{"ordered", "bind t foo u1 (a, b);", kInstantiation,
                 "ProgramInstantiation(ProgramIdentifier(foo) HierarchicalInstance(NameOfInstance(InstanceIdentifier(u1)) "
                 "ListOfPortConnections(" +
                     ordered("a") + " " + ordered("b") + ")))"},
        // The ordered form takes empty input, so empty parentheses hold one empty connection.
        TreeCase{"empty_parentheses", "bind t foo u1 ();", kConnections, "ListOfPortConnections(OrderedPortConnection)"},
        TreeCase{"empty_between_commas", "bind t foo u1 (a, , b);", kConnections,
                 "ListOfPortConnections(" + ordered("a") + " OrderedPortConnection " + ordered("b") + ")"},
        TreeCase{"empty_after_the_last_comma", "bind t foo u1 (a, );", kConnections,
                 "ListOfPortConnections(" + ordered("a") + " OrderedPortConnection)"},
        TreeCase{"attributes_before_an_ordered_connection", "bind t foo u1 ((* keep *) a);", kConnections,
                 "ListOfPortConnections(OrderedPortConnection(AttributeInstance(AttrSpec(AttrName(keep))) " + name("a") +
                     "))"},
        TreeCase{"named", "bind t foo u1 (.a(x), .b(), .d);", kConnections,
                 "ListOfPortConnections(NamedPortConnection(PortIdentifier(a) " + name("x") +
                     ") NamedPortConnection(PortIdentifier(b)) NamedPortConnection(PortIdentifier(d)))"},
        TreeCase{"wildcard_after_a_name", "bind t foo u1 (.a, .*);", kConnections,
                 "ListOfPortConnections(NamedPortConnection(PortIdentifier(a)) NamedPortConnection)"},
        TreeCase{"wildcard_keeps_its_attributes", "bind t foo u1 ((* keep *) .*);", kConnections,
                 "ListOfPortConnections(NamedPortConnection(AttributeInstance(AttrSpec(AttrName(keep)))))"},
        TreeCase{"connection_to_a_path_and_a_bit", "bind t foo u1 (.a(top.x[1]));", kConnections,
                 "ListOfPortConnections(NamedPortConnection(PortIdentifier(a) Expression(Primary(ClassQualifierOrPackageScope("
                 "ClassQualifier) HierarchicalIdentifier(top ConstantBitSelect x) Select(BitSelect(" +
                     kExpression + "))))))"},
        TreeCase{"parameters_dimensions_and_two_instances", "bind t foo #(8) u1 [3:0] (.*), u2 (x);", kInstantiation,
                 "ProgramInstantiation(ProgramIdentifier(foo) ParameterValueAssignment(ListOfParameterValueAssignments("
                 "OrderedParameterAssignment(ParamExpression(MintypmaxExpression(" +
                     kExpression +
                     "))))) HierarchicalInstance(NameOfInstance(InstanceIdentifier(u1) UnpackedDimension(ConstantRange(" +
                     kConstant + " " + kConstant +
                     "))) ListOfPortConnections(NamedPortConnection)) HierarchicalInstance(NameOfInstance("
                     "InstanceIdentifier(u2)) ListOfPortConnections(" +
                     ordered("x") + ")))"},
        TreeCase{"named_parameters", "bind t foo #(.W(8)) u1 ();",
                 std::string(kInstantiation) + "/ParameterValueAssignment",
                 "ParameterValueAssignment(ListOfParameterValueAssignments(NamedParameterAssignment(ParameterIdentifier(W) "
                 "ParamExpression(MintypmaxExpression(" +
                     kExpression + ")))))"}),
    testing::tree_case_name);

class InstanceError : public ::testing::TestWithParam<ErrorCase> {};
// Token indexes count from 0: `bind t foo u1 (` takes 0 to 4, so in `(.a(x), b)` the comma is 10
// and `b` is 11. In `(a, .b(x))` the ordered form accepts nothing after the comma, which leaves
// `)` expected at the period, token 7. Each case here passes false for `whole`, so further
// expectations after the listed ones do not fail it.
TEST_P(InstanceError, LiesWhereTheFurthestPartStopped) { testing::expect_error(GetParam()); }

// Where a connection list stops, its failed iteration is noted: the attribute instances of both
// named forms expected (*, and both expected the `.`.
INSTANTIATE_TEST_SUITE_P(
    Instances, InstanceError,
    ::testing::Values(
        ErrorCase{"ordered_after_named", "bind t foo u1 (.a(x), b);", 11, {"Paren", "Paren", "Period", "Period"}, false},
        ErrorCase{"named_after_ordered", "bind t foo u1 (a, .b(x));", 7, {"EParen"}, false},
        ErrorCase{"trailing_comma_after_named", "bind t foo u1 (.a(x), );", 11, {"Paren", "Paren", "Period", "Period"},
                  false},
        ErrorCase{"two_instances_without_a_comma", "bind t foo u1 (a) u2 (b);", 7, {"SColon"}, false},
        ErrorCase{"instance_without_parentheses", "bind t foo u1;", 4, {"Paren"}, false},
        ErrorCase{"instance_without_a_name", "bind t foo (a);", 3, {"an identifier"}, false}),
    testing::error_case_name);

// The value of a named connection is all or nothing: the group of a is dropped, and the error
// noted inside it, at y, lies furthest.
TEST(InstanceError, BrokenValueIsReportedInsideIt) {
  // The tokens from 5 on are `.`, `a`, `(`, `x`, `y`, which puts `y` at 9. An error reported where
  // the dropped group began would give 7 instead.
  const SourceFile file("bind t foo u1 (.a(x y));");
  ASSERT_FALSE(file.ok());
  EXPECT_EQ(file.stream().index_of(file.error()), 9);
  const testing::Strings got = testing::expected(file.error());
  // Other tokens could also continue the expression after `x`, so the test looks for the closing
  // parenthesis anywhere in the list and does not fix the list's length or order.
  EXPECT_NE(std::find(got.begin(), got.end(), "EParen"), got.end());
}

// The three instantiations read one syntax and differ only in the kinds of the record and of
// its first member.
TEST(Instantiation, ModuleInterfaceAndProgramAreOneRecordUnderThreeKinds) {
  // Each parser advances the cursor of the input it is given, so each gets its own stream and
  // starts at `bar`. The explicit string_view picks the constructor that lexes source text. The
  // streams also own the arenas behind their inputs, so they have to stay alive while the trees
  // are printed.
  Stream module_stream{std::string_view("bar i1 ();")};
  Stream interface_stream{std::string_view("bar i1 ();")};
  Stream program_stream{std::string_view("bar i1 ();")};
  // These calls bypass `parse`, so nothing here is compared with the plain parse, and the function
  // called is what decides the kind of the record.
  const Parsed<ModuleInstantiation*> as_module = module_instantiation_parser(module_stream.in);
  const Parsed<InterfaceInstantiation*> as_interface = interface_instantiation_parser(interface_stream.in);
  const Parsed<ProgramInstantiation*> as_program = program_instantiation_parser(program_stream.in);
  // This has to stop the test on failure, because the results are dereferenced below.
  ASSERT_TRUE(as_module && as_interface && as_program);
  // The part common to all three trees. The empty parentheses still hold one empty ordered
  // connection.
  const std::string instance = "HierarchicalInstance(NameOfInstance(InstanceIdentifier(i1)) ListOfPortConnections(OrderedPortConnection))";
  EXPECT_EQ(testing::tree(*as_module), "ModuleInstantiation(ModuleIdentifier(bar) " + instance + ")");
  EXPECT_EQ(testing::tree(*as_interface), "InterfaceInstantiation(InterfaceIdentifier(bar) " + instance + ")");
  EXPECT_EQ(testing::tree(*as_program), "ProgramInstantiation(ProgramIdentifier(bar) " + instance + ")");
  // The text `bar i1 ();` is 10 bytes long and the end of a span is exclusive, so 10 means that
  // the record covers its semicolon. Stopping at the closing parenthesis would give 9.
  EXPECT_EQ(Node(*as_program).span().bytes.end, 10u);
}

}  // namespace
}  // namespace kolva_parser
