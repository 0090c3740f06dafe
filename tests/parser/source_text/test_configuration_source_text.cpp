// Configurations: the design statement, the rules and their clauses.
#include <gtest/gtest.h>

#include "kolva-syntax/generated/source_text/configuration_source_text.hpp"
#include "tests/parser/source_text/source_fixture.hpp"

namespace kolva_parser {
namespace {

using namespace kolva_syntax;
using testing::ErrorCase;
using testing::kConstant;
using testing::kDecimal;
using testing::SourceFile;
using testing::TreeCase;

// Tests how configurations are parsed, in three ways: the shape of the tree, the place and content
// of errors, and the records behind the nodes. The two tables pair a short source with its
// expected outcome, and the helpers expect_tree and expect_error take each entry from there. The
// later tests build a SourceFile themselves, because the variant of a record and the token span of
// a node don't show in the tree text. They assert ok() before they reach for a node, and no state
// passes from one test to another.
class ConfigTree : public ::testing::TestWithParam<TreeCase> {};
TEST_P(ConfigTree, IsBuilt) { testing::expect_tree(GetParam()); }

constexpr const char* kConfig = "Description/ConfigDeclaration";
// A path step without a number takes the first node of that name, and #2 takes the second. Only
// nodes of the same name count: in the label case ConfigIdentifier#2 skips both cfg and the
// DesignStatement and lands on other.
constexpr const char* kRule = "Description/ConfigDeclaration/ConfigRuleStatement";
// The subtree of a plain decimal value such as 16. It fixes the nesting but not the digits, which
// is why the values 1, 2 and 3 of .M(1:2:3) can all be matched with the same kDecimal.
const std::string kValue = "ParamExpression(MintypmaxExpression(Expression(Primary(" + kDecimal + "))))";

// Keywords and punctuation get no node here, so an empty part shows as a missing child: a bare
// liblist gives a LiblistClause without children, and .DEPTH() an assignment with nothing but its
// name. GoogleTest needs the generated test names to be unique and made of letters, digits and
// underscores, so the case names keep to that.
INSTANTIATE_TEST_SUITE_P(
    Configurations, ConfigTree,
    ::testing::Values(
        TreeCase{"smallest", "config cfg; design top; endconfig", kConfig,
                 "ConfigDeclaration(ConfigIdentifier(cfg) DesignStatement(CellIdentifier(top)))"},
        TreeCase{"parameter_library_default_rule_and_label",
                 "config cfg; localparam W = 8; design work.top; default liblist work lib2; endconfig : cfg", kConfig,
                 "ConfigDeclaration(ConfigIdentifier(cfg) LocalParameterDeclaration(DataTypeOrImplicit(ImplicitDataType) "
                 "ListOfParamAssignments(ParamAssignment(ParameterIdentifier(W) ConstantParamExpression("
                 "ConstantMintypmaxExpression(" +
                     kConstant +
                     "))))) DesignStatement(LibraryIdentifier(work) CellIdentifier(top)) "
                     "ConfigRuleStatement(DefaultClause LiblistClause(LibraryIdentifier(work) LibraryIdentifier(lib2))) "
                     "ConfigIdentifier(cfg))"},
        TreeCase{"design_of_no_cells", "config cfg; design ; endconfig", kConfig,
                 "ConfigDeclaration(ConfigIdentifier(cfg) DesignStatement)"},
        // An identifier followed by . is always a library.
        TreeCase{"design_of_two_cells", "config cfg; design a.b top2; endconfig",
                 "Description/ConfigDeclaration/DesignStatement",
                 "DesignStatement(LibraryIdentifier(a) CellIdentifier(b) CellIdentifier(top2))"},
        TreeCase{"label_is_not_compared", "config cfg; design top; endconfig : other",
                 "Description/ConfigDeclaration/ConfigIdentifier#2", "ConfigIdentifier(other)"},
        TreeCase{"instance_path_and_empty_library_list", "config cfg; design top; instance top.u1.u2 liblist; endconfig",
                 kRule,
                 "ConfigRuleStatement(InstClause(InstName(TopmoduleIdentifier(top) InstanceIdentifier(u1) "
                 "InstanceIdentifier(u2))) LiblistClause)"},
        TreeCase{"use_of_a_cell_from_a_configuration",
                 "config cfg; design top; instance top.u1 use lib3.adder : config; endconfig", kRule,
                 "ConfigRuleStatement(InstClause(InstName(TopmoduleIdentifier(top) InstanceIdentifier(u1))) "
                 "UseClause(LibraryIdentifier(lib3) CellIdentifier(adder)))"},
        TreeCase{"use_of_parameters", "config cfg; design top; cell lib1.ram use .WIDTH(16), .DEPTH(); endconfig", kRule,
                 "ConfigRuleStatement(CellClause(LibraryIdentifier(lib1) CellIdentifier(ram)) UseClause("
                 "NamedParameterAssignment(ParameterIdentifier(WIDTH) " +
                     kValue + ") NamedParameterAssignment(ParameterIdentifier(DEPTH))))"},
        TreeCase{"use_of_a_cell_with_parameters", "config cfg; design top; cell ram use lib2.ram2 .WIDTH(16); endconfig",
                 kRule,
                 "ConfigRuleStatement(CellClause(CellIdentifier(ram)) UseClause(LibraryIdentifier(lib2) "
                 "CellIdentifier(ram2) NamedParameterAssignment(ParameterIdentifier(WIDTH) " +
                     kValue + ")))"},
        // A keyword type is no expression, and $ is a primary of one.
        TreeCase{"parameter_values_of_every_kind", "config cfg; design top; cell ram use .T(int), .N($), .M(1:2:3); endconfig",
                 "Description/ConfigDeclaration/ConfigRuleStatement/UseClause",
                 "UseClause(NamedParameterAssignment(ParameterIdentifier(T) ParamExpression(DataType(IntegerAtomType))) "
                 "NamedParameterAssignment(ParameterIdentifier(N) ParamExpression(MintypmaxExpression(Expression("
                 "Primary)))) NamedParameterAssignment(ParameterIdentifier(M) ParamExpression(MintypmaxExpression("
                 "Expression(Primary(" +
                     kDecimal + ")) Expression(Primary(" + kDecimal + ")) Expression(Primary(" + kDecimal + "))))))"}),
    testing::tree_case_name);

class ConfigError : public ::testing::TestWithParam<ErrorCase> {};
TEST_P(ConfigError, LiesWhereTheFurthestPartStopped) { testing::expect_error(GetParam()); }

// The number is the zero-based index of a token, not a byte offset: in config cfg; design lib.;
// the semicolon after the period is token 6. The list keeps duplicates, so after a bare use it
// names an identifier twice.
INSTANTIATE_TEST_SUITE_P(
    Configurations, ConfigError,
    ::testing::Values(
        ErrorCase{"library_without_cell", "config cfg; design lib.; endconfig", 6, {"an identifier"}},
        // The default rule takes only a library list.
        ErrorCase{"default_rule_with_use", "config cfg; design top; default use lib2.ram2; endconfig", 7, {"Liblist"}},
        ErrorCase{"use_of_nothing", "config cfg; design top; instance top use; endconfig", 9,
                  {"an identifier", "an identifier", "Period", "Colon"}},
        ErrorCase{"use_of_only_the_suffix", "config cfg; design top; instance top use : config; endconfig", 9,
                  {"an identifier", "an identifier", "Period"}},
        ErrorCase{"use_of_a_library_without_cell", "config cfg; design top; instance top use lib2.; endconfig", 11,
                  {"an identifier"}},
        // A cell right before its parameters reads as a library: ram is the library, WIDTH the cell.
        ErrorCase{"use_of_a_cell_without_library_and_with_parameters",
                  "config cfg; design top; cell ram use ram .WIDTH(16); endconfig", 12, {"Period", "Colon", "SColon"}},
        ErrorCase{"name_without_semicolon", "config cfg design top; endconfig", 2, {"SColon"}},
        ErrorCase{"parameter_without_semicolon", "config cfg; localparam W = 8 design top; endconfig", 7,
                  {"Comma", "SColon"}},
        ErrorCase{"rule_without_semicolon", "config cfg; design top; instance top liblist a endconfig", 10,
                  {"an identifier", "SColon"}},
        ErrorCase{"no_rule", "config cfg; design top; foo; endconfig", 6, {"Endconfig", "Default", "Instance", "Cell"}}),
    testing::error_case_name);

// Fetches the typed record behind the first configuration. The cast isn't checked at run time, so
// the path and the record type must change together. Callers assert ok() first and keep the
// SourceFile alive while they use the pointer.
const ConfigDeclaration* config_of(const SourceFile& file) {
  return static_cast<const ConfigDeclaration*>(testing::at(file.root(), "Description/ConfigDeclaration")->record);
}

// Instance and cell rules each come with a library list and with a use clause, which makes four
// variants; the default rule adds the fifth, as it takes a library list only.
TEST(ConfigRules, TheClausesDecideTheVariant) {
  using Alt = ConfigRuleStatement::Alt;
  const SourceFile file(
      "config cfg; design top; default liblist a; instance t liblist b; instance t use c; cell d liblist e; "
      "cell f use g; endconfig");
  ASSERT_TRUE(file.ok());
  const List<ConfigRuleStatement*> rules = config_of(file)->config_rule_statements;
  // Must stop the test on a wrong count, since the loop below indexes five rules without a further
  // check.
  ASSERT_EQ(rules.size(), 5u);
  // In the order in which the source writes the rules.
  const Alt alts[] = {Alt::Default, Alt::InstLiblist, Alt::InstUse, Alt::CellLiblist, Alt::CellUse};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(rules[i]->alt, alts[i]) << i;
}

TEST(UseClause, TheGroupsFoundDecideTheVariant) {
  using Alt = UseClause::Alt;
  // The third rule names a library because a lone cell before .P(1) would itself be read as the
  // library.
  const SourceFile file(
      "config cfg; design top; cell a use x; cell b use .P(1); cell c use l.x .P(1) : config; endconfig");
  ASSERT_TRUE(file.ok());
  const List<ConfigRuleStatement*> rules = config_of(file)->config_rule_statements;
  ASSERT_EQ(rules.size(), 3u);
  EXPECT_EQ(rules[0]->cell_use->_1->alt, Alt::Cell);
  EXPECT_EQ(rules[1]->cell_use->_1->alt, Alt::Named);
  const UseClause* both = rules[2]->cell_use->_1;
  // Ends the test on another variant, before cell_named is dereferenced.
  ASSERT_EQ(both->alt, Alt::CellNamed);
  EXPECT_NE(both->cell_named->_1, nullptr);
  EXPECT_NE(both->cell_named->_5, nullptr);
}

// The : config suffix has no node of its own, so only the span shows that it was read. Counting
// from config as token 0, use is token 8, adder 11 and the second config 13. The range includes
// its last token, so it would end at 11 if the suffix were left out.
TEST(ConfigSpans, TheSuffixWidensTheUseClause) {
  const SourceFile file("config cfg; design top; instance top use lib3.adder : config; endconfig");
  ASSERT_TRUE(file.ok());
  const auto use = testing::at(file.root(), "Description/ConfigDeclaration/ConfigRuleStatement/UseClause");
  EXPECT_EQ(file.stream().token_range(*use), std::make_pair(size_t{8}, size_t{13}));
}

}  // namespace
}  // namespace kolva_parser
