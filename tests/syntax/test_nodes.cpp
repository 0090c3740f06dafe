// The node-kind table and the traversal that the generated shapes drive.
#include <gtest/gtest.h>

#include <string>

#include "kolva-syntax/generated/nodes.hpp"
#include "kolva-syntax/src/iter.hpp"

namespace kolva_syntax {
namespace {

// Builds syntax records by hand in an arena, wraps them in Node and reads back names, children and
// spans, which the generated tables drive. A record refers to its parts and token spans by
// address, so those must stay alive until the Node has been read. Byte positions are picked so
// that a member skipped or wrongly counted gives another start, end or child list.
TEST(NodeKinds, NamesFollowTheFixedNumbers) {
  EXPECT_EQ(kNodeKindCount, 770u);
  EXPECT_STREQ(node_kind_name(NodeKind{0}), "GateInstantiation");
  EXPECT_STREQ(node_kind_name(NodeKind{44}), "SourceText");
  EXPECT_STREQ(node_kind_name(NodeKind{768}), "PathDelayExpression");
  // These are spot checks near both ends of the table and inside it. A kind put in ahead of one of
  // them would move the names after it to other numbers and fail here.
  EXPECT_EQ(static_cast<int>(NodeKind::Identifier), 316);
}

class IdentifierTree : public ::testing::Test {
 protected:
  // The Lexeme keeps the address it is given, so the span passed in must outlive the record; a
  // temporary would leave it dangling.
  Identifier* identifier(const TokenSpan& span) { return Identifier::make_simple(arena, Lexeme{&span}); }
  Arena arena;
  SpanPlace place{"top.sv"};
  // Points at place, which is declared above it so that it is built first and destroyed last.
  TokenSpan name_span{&place, 10, 13};
};

TEST_F(IdentifierTree, LeafHasNoChildrenAndItsTokenSpan) {
  // The payload of this alternative is a token, not a node. It gives no child, yet the range
  // 10..13 comes from it.
  Node node(identifier(name_span));
  EXPECT_STREQ(node.name(), "Identifier");
  EXPECT_TRUE(node.children().empty());
  EXPECT_EQ(node.span().bytes.start, 10u);
  EXPECT_EQ(node.span().bytes.end, 13u);
}

TEST_F(IdentifierTree, WrapperHasTheWrappedNodeAsOnlyChild) {
  Identifier* inner = identifier(name_span);
  // The wrapper holds no token of its own, so the start of 10 can only come from the record it
  // wraps.
  auto* wrapper = arena.make<ModuleIdentifier>(inner);
  const NodeIter children = Node(wrapper).children();
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(children[0], Node(inner));
  EXPECT_EQ(Node(wrapper).span().bytes.start, 10u);
}

TEST_F(IdentifierTree, VariableWrapperNestsTwoLevels) {
  auto* variable = arena.make<VariableIdentifier>(identifier(name_span));
  auto* outer = arena.make<ClassVariableIdentifier>(variable);
  const NodeIter children = Node(outer).children();
  ASSERT_EQ(children.size(), 1u);
  EXPECT_STREQ(children[0].name(), "VariableIdentifier");
  // children() goes down one level only: the Identifier is reached by asking the child for its own
  // children.
  EXPECT_STREQ(children[0].children()[0].name(), "Identifier");
}

TEST(NodeIterAppend, ExtendsLeftAndEmptiesRight) {
  Arena arena;
  const SpanPlace place{"f"};
  const TokenSpan s{&place, 0, 1};
  auto* a = arena.make<CIdentifier>(Lexeme{&s});
  auto* b = arena.make<CIdentifier>(Lexeme{&s});
  NodeIter left{Node(a)};
  NodeIter right{Node(b)};
  // The operator appends in place. Its result is dropped here, and left itself has grown from one
  // node to two.
  left + std::move(right);
  EXPECT_EQ(left.size(), 2u);
  EXPECT_TRUE(right.empty());
}

// Records of every container shape: lists of pairs, optional members, tuples inside choices.
class Containers : public ::testing::Test {
 protected:
  // The span lives in the arena, so records may keep its address for the whole test. The file is
  // only viewed, so the name passed must last as long; the tests pass literals.
  const Span* at(size_t start, size_t end, std::string_view file = "top.sv", const Span* expanded = nullptr) {
    return arena.make<Span>(file, ByteRange{start, end}, expanded, nullptr);
  }
  // The span of a token of a name or a number.
  const TokenSpan* token_at(uint32_t start, uint32_t end, std::string_view file = "top.sv") {
    // Makes a new place at each call, so two tokens of one file do not share a place here as they
    // would when made through SpanPlaces.
    return arena.make<TokenSpan>(arena.make<SpanPlace>(file), start, end);
  }
  AttrSpec* attr_spec(const TokenSpan* name) {
    auto* id = Identifier::make_simple(arena, Lexeme{name});
    // The null second member is the optional one left out, so the name alone gives the record its
    // child and its span.
    return arena.make<AttrSpec>(arena.make<AttrName>(id), nullptr);
  }
  // Mixes both kinds of span in one record: the number is a compact token span, the unit a whole
  // Span. With 9..10 and 10..12 the literal covers 9..12.
  TimeLiteral* time_literal(const TokenSpan* number, const Span* unit) {
    auto* n = arena.make<UnsignedNumber>(Lexeme{number});
    return TimeLiteral::make_unsigned(arena, arena.make<Tuple2<UnsignedNumber*, TimeUnit*>>(
                                                 n, TimeUnit::make_ns(arena, Metadata{unit})));
  }
  using TimeunitForm = Tuple4<Metadata, TimeLiteral*, Tuple2<Metadata, TimeLiteral*>*, Metadata>;

  Arena arena;
};

TEST_F(Containers, ListMembersAreChildrenInOrderAndWidenTheSpan) {
  // The positions are out of source order: the first pair's name, at 1..3, lies before the
  // instance's opening token at 4..5.
  std::vector<Tuple2<Metadata, AttrSpec*>> rest{{Metadata{at(13, 14)}, attr_spec(token_at(1, 3))},
                                                 {Metadata{at(14, 15)}, attr_spec(token_at(9, 12))}};
  AttrSpec* first = attr_spec(token_at(5, 8));
  auto* instance = arena.make<AttributeInstance>(Metadata{at(4, 5)}, Metadata{at(5, 6)}, first, arena.list(rest),
                                                 Metadata{at(15, 16)}, Metadata{at(16, 17)});
  const NodeIter children = Node(instance).children();
  // One child comes from the first member and one from each pair in the list. Tokens are not
  // nodes, and a pair adds no level of its own.
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(children[0], Node(first));
  EXPECT_EQ(children[2], Node(rest[1]._1));
  // The start of 1 comes from inside the list, so it shows that the items' ranges are merged too.
  // Taking the first member's start and the last one's end would give 4..17.
  EXPECT_EQ(Node(instance).span().bytes.start, 1u);
  EXPECT_EQ(Node(instance).span().bytes.end, 17u);
}

TEST_F(Containers, AbsentOptionalGivesNoChildAndTheEmptySpan) {
  AttrSpec* attr = attr_spec(token_at(5, 8));
  EXPECT_EQ(Node(attr).children().size(), 1u);
  EXPECT_EQ(Node(attr).span().bytes.start, 5u);
  // No member here holds a token, so there is nothing to take a file from and the span stays as
  // empty as a default one.
  auto* empty = arena.make<SourceText>(TokenList{nullptr, 0}, nullptr, List<Description*>{nullptr, 0});
  EXPECT_TRUE(Node(empty).children().empty());
  EXPECT_TRUE(Node(empty).span().file.empty());
}

TEST_F(Containers, PresentOptionalPairIsLookedThrough) {
  TimeLiteral* unit = time_literal(token_at(9, 10), at(10, 12));
  TimeLiteral* precision = time_literal(token_at(15, 16), at(16, 18));
  // The optional pair is a pointer to a tuple: null means absent. When it is present, the walk
  // goes through it to the precision and skips the slash token.
  auto* slash = arena.make<Tuple2<Metadata, TimeLiteral*>>(Metadata{at(13, 14)}, precision);
  auto* with = TimeunitsDeclaration::make_timeunit(
      arena, arena.make<TimeunitForm>(Metadata{at(0, 8)}, unit, slash, Metadata{at(18, 19)}));
  auto* without = TimeunitsDeclaration::make_timeunit(
      arena, arena.make<TimeunitForm>(Metadata{at(0, 8)}, unit, nullptr, Metadata{at(12, 13)}));
  EXPECT_EQ(Node(with).children(), (NodeIter{Node(unit), Node(precision)}));
  EXPECT_EQ(Node(without).children(), (NodeIter{Node(unit)}));
  EXPECT_EQ(Node(with).span().bytes.end, 19u);
}

TEST_F(Containers, MembersInAnotherFileAreIgnored) {
  TimeLiteral* included = time_literal(token_at(0, 1, "inc.svh"), at(1, 3, "inc.svh"));
  // The keyword at 20..28 comes first and sets the file to top.sv. Were the members in inc.svh
  // merged as well, the range would be 0..41.
  auto* decl = TimeunitsDeclaration::make_timeunit(
      arena, arena.make<TimeunitForm>(Metadata{at(20, 28)}, included, nullptr, Metadata{at(40, 41, "inc.svh")}));
  const Span span = Node(decl).span();
  EXPECT_EQ(span.file, "top.sv");
  EXPECT_EQ(span.bytes.start, 20u);
  EXPECT_EQ(span.bytes.end, 28u);
}

TEST_F(Containers, AnEmptyFirstMemberTakesTheNextWithItsLinks) {
  const Span* use = at(100, 104);
  const Span* keyword = at(10, 23, "top.sv", use);
  using Precision = Tuple3<Metadata, TimeLiteral*, Metadata>;
  auto* decl = TimeunitsDeclaration::make_timeprecision(
      arena,
      arena.make<Precision>(Metadata{keyword}, time_literal(token_at(24, 25), at(25, 27)), Metadata{at(27, 28)}));
  // The attribute list is empty, so the item's span starts out empty and takes the declaration's
  // whole, link included. Within the declaration the keyword comes first and gives the link, while
  // the later tokens only widen 10..23 to 10..28.
  auto* item = arena.make<DescriptionPackageItem>(List<AttributeInstance*>{nullptr, 0},
                                                  PackageItem::make_timeunits_declaration(arena, decl));
  const Span span = Node(item).span();
  EXPECT_EQ(span.bytes.start, 10u);
  EXPECT_EQ(span.bytes.end, 28u);
  EXPECT_EQ(span.expanded_from, use);
}

// The parentheses of a named port connection hold an optional expression in the very C++ type
// of a bit select's [ expression ], whose expression is required: each is walked by its own rule.
TEST_F(Containers, OneTupleTypeOptionalInOneTableAndRequiredInAnother) {
  auto* name = Identifier::make_simple(arena, Lexeme{token_at(1, 2)});
  auto* port = arena.make<PortIdentifier>(name);
  using Group = Tuple3<Metadata, Expression*, Metadata>;
  // The expression is null, which the type alone cannot mark as allowed; the rule for a bit select
  // would take it to be there.
  auto* empty = arena.make<Group>(Metadata{at(2, 3)}, nullptr, Metadata{at(3, 4)});
  using Port = Tuple4<List<AttributeInstance*>, Metadata, PortIdentifier*, Group*>;
  auto* connection = NamedPortConnection::make_port(
      arena, arena.make<Port>(List<AttributeInstance*>{nullptr, 0}, Metadata{at(0, 1)}, port, empty));
  // The null expression adds no child, while the closing parenthesis at 3..4 still widens the span
  // to 4.
  EXPECT_EQ(Node(connection).children(), (NodeIter{Node(port)}));
  EXPECT_EQ(Node(connection).span().bytes.end, 4u);
}

}  // namespace
}  // namespace kolva_syntax
