// Constant expressions by binding power, and the literals that are their operands so far.
#include <gtest/gtest.h>

#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/expressions/primaries.hpp"
#include "tests/parser/parse_fixture.hpp"

namespace kolva_parser {
namespace {

using namespace kolva_syntax;
using testing::expected;
using testing::kw;
using testing::position_of;
using testing::Stream;
using testing::tree;
using Strings = std::vector<std::string>;

Token n(std::string_view digits) { return Token{TokenKind::UnsignedNumber, digits}; }

// The source text of a node, its tokens joined by blanks.
std::string text_of(const Stream& s, Node node) {
  const auto [first, last] = testing::token_range(node);
  std::string out;
  for (size_t i = first; i <= last; ++i) {
    const Token& t = s.token_at(i);
    if (i != first) out += ' ';
    out += carries_text(t.kind) ? t.text : t.as_str();
  }
  return out;
}

std::string show(const Stream& s, const ConstantExpression* e);

// The parts of one expression, concatenated.
template <class... Parts>
std::string cat(const Parts&... parts) {
  std::string out;
  (out.append(parts), ...);
  return out;
}

std::string show(const Stream& s, const ConstantMintypmaxExpression* m) {
  if (m->alt == ConstantMintypmaxExpression::Alt::Single) return show(s, m->single);
  return cat(show(s, m->ternary->_0), ":", show(s, m->ternary->_2), ":", show(s, m->ternary->_4));
}

std::string show(const Stream& s, const ConstantPrimary* p) {
  if (p->alt == ConstantPrimary::Alt::MintypmaxExpression) return cat("(", show(s, p->mintypmax_expression->_1), ")");
  return text_of(s, Node(p));
}

// Every operator with its operands in parentheses.
std::string show(const Stream& s, const ConstantExpression* e) {
  switch (e->alt) {
    case ConstantExpression::Alt::Primary: return show(s, e->primary);
    case ConstantExpression::Alt::Unary: return cat(text_of(s, Node(e->unary->_0)), show(s, e->unary->_2));
    case ConstantExpression::Alt::Binary:
      return cat("(", show(s, e->binary->_0), " ", text_of(s, Node(e->binary->_1)), " ", show(s, e->binary->_3), ")");
    case ConstantExpression::Alt::Ternary:
      return cat("(", show(s, e->ternary->_0), " ? ", show(s, e->ternary->_3), " : ", show(s, e->ternary->_5), ")");
  }
  return "?";
}

struct GroupingCase {
  const char* name;
  std::vector<Token> tokens;
  const char* grouped;
};

class Grouping : public ::testing::TestWithParam<GroupingCase> {};

TEST_P(Grouping, OperatorsBindByPower) {
  Stream s(GetParam().tokens);
  const Parsed<ConstantExpression*> e = constant_expression_bp_parser(s.in, 0);
  ASSERT_TRUE(e);
  EXPECT_EQ(show(s, *e), GetParam().grouped);
  EXPECT_EQ(s.in.remaining(), 0u);
}

const Token kPlus = kw(TokenKind::Plus);
const Token kMinus = kw(TokenKind::Minus);
const Token kStar = kw(TokenKind::Star);
const Token kPower = kw(TokenKind::StarStar);
const Token kArrow = kw(TokenKind::MinusGt);
const Token kQuest = kw(TokenKind::Quest);
const Token kColon = kw(TokenKind::Colon);

INSTANTIATE_TEST_SUITE_P(
    Cases, Grouping,
    ::testing::Values(
        GroupingCase{"product_binds_tighter", {n("1"), kPlus, n("2"), kStar, n("3")}, "(1 + (2 * 3))"},
        GroupingCase{"minus_groups_left", {n("8"), kMinus, n("4"), kMinus, n("2")}, "((8 - 4) - 2)"},
        GroupingCase{"power_groups_left", {n("2"), kPower, n("3"), kPower, n("2")}, "((2 ** 3) ** 2)"},
        GroupingCase{"implication_groups_right", {n("1"), kArrow, n("2"), kArrow, n("3")}, "(1 -> (2 -> 3))"},
        GroupingCase{"unary_takes_the_primary_only", {kMinus, n("1"), kPower, n("2")}, "(-1 ** 2)"},
        GroupingCase{"conditionals_chain_right",
                     {n("1"), kQuest, n("2"), kColon, n("3"), kQuest, n("4"), kColon, n("5")},
                     "(1 ? 2 : (3 ? 4 : 5))"},
        GroupingCase{"condition_takes_binary_operators",
                     {n("1"), kw(TokenKind::PipePipe), n("2"), kQuest, n("3"), kColon, n("4")},
                     "((1 || 2) ? 3 : 4)"},
        GroupingCase{"implication_takes_a_conditional",
                     {n("1"), kArrow, n("2"), kQuest, n("3"), kColon, n("4")}, "(1 -> (2 ? 3 : 4))"},
        GroupingCase{"parenthesised_triple",
                     {kw(TokenKind::Paren), n("1"), kColon, n("2"), kColon, n("3"), kw(TokenKind::EParen)},
                     "(1:2:3)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConstantExpression, EndsSilentlyBeforeATokenThatContinuesNothing) {
  Stream s({n("1"), n("2")});
  const Parsed<ConstantExpression*> e = constant_expression_bp_parser(s.in, 0);
  ASSERT_TRUE(e);
  EXPECT_EQ(s.position(), 1u);
  EXPECT_FALSE(s.in.noted_error());
}

TEST(ConstantExpression, AnOperatorTakenIsNeverGivenBack) {
  Stream s({n("1"), kPlus, kw(TokenKind::SColon)});
  EXPECT_FALSE(constant_expression_bp_parser(s.in, 0));
  EXPECT_EQ(position_of(s.in.failure()), 2);
}

TEST(ConstantExpression, UnaryOperandIsAPrimaryNotAnotherUnary) {
  Stream s({kMinus, kMinus, n("1")});
  EXPECT_FALSE(constant_expression_bp_parser(s.in, 0));
  EXPECT_EQ(s.in.failure().found->kind, TokenKind::Minus);
  EXPECT_EQ(position_of(s.in.failure()), 1);
}

TEST(ConstantExpression, AttributesStandAfterABinaryOperator) {
  Stream s({n("1"), kPlus, kw(TokenKind::Paren), kStar, testing::id("w"), kStar, kw(TokenKind::EParen), n("2")});
  const Parsed<ConstantExpression*> e = constant_expression_bp_parser(s.in, 0);
  ASSERT_TRUE(e);
  ASSERT_EQ((*e)->alt, ConstantExpression::Alt::Binary);
  EXPECT_EQ((*e)->binary->_2.size, 1u);
  EXPECT_EQ(s.in.remaining(), 0u);
}

struct LiteralCase {
  const char* name;
  std::vector<Token> tokens;
  const char* tree;
  size_t consumed;
};

class Literal : public ::testing::TestWithParam<LiteralCase> {};

TEST_P(Literal, TokenKindDecidesTheLeaf) {
  Stream s(GetParam().tokens);
  const Parsed<PrimaryLiteral*> literal = primary_literal_parser(s.in);
  ASSERT_TRUE(literal);
  EXPECT_EQ(tree(*literal), GetParam().tree);
  EXPECT_EQ(s.position(), GetParam().consumed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Literal,
    ::testing::Values(
        LiteralCase{"hex", {Token{TokenKind::HexNumber, "8'hFF"}}, "PrimaryLiteral(Number(IntegralNumber(HexNumber)))", 1},
        LiteralCase{"plain_decimal", {n("12")},
                    "PrimaryLiteral(Number(IntegralNumber(DecimalNumber(UnsignedNumber))))", 1},
        LiteralCase{"based_decimal", {Token{TokenKind::DecimalNumber, "8'd255"}},
                    "PrimaryLiteral(Number(IntegralNumber(DecimalNumber)))", 1},
        LiteralCase{"scientific", {Token{TokenKind::ScientificNumber, "1.5e3"}},
                    "PrimaryLiteral(Number(RealNumber(ScientificNumber)))", 1},
        LiteralCase{"unsized", {Token{TokenKind::UnbasedUnsizedLiteral, "'1"}}, "PrimaryLiteral(UnbasedUnsizedLiteral)", 1},
        LiteralCase{"string", {Token{TokenKind::StringLiteral, "a"}}, "PrimaryLiteral(StringLiteral(QuotedString))", 1},
        LiteralCase{"triple_quoted", {Token{TokenKind::TripleQuoteStringLiteral, "x"}},
                    "PrimaryLiteral(StringLiteral(TripleQuotedString))", 1},
        LiteralCase{"time", {n("1"), testing::id("ns")}, "PrimaryLiteral(TimeLiteral(UnsignedNumber TimeUnit))", 2},
        LiteralCase{"fixed_point_time", {Token{TokenKind::FixedPointNumber, "2.5"}, testing::id("ps")},
                    "PrimaryLiteral(TimeLiteral(FixedPointNumber TimeUnit))", 2},
        LiteralCase{"no_time_unit", {n("10"), testing::id("sec")},
                    "PrimaryLiteral(Number(IntegralNumber(DecimalNumber(UnsignedNumber))))", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Literal, NoLiteralExpectsEveryKindInTryOrder) {
  Stream s({kw(TokenKind::SColon)});
  EXPECT_FALSE(primary_literal_parser(s.in));
  EXPECT_EQ(expected(s.in.failure()),
            (Strings{"a fixed-point number", "an unsigned number", "an unsigned number", "a decimal number",
                     "an octal number", "a binary number", "a hex number", "an integral number",
                     "a fixed-point number", "a scientific-notation number", "a real number", "a number",
                     "an unsized literal", "a string"}));
}

TEST(Literal, PreprocessorStringIsNoString) {
  Stream s({Token{TokenKind::PreprocessorStringLiteral, "a"}});
  EXPECT_FALSE(primary_literal_parser(s.in));
  EXPECT_EQ(expected(s.in.failure()).back(), "a string");
}

TEST(TimeLiteral, UnitIsCaseSensitive) {
  Stream s({n("10"), testing::id("NS")});
  EXPECT_FALSE(time_literal_parser(s.in));
  EXPECT_EQ(position_of(s.in.failure()), 1);
  EXPECT_EQ(expected(s.in.failure()), Strings{"a time unit"});
}

}  // namespace
}  // namespace kolva_parser
