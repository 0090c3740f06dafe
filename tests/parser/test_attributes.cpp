// Attribute instances: their trees and spans, the failures they note, the value of the last
// attribute, and nesting too deep for the stack.
#include <gtest/gtest.h>

#include "kolva-parser/src/parser/general/attributes.hpp"
#include "tests/parser/parse_fixture.hpp"

namespace kolva_parser {
namespace {

using namespace kolva_syntax;
using namespace testing;

// Tokens for streams built by hand, so that a test can name a position by counting from zero: in
// (* a *) the name is token 2 and the closing parenthesis token 4.
const Token kOpen = kw(TokenKind::Paren);
const Token kClose = kw(TokenKind::EParen);
// An attribute's brackets are two tokens each, and this one serves in both. The same * can also
// multiply, so after a value the parser has to tell the two uses apart.
const Token kStar = kw(TokenKind::Star);
const Token kEq = kw(TokenKind::Eq);
const Token kComma = kw(TokenKind::Comma);
Token n(std::string_view digits) { return Token{TokenKind::UnsignedNumber, digits}; }

// The tree of a lone number. It doesn't show the digits, so the same text stands for 1, 2 or 3 in
// the expected trees.
const char* const kOne =
    "ConstantExpression(ConstantPrimary(PrimaryLiteral(Number(IntegralNumber(DecimalNumber(UnsignedNumber))))))";

// The name becomes part of the test's name, so GoogleTest needs it to be unique within the suite
// and made of letters, digits and underscores only.
struct InstanceCase {
  const char* name;
  const char* source;
  std::string tree;
};

class Instance : public ::testing::TestWithParam<InstanceCase> {};

TEST_P(Instance, ParsesWhole) {
  Stream s{std::string_view(GetParam().source)};
  const Parsed<AttributeInstance*> instance = attribute_instance_parser(s.in);
  ASSERT_TRUE(instance);
  EXPECT_EQ(tree(*instance), GetParam().tree);
  // The tree shows no brackets, so only this check proves that the closing * and ) were consumed
  // too.
  EXPECT_EQ(s.in.remaining(), 0u);
}

// The operator is printed without its symbol, so this tree shows the shape of a product but not
// that the operator is a *.
const std::string kProduct = std::string("ConstantExpression(") + kOne + " BinaryOperator " + kOne + ")";

// The case with split brackets puts a line comment before the closing parenthesis; the \n ends
// that comment, and without it the parenthesis would be swallowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, Instance,
    ::testing::Values(
        InstanceCase{"name_only", "(* full_case *)", "AttributeInstance(AttrSpec(AttrName(full_case)))"},
        InstanceCase{"values_between_commas", "(* a, b = 1, d *)",
                     std::string("AttributeInstance(AttrSpec(AttrName(a)) AttrSpec(AttrName(b) ") + kOne +
                         ") AttrSpec(AttrName(d)))"},
        InstanceCase{"brackets_split_by_blanks_and_comments", "( /* x */ * a * // y\n )",
                     "AttributeInstance(AttrSpec(AttrName(a)))"},
        // The closing * ) ends the value of the last attribute instead of multiplying it.
        InstanceCase{"value_of_the_last_attribute", "(* a = 1 *)",
                     std::string("AttributeInstance(AttrSpec(AttrName(a) ") + kOne + "))"},
        InstanceCase{"product_as_the_last_value", "(* a = 2 * 3 *)",
                     "AttributeInstance(AttrSpec(AttrName(a) " + kProduct + "))"},
        InstanceCase{"parenthesised_product", "(* a = (2*3) *)",
                     "AttributeInstance(AttrSpec(AttrName(a) ConstantExpression(ConstantPrimary("
                     "ConstantMintypmaxExpression(" + kProduct + ")))))"},
        InstanceCase{"string_value", "(* mark_debug = \"true\" *)",
                     "AttributeInstance(AttrSpec(AttrName(mark_debug) "
                     "ConstantExpression(ConstantPrimary(PrimaryLiteral(StringLiteral(QuotedString))))))"}),
    [](const auto& info) { return std::string(info.param.name); });

// The ranges are token indexes with both ends included: nine tokens give 0 to 8. The first
// attribute is held in attr_spec and the later ones in attr_specs, so element 0 there is b = 1,
// tokens 4 to 6.
TEST(Instance, SpansFromOpeningToClosingBracket) {
  Stream s({kOpen, kStar, id("a"), kComma, id("b"), kEq, n("1"), kStar, kClose});
  const Parsed<AttributeInstance*> instance = attribute_instance_parser(s.in);
  ASSERT_TRUE(instance);
  EXPECT_EQ(s.token_range(Node(*instance)), std::make_pair(size_t{0}, size_t{8}));
  EXPECT_EQ(s.token_range(Node((*instance)->attr_spec)), std::make_pair(size_t{2}, size_t{2}));
  EXPECT_EQ(s.token_range(Node((*instance)->attr_specs[0]._1)), std::make_pair(size_t{4}, size_t{6}));
}

TEST(Repeat, InstancesInInputOrder) {
  Stream s({kOpen, kStar, id("a"), kStar, kClose, kOpen, kStar, id("b"), kStar, kClose, id("x")});
  const Parsed<List<AttributeInstance*>> instances = attribute_instance_repeat(s.in);
  ASSERT_TRUE(instances);
  ASSERT_EQ(instances->size(), 2u);
  EXPECT_EQ(tree((*instances)[1]), "AttributeInstance(AttrSpec(AttrName(b)))");
  // Two instances of five tokens each have been read, which leaves the stream at x, token 10.
  EXPECT_EQ(s.position(), 10u);
}

// An empty noted list means that only the position of the noted error is checked, not what was
// expected there.
struct NotAnInstanceCase {
  const char* name;
  std::vector<Token> tokens;
  int noted_at;
  Strings noted;
};

class NotAnInstance : public ::testing::TestWithParam<NotAnInstanceCase> {};

// A failed instance isn't a failure of the repeat: it succeeds with an empty list and puts the
// stream back at token 0. The reason survives only as the noted error, which is why that is
// checked as well.
TEST_P(NotAnInstance, GivesNoInstanceAndNotesWhy) {
  Stream s(GetParam().tokens);
  const Parsed<List<AttributeInstance*>> instances = attribute_instance_repeat(s.in);
  ASSERT_TRUE(instances);
  EXPECT_TRUE(instances->empty());
  EXPECT_EQ(s.position(), 0u);
  EXPECT_EQ(s.index_of(*s.in.noted_error()), GetParam().noted_at);
  if (!GetParam().noted.empty()) {
    EXPECT_EQ(expected(*s.in.noted_error()), GetParam().noted);
  }
}

// The noted position is where the attempt got stuck, not where it began. With (* a * b the * at 3
// is accepted as the start of the closing bracket, so the error lies at b, token 4, where only the
// parenthesis would do.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotAnInstance,
    ::testing::Values(NotAnInstanceCase{"paren_star_paren", {kOpen, kStar, kClose}, 2, {"an identifier"}},
                      NotAnInstanceCase{"no_name", {kOpen, kStar, kStar, kClose}, 2, {"an identifier"}},
                      NotAnInstanceCase{"two_names", {kOpen, kStar, id("a"), id("b"), kStar, kClose}, 3,
                                        {"Eq", "Comma", "Star"}},
                      NotAnInstanceCase{"star_without_paren", {kOpen, kStar, id("a"), kStar, id("b")}, 4, {"EParen"}},
                      // What the value expected at the * lies further on than the * expected at =.
                      NotAnInstanceCase{"missing_value", {kOpen, kStar, id("a"), kEq, kStar, kClose}, 4, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// These are the tokens of the missing_value case, but here the parser's own failure is read
// instead of the noted error. Once the value fails, the attribute ends after its name, so the
// closing * is expected at the =, token 3, while the noted error lies at token 4.
TEST(Instance, ValueThatFailsLeavesTheStarExpectedAtTheEquals) {
  Stream s({kOpen, kStar, id("a"), kEq, kStar, kClose});
  EXPECT_FALSE(attribute_instance_parser(s.in));
  EXPECT_EQ(s.index_of(s.in.failure()), 3);
  EXPECT_EQ(expected(s.in.failure()), Strings{"Star"});
}

// (* a = ... *) with `depth` levels of `open` before the innermost value and `close` after it.
std::vector<Token> nested_value(size_t depth, const std::vector<Token>& open, const std::vector<Token>& close) {
  std::vector<Token> tokens{kOpen, kStar, id("a"), kEq};
  for (size_t i = 0; i < depth; ++i) tokens.insert(tokens.end(), open.begin(), open.end());
  // With depth 2 and plain parentheses the whole list reads (* a = ((1)) *).
  tokens.push_back(n("1"));
  for (size_t i = 0; i < depth; ++i) tokens.insert(tokens.end(), close.begin(), close.end());
  tokens.insert(tokens.end(), {kStar, kClose});
  return tokens;
}

// - (* b = ... *) 1: a unary operator whose attribute value holds the next level.
const std::vector<Token> kUnaryWithAttributeOpen{kw(TokenKind::Minus), kOpen, kStar, id("b"), kEq};
// The number after the closing bracket is the operand of the minus that opened the level. Depth 1
// gives (* a = - (* b = 1 *) 1 *).
const std::vector<Token> kUnaryWithAttributeClose{kStar, kClose, n("1")};

struct DeepCase {
  const char* name;
  std::vector<Token> open;
  std::vector<Token> close;
};

class TooDeep : public ::testing::TestWithParam<DeepCase> {};

TEST_P(TooDeep, EndsTheParseCleanly) {
  Stream s(nested_value(100000, GetParam().open, GetParam().close));
  const Parsed<List<AttributeInstance*>> instances = attribute_instance_repeat(s.in);
  // An ordinary failure would end the repeat with an empty list, as in NotAnInstance. A cut has to
  // come out through the repeat, or the nesting error would pass for a missing attribute.
  ASSERT_TRUE(instances.is_cut());
  EXPECT_EQ(expected(s.in.failure()), Strings{"less deeply nested code"});
}

INSTANTIATE_TEST_SUITE_P(Cases, TooDeep,
                         ::testing::Values(DeepCase{"parentheses", {kOpen}, {kClose}},
                                           DeepCase{"attribute_values", kUnaryWithAttributeOpen,
                                                    kUnaryWithAttributeClose}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Nesting, TheLimitIsReachedButNotPassed) {
  // The attribute value is one level, and each unary operator's attribute value one more.
  Stream deepest(nested_value(kMaxNesting - 1, kUnaryWithAttributeOpen, kUnaryWithAttributeClose));
  ASSERT_TRUE(attribute_instance_parser(deepest.in));
  EXPECT_EQ(deepest.in.remaining(), 0u);
  // One level more than above: the outer value and kMaxNesting operators make kMaxNesting + 1.
  Stream beyond(nested_value(kMaxNesting, kUnaryWithAttributeOpen, kUnaryWithAttributeClose));
  EXPECT_TRUE(attribute_instance_parser(beyond.in).is_cut());
}

// Each parenthesised level is tried as a min:typ:max triple before it is read alone; without
// remembering the first attempt, this depth would take 2^499 attempts.
TEST(Nesting, ParenthesesAsDeepAsAllowedParseOnce) {
  // Nothing here measures time. If the first attempt were no longer remembered, the test would
  // show it by not finishing rather than by a failed check.
  Stream deepest(nested_value(kMaxNesting - 1, {kOpen}, {kClose}));
  ASSERT_TRUE(attribute_instance_parser(deepest.in));
  EXPECT_EQ(deepest.in.remaining(), 0u);
}

}  // namespace
}  // namespace kolva_parser
