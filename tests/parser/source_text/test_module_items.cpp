// Bind directives: their two forms, targets and instantiations, at the top of a file and among
// the items of modules and interfaces.
#include <gtest/gtest.h>

#include "kolva-parser/src/parser/source_text/module_items.hpp"
#include "tests/parser/source_text/source_fixture.hpp"

namespace kolva_parser {
namespace {

using namespace kolva_syntax;
using testing::ErrorCase;
using testing::kConstant;
using testing::SourceFile;
using testing::Stream;
using testing::Strings;
using testing::TreeCase;

constexpr const char* kDirective = "Description/DescriptionBindDirective/BindDirective";

// chk u(a); as the bind directive reads it: a program instantiation.
const std::string kProgram =
    "BindInstantiation(ProgramInstantiation(ProgramIdentifier(chk) HierarchicalInstance(NameOfInstance("
    "InstanceIdentifier(u)) ListOfPortConnections(OrderedPortConnection(" +
    testing::name_expression("a") + ")))))";

std::string target(const std::string& path, const std::string& select = "ConstantBitSelect") {
  return "BindTargetInstance(HierarchicalIdentifier(" + path + ") " + select + ")";
}

class BindTree : public ::testing::TestWithParam<TreeCase> {};
TEST_P(BindTree, IsBuilt) { testing::expect_tree(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Directives, BindTree,
    ::testing::Values(
        // Without a list every target is an instance, a lone module name too.
        TreeCase{"module_name_is_an_instance", "bind m chk u(a);", kDirective,
                 "BindDirective(" + target("m") + " " + kProgram + ")"},
        TreeCase{"path", "bind top.u1 chk u(a);", kDirective,
                 "BindDirective(" + target("top ConstantBitSelect u1") + " " + kProgram + ")"},
        // The select after the last name is the target's own.
        TreeCase{"select_after_the_path", "bind top.u[2] chk u(a);", kDirective,
                 "BindDirective(" + target("top ConstantBitSelect u", "ConstantBitSelect(" + kConstant + ")") + " " +
                     kProgram + ")"},
        TreeCase{"scope_with_instances", "bind m : u1, u2 chk u(a);", kDirective,
                 "BindDirective(BindTargetScope(ModuleIdentifier(m)) BindTargetInstanceList(" + target("u1") + " " +
                     target("u2") + ") " + kProgram + ")"},
        TreeCase{"scoped_checker", "bind m pkg::chk ck(a);", std::string(kDirective) + "/BindInstantiation",
                 "BindInstantiation(CheckerInstantiation(PsCheckerIdentifier(PackageScope(PackageIdentifier(pkg)) "
                 "CheckerIdentifier(chk)) NameOfInstance(InstanceIdentifier(ck)) ListOfCheckerPortConnections("
                 "OrderedCheckerPortConnection(PropertyActualArg(PropertyExpr(SequenceExpr(ExpressionOrDist(" +
                     testing::name_expression("a") + "))))))))"},
        TreeCase{"attributes", "(* k *) bind m chk u(a);", "Description",
                 "Description(DescriptionBindDirective(AttributeInstance(AttrSpec(AttrName(k))) BindDirective(" +
                     target("m") + " " + kProgram + ")))"},
        TreeCase{"module_item", "module top; bind m chk u(a); endmodule",
                 "Description/ModuleDeclaration/ModuleDeclarationAnsi/NonPortModuleItem",
                 "NonPortModuleItem(ModuleOrGenerateItem(ModuleCommonItem(BindDirective(" + target("m") + " " +
                     kProgram + "))))"},
        TreeCase{"interface_item", "interface i; bind m : u1 chk u(a); endinterface",
                 "Description/InterfaceDeclaration/InterfaceDeclarationAnsi/NonPortInterfaceItem",
                 "NonPortInterfaceItem(InterfaceOrGenerateItem(ModuleCommonItem(BindDirective(BindTargetScope("
                 "ModuleIdentifier(m)) BindTargetInstanceList(" +
                     target("u1") + ") " + kProgram + "))))"}),
    testing::tree_case_name);

// The instantiation ends in its own ;, and the directive's ; after it may be left out.
TEST(BindDirective, TakesASecondSemicolonAsItsOwn) {
  for (const char* source : {"bind m chk u(a);;", "module top; bind m chk u(a);; endmodule"}) {
    const SourceFile file(source);
    ASSERT_TRUE(file.ok()) << source;
  }
  const SourceFile file("bind m chk u(a);; bind n chk v(b);");
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(file.stream().token_range(*testing::at(file.root(), kDirective)), (std::pair<size_t, size_t>{0, 8}));
  EXPECT_EQ(file.stream().token_range(*testing::at(file.root(), "Description#2/DescriptionBindDirective")),
            (std::pair<size_t, size_t>{9, 16}));
}

class BindError : public ::testing::TestWithParam<ErrorCase> {};
TEST_P(BindError, LiesWhereTheFurthestPartStopped) { testing::expect_error(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Directives, BindError,
    ::testing::Values(
        // Both forms expect a name there, the instance form also the $root that may open its path.
        ErrorCase{"no_target", "bind ;", 1, {"an identifier", "an identifier", "an identifier", "DollarRoot", "an identifier"}},
        ErrorCase{"unfinished_instantiation", "bind m chk u(a)", -1, {"SColon"}, false},
        // The list takes the checker's name, and the instance's name is read as the checker's.
        ErrorCase{"list_without_a_target", "bind m : u1, chk u(a);", 7, {"an identifier"}, false}),
    testing::error_case_name);

TEST(BindDirective, BothFormsExpectTheKeyword) {
  Stream s{std::string_view("m chk u(a);")};
  EXPECT_FALSE(bind_directive_parser(s.in));
  EXPECT_EQ(s.index_of(s.in.failure()), 0);
  EXPECT_EQ(testing::expected(s.in.failure()), (Strings{"Bind", "Bind"}));
}

}  // namespace
}  // namespace kolva_parser
