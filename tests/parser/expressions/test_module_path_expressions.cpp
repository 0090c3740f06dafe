// Module path expressions and net lvalues, read by their own parsers: no construct that reaches
// them from a whole file parses yet.
#include <gtest/gtest.h>

#include <algorithm>

#include "kolva-parser/src/parser/expressions/expression_left_side_values.hpp"
#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "tests/parser/parse_fixture.hpp"

namespace kolva_parser {
namespace {

using namespace kolva_syntax;
using namespace testing;

// A tree with only the nodes that matter: a node without children is the source text it spans,
// a node of one child is that child, a node that spans nothing is left out.
std::string brief(const Stream& s, Node node) {
  std::vector<Node> children;
  for (const Node& child : node.children()) {
    // An empty file name marks a node that spans nothing. Dropping it here, before the children
    // are counted, lets a node with one real child still collapse into that child.
    if (!child.span().file.empty()) children.push_back(child);
  }
  // This strips the chains of wrappers around an operand, so a name deep in several nodes prints
  // as the name alone. Brackets and commas vanish as well once a node has several children: {a, b}
  // prints as ModulePathConcatenation(a b).
  if (children.size() == 1) return brief(s, children[0]);
  if (children.empty()) {
    const auto [first, last] = s.token_range(node);
    std::string out;
    // The range includes its last token, hence <=. The tokens are joined without spaces, whatever
    // the source had between them.
    for (size_t i = first; i <= last; ++i) {
      const Token& t = s.token_at(i);
      // Kinds that carry text differ from token to token and print what was written; the others
      // print the fixed spelling of their kind.
      out += carries_text(t.kind) ? t.text : t.as_str();
    }
    return out;
  }
  std::string out = std::string(node.name()) + "(";
  for (size_t i = 0; i < children.size(); ++i) out += std::string(i == 0 ? "" : " ") + brief(s, children[i]);
  return out + ")";
}

struct Case {
  const char* name;
  const char* source;
  // For ModulePath this is the text brief gives, for NetLvalue the whole text tree gives.
  const char* tree;
};

std::string case_name(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

class ModulePath : public ::testing::TestWithParam<Case> {};

TEST_P(ModulePath, BindsByTheOperatorsOfPaths) {
  Stream s{std::string_view(GetParam().source)};
  // With 0 the parser also takes || and the conditional, as the rows below need.
  const Parsed<ModulePathExpression*> e = module_path_expression_bp_parser(s.in, 0);
  ASSERT_TRUE(e);
  EXPECT_EQ(brief(s, Node(*e)), GetParam().tree);
}

// The nesting shows which operator binds tighter: in a | b & c the right operand is itself
// ModulePathExpression(b & c), while a & b | c nests on the left. A conditional chain nests in its
// last branch.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModulePath,
    ::testing::Values(Case{"equality_before_and", "a == 1'b1 && b", "ModulePathExpression(ModulePathExpression(a == 1'b1) && b)"},
                      Case{"and_before_or", "a & b | c", "ModulePathExpression(ModulePathExpression(a & b) | c)"},
                      Case{"or_after_and", "a | b & c", "ModulePathExpression(a | ModulePathExpression(b & c))"},
                      Case{"logical", "a && b || c && d",
                           "ModulePathExpression(ModulePathExpression(a && b) || ModulePathExpression(c && d))"},
                      Case{"unary", "!a", "ModulePathExpression(! a)"},
                      Case{"parenthesised_unary", "!(!a)", "ModulePathExpression(! ModulePathExpression(! a))"},
                      Case{"conditional", "a ? b : c", "ModulePathConditionalExpression(a b c)"},
                      Case{"conditional_chain", "a ? b : c ? d : e",
                           "ModulePathConditionalExpression(a b ModulePathConditionalExpression(c d e))"},
                      Case{"condition_of_or", "a || b ? c : d",
                           "ModulePathConditionalExpression(ModulePathExpression(a || b) c d)"},
                      Case{"concatenation", "{a, b}", "ModulePathConcatenation(a b)"},
                      Case{"multiple_concatenation", "{2{a}}", "ModulePathMultipleConcatenation(2 a)"},
                      Case{"mintypmax", "(1:2:3)", "ModulePathMintypmaxExpression(1 2 3)"},
                      Case{"system_call", "$sampled(a)", "SystemTfCall($sampled a)"},
                      Case{"number", "4'b1010", "4'b1010"}),
    case_name);

struct StopCase {
  const char* name;
  const char* source;
  // Each row wants 1: the first name alone is a complete path expression, so the parser succeeds
  // and leaves the rest unread. In a === b that holds although == is an operator of paths.
  size_t consumed;
};

class ModulePathStop : public ::testing::TestWithParam<StopCase> {};

// An operator of expressions that is none of paths ends the path expression before it.
TEST_P(ModulePathStop, EndsBeforeWhatIsNoPathOperator) {
  Stream s{std::string_view(GetParam().source)};
  ASSERT_TRUE(module_path_expression_bp_parser(s.in, 0));
  EXPECT_EQ(s.position(), GetParam().consumed);
}

// The suffix comes from a lambda because case_name takes a Case, not a StopCase.
INSTANTIATE_TEST_SUITE_P(Cases, ModulePathStop,
                         ::testing::Values(StopCase{"plus", "a + b", 1}, StopCase{"less", "a < b", 1},
                                           StopCase{"case_equality", "a === b", 1}, StopCase{"call", "f(a)", 1},
                                           StopCase{"member", "a.b", 1}),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// The second ! is token 1, where a primary is needed. In parentheses the same operand is a
// primary, which is why !(!a) parses in the table above.
TEST(ModulePath, AUnaryOperandIsAPrimary) {
  Stream s{std::string_view("!!a")};
  EXPECT_FALSE(module_path_expression_bp_parser(s.in, 0));
  EXPECT_EQ(s.index_of(s.in.failure()), 1);
}

TEST(ModulePath, ATrailingCommaIsGivenBack) {
  Stream s{std::string_view("{a, }")};
  EXPECT_FALSE(module_path_expression_bp_parser(s.in, 0));
  // The comma is token 2. Since it is given back, the failure lies on it and not on the brace
  // after it.
  EXPECT_EQ(s.index_of(s.in.failure()), 2);
  const Strings wanted = expected(s.in.failure());
  // The closing brace may stand anywhere among the expectations, so the list is searched and not
  // compared.
  EXPECT_NE(std::find(wanted.begin(), wanted.end(), "EBrace"), wanted.end());
}

class NetLvalue : public ::testing::TestWithParam<Case> {};

TEST_P(NetLvalue, TakesItsForm) {
  Stream s{std::string_view(GetParam().source)};
  // The type is qualified because inside this test the bare name means the fixture, not the syntax
  // node.
  const Parsed<kolva_syntax::NetLvalue*> lvalue = net_lvalue_parser(s.in);
  ASSERT_TRUE(lvalue);
  EXPECT_EQ(tree(*lvalue), GetParam().tree);
  // Each source is a single lvalue, so nothing may be left over.
  EXPECT_EQ(s.in.remaining(), 0u);
}

// Leaves SelectionNetLvalue open: a row adds the ConstantSelect and closes it. It is a macro
// because Case holds plain character pointers, and adjacent literals join at compile time, so name
// must be a string literal.
#define KOLVA_NET(name) \
  "SelectionNetLvalue(PsOrHierarchicalNetIdentifier(HierarchicalNetIdentifier(HierarchicalIdentifier(" name "))) "

// A name without a select still has a ConstantSelect holding a ConstantBitSelect, and $root leaves
// no node of its own in the tree.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetLvalue,
    ::testing::Values(
        Case{"name", "a", "NetLvalue(" KOLVA_NET("a") "ConstantSelect(ConstantBitSelect)))"},
        Case{"package_scoped", "p::n",
             "NetLvalue(SelectionNetLvalue(PsOrHierarchicalNetIdentifier(PackageScope(PackageIdentifier(p)) "
             "NetIdentifier(n)) ConstantSelect(ConstantBitSelect)))"},
        Case{"root_path", "$root.top.n",
             "NetLvalue(" KOLVA_NET("top ConstantBitSelect n") "ConstantSelect(ConstantBitSelect)))"},
        Case{"nested", "{a, {x, y}}",
             "NetLvalue(NestedNetLvalue(NetLvalue(" KOLVA_NET("a") "ConstantSelect(ConstantBitSelect))) "
             "NetLvalue(NestedNetLvalue(NetLvalue(" KOLVA_NET("x") "ConstantSelect(ConstantBitSelect))) NetLvalue(" KOLVA_NET(
                 "y") "ConstantSelect(ConstantBitSelect)))))))"},
        Case{"assignment_pattern", "int'{a}",
             "NetLvalue(AssignmentNetLvalue(AssignmentPatternExpressionType(IntegerAtomType) "
             "AssignmentPatternNetLvalue(NetLvalue(" KOLVA_NET("a") "ConstantSelect(ConstantBitSelect))))))"}),
    case_name);

#undef KOLVA_NET

// T is a complete net lvalue by itself, so the parser succeeds after one token and leaves the
// pattern unread. The keyword int cannot be a net's name, so int'{a} in the table takes the
// pattern form.
TEST(NetLvalue, ATypedPatternOfANameIsTheName) {
  Stream s{std::string_view("T'{a, b}")};
  ASSERT_TRUE(net_lvalue_parser(s.in));
  EXPECT_EQ(s.position(), 1u);
}

TEST(NetLvalue, NeedsAFirstMember) {
  Stream s{std::string_view("{}")};
  EXPECT_FALSE(net_lvalue_parser(s.in));
  // The failure lies on the closing brace, token 1, where the first member should begin.
  EXPECT_EQ(s.index_of(s.in.failure()), 1);
}

}  // namespace
}  // namespace kolva_parser
