// The node-kind table and the traversal that the generated shapes drive.
#include <gtest/gtest.h>

#include <string>

#include "kolva-syntax/generated/nodes.hpp"
#include "kolva-syntax/src/iter.hpp"

namespace kolva_syntax {
namespace {

TEST(NodeKinds, NamesFollowTheFixedNumbers) {
  EXPECT_EQ(kNodeKindCount, 769u);
  EXPECT_STREQ(node_kind_name(NodeKind{0}), "GateInstantiation");
  EXPECT_STREQ(node_kind_name(NodeKind{44}), "SourceText");
  EXPECT_STREQ(node_kind_name(NodeKind{768}), "PathDelayExpression");
  EXPECT_EQ(static_cast<int>(NodeKind::Identifier), 316);
}

struct Tokens {
  Span spans[8];
};

class IdentifierTree : public ::testing::Test {
 protected:
  Identifier* identifier(const Span& span, Text text) {
    return Identifier::make_simple(arena, arena.make<Tuple2<Text, Metadata>>(text, Metadata{&span}));
  }
  Arena arena;
  Span name_span{"top.sv", {10, 13}};
};

TEST_F(IdentifierTree, LeafHasNoChildrenAndItsTokenSpan) {
  Node node(identifier(name_span, "abc"));
  EXPECT_STREQ(node.name(), "Identifier");
  EXPECT_TRUE(node.children().empty());
  EXPECT_EQ(node.span().bytes.start, 10u);
  EXPECT_EQ(node.span().bytes.end, 13u);
}

TEST_F(IdentifierTree, WrapperHasTheWrappedNodeAsOnlyChild) {
  Identifier* inner = identifier(name_span, "m");
  auto* wrapper = arena.make<ModuleIdentifier>(inner);
  const NodeIter children = Node(wrapper).children();
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(children[0], Node(inner));
  EXPECT_EQ(Node(wrapper).span().bytes.start, 10u);
}

TEST_F(IdentifierTree, VariableWrapperNestsTwoLevels) {
  auto* variable = arena.make<VariableIdentifier>(identifier(name_span, "v"));
  auto* outer = arena.make<ClassVariableIdentifier>(variable);
  const NodeIter children = Node(outer).children();
  ASSERT_EQ(children.size(), 1u);
  EXPECT_STREQ(children[0].name(), "VariableIdentifier");
  EXPECT_STREQ(children[0].children()[0].name(), "Identifier");
}

TEST(NodeIterAppend, ExtendsLeftAndEmptiesRight) {
  Arena arena;
  Span s{"f", {0, 1}};
  auto* a = arena.make<CIdentifier>(Text("a"), Metadata{&s});
  auto* b = arena.make<CIdentifier>(Text("b"), Metadata{&s});
  NodeIter left{Node(a)};
  NodeIter right{Node(b)};
  left + std::move(right);
  EXPECT_EQ(left.size(), 2u);
  EXPECT_TRUE(right.empty());
}

}  // namespace
}  // namespace kolva_syntax
