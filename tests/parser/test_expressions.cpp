// Constant expressions by binding power, and the primaries that are their operands: literals,
// and names with their qualifiers and selects.
#include <gtest/gtest.h>

#include <utility>

#include "kolva-parser/src/parser/expressions/expressions.hpp"
#include "kolva-parser/src/parser/expressions/primaries.hpp"
#include "tests/parser/parse_fixture.hpp"

namespace kolva_parser {
namespace {

using namespace kolva_syntax;
using namespace testing;

// The source text of a node, its tokens joined by blanks.
std::string text_of(const Stream& s, Node node) {
  const auto [first, last] = s.token_range(node);
  std::string out;
  for (size_t i = first; i <= last; ++i) {
    const Token& t = s.token_at(i);
    if (i != first) out += ' ';
    out += carries_text(t.kind) ? t.text() : t.as_str();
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
    case ConstantExpression::Alt::ConstantInsideExpression:
      return cat("(", show(s, e->constant_inside_expression->expression), " inside ",
                 text_of(s, Node(e->constant_inside_expression->ranges)), ")");
  }
  return "?";
}

struct GroupingCase {
  const char* source;
  const char* grouped;
};

class Grouping : public ::testing::TestWithParam<GroupingCase> {};

TEST_P(Grouping, OperatorsBindByPower) {
  Stream s{std::string_view(GetParam().source)};
  const Parsed<ConstantExpression*> e = constant_expression_bp_parser(s.in, 0);
  ASSERT_TRUE(e);
  EXPECT_EQ(show(s, *e), GetParam().grouped);
  EXPECT_EQ(s.in.remaining(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, Grouping,
                         ::testing::Values(GroupingCase{"1 + 2 * 3", "(1 + (2 * 3))"},
                                           GroupingCase{"8 - 4 - 2", "((8 - 4) - 2)"},
                                           GroupingCase{"2 ** 3 ** 2", "((2 ** 3) ** 2)"},
                                           GroupingCase{"1 -> 2 <-> 3", "(1 -> (2 <-> 3))"},
                                           GroupingCase{"-1 ** 2", "(-1 ** 2)"},
                                           GroupingCase{"1 ? 2 : 3 ? 4 : 5", "(1 ? 2 : (3 ? 4 : 5))"},
                                           GroupingCase{"1 || 2 ? 3 : 4", "((1 || 2) ? 3 : 4)"},
                                           GroupingCase{"1 -> 2 ? 3 : 4", "(1 -> (2 ? 3 : 4))"},
                                           GroupingCase{"1 ? 2 : 3 -> 4", "((1 ? 2 : 3) -> 4)"},
                                           GroupingCase{"1 << 2 < 3 == 4 & 5 ^ 6 | 7 && 8 || 9",
                                                        "((((((((1 << 2) < 3) == 4) & 5) ^ 6) | 7) && 8) || 9)"},
                                           GroupingCase{"(1:2:3)", "(1:2:3)"}));

TEST(ConstantExpression, AnOperatorTakenIsNeverGivenBack) {
  Stream s{std::string_view("1 + ;")};
  EXPECT_FALSE(constant_expression_bp_parser(s.in, 0));
  EXPECT_EQ(s.index_of(s.in.failure()), 2);
}

TEST(ConstantExpression, UnaryOperandIsAPrimaryNotAnotherUnary) {
  Stream s{std::string_view("- -1")};
  EXPECT_FALSE(constant_expression_bp_parser(s.in, 0));
  EXPECT_EQ(s.in.failure().found->kind, TokenKind::Minus);
  EXPECT_EQ(s.index_of(s.in.failure()), 1);
}

TEST(ConstantExpression, AttributesStandAfterABinaryOperator) {
  Stream s{std::string_view("1 + (* w *) 2")};
  const Parsed<ConstantExpression*> e = constant_expression_bp_parser(s.in, 0);
  ASSERT_TRUE(e);
  ASSERT_EQ((*e)->alt, ConstantExpression::Alt::Binary);
  EXPECT_EQ((*e)->binary->_2.size(), 1u);
  EXPECT_EQ(s.in.remaining(), 0u);
}

struct LiteralCase {
  const char* source;
  const char* tree;
  size_t consumed;
};

class Literal : public ::testing::TestWithParam<LiteralCase> {};

TEST_P(Literal, TokenKindDecidesTheLeaf) {
  Stream s{std::string_view(GetParam().source)};
  const Parsed<PrimaryLiteral*> literal = primary_literal_parser(s.in);
  ASSERT_TRUE(literal);
  EXPECT_EQ(tree(*literal), GetParam().tree);
  EXPECT_EQ(s.position(), GetParam().consumed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Literal,
    ::testing::Values(LiteralCase{"8'hFF", "PrimaryLiteral(Number(IntegralNumber(HexNumber)))", 1},
                      LiteralCase{"12", "PrimaryLiteral(Number(IntegralNumber(DecimalNumber(UnsignedNumber))))", 1},
                      LiteralCase{"8'd255", "PrimaryLiteral(Number(IntegralNumber(DecimalNumber)))", 1},
                      LiteralCase{"1.5e3", "PrimaryLiteral(Number(RealNumber(ScientificNumber)))", 1},
                      LiteralCase{"'1", "PrimaryLiteral(UnbasedUnsizedLiteral)", 1},
                      LiteralCase{"\"a\"", "PrimaryLiteral(StringLiteral(QuotedString))", 1},
                      LiteralCase{"\"\"\"x\"\"\"", "PrimaryLiteral(StringLiteral(TripleQuotedString))", 1},
                      LiteralCase{"1ns", "PrimaryLiteral(TimeLiteral(UnsignedNumber TimeUnit))", 2},
                      LiteralCase{"2.5ps", "PrimaryLiteral(TimeLiteral(FixedPointNumber TimeUnit))", 2},
                      // A unit is written directly after its number; after a blank it is a name.
                      LiteralCase{"2.5 ps", "PrimaryLiteral(Number(RealNumber(FixedPointNumber)))", 1},
                      LiteralCase{"10 ns",
                                  "PrimaryLiteral(Number(IntegralNumber(DecimalNumber(UnsignedNumber))))", 1},
                      LiteralCase{"10sec",
                                  "PrimaryLiteral(Number(IntegralNumber(DecimalNumber(UnsignedNumber))))", 1}));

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

// The unit must be spelled exactly and written directly after its number.
TEST(TimeLiteral, UnitIsCaseSensitiveAndTouchesItsNumber) {
  for (const char* source : {"10NS", "10 ns", "1.5\tps"}) {
    Stream s{std::string_view(source)};
    EXPECT_FALSE(time_literal_parser(s.in)) << source;
    EXPECT_EQ(s.index_of(s.in.failure()), 1) << source;
    EXPECT_EQ(expected(s.in.failure()), Strings{"a time unit"}) << source;
  }
}

struct PrimaryCase {
  const char* name;
  const char* source;
  const char* tree;
  size_t consumed;
};

std::string primary_case_name(const ::testing::TestParamInfo<PrimaryCase>& info) { return info.param.name; }

class NamePrimary : public ::testing::TestWithParam<PrimaryCase> {};

TEST_P(NamePrimary, HoldsQualifierNameAndSelect) {
  Stream s{std::string_view(GetParam().source)};
  const Parsed<Primary*> primary = primary_parser(s.in);
  ASSERT_TRUE(primary);
  EXPECT_EQ(tree(*primary), GetParam().tree);
  EXPECT_EQ(s.position(), GetParam().consumed);
}

#define KOLVA_NO_QUALIFIER "ClassQualifierOrPackageScope(ClassQualifier) "
#define KOLVA_NAME_A "HierarchicalIdentifier(a) "
#define KOLVA_INDEX(name) "Expression(Primary(" KOLVA_NO_QUALIFIER "HierarchicalIdentifier(" name ") Select(BitSelect)))"
#define KOLVA_DECIMAL "PrimaryLiteral(Number(IntegralNumber(DecimalNumber(UnsignedNumber))))"

INSTANTIATE_TEST_SUITE_P(
    Cases, NamePrimary,
    ::testing::Values(
        PrimaryCase{"plain_name", "a ;", "Primary(" KOLVA_NO_QUALIFIER KOLVA_NAME_A "Select(BitSelect))", 1},
        PrimaryCase{"path", "a.b[1].c ;",
                    "Primary(" KOLVA_NO_QUALIFIER "HierarchicalIdentifier(a ConstantBitSelect b ConstantBitSelect("
                    "ConstantExpression(ConstantPrimary(" KOLVA_DECIMAL "))) c) Select(BitSelect))",
                    8},
        PrimaryCase{"handle", "this.x",
                    "Primary(ClassQualifierOrPackageScope(ClassQualifier(ImplicitClassHandleOrClassScope("
                    "ImplicitClassHandle))) HierarchicalIdentifier(x) Select(BitSelect))",
                    3},
        PrimaryCase{"scope_is_a_class_scope", "p::x",
                    "Primary(ClassQualifierOrPackageScope(ClassQualifier(ImplicitClassHandleOrClassScope(ClassScope("
                    "ClassType(PsClassIdentifier(ClassIdentifier(p))))))) HierarchicalIdentifier(x) Select(BitSelect))",
                    3},
        PrimaryCase{"local", "local::x", "Primary(" KOLVA_NO_QUALIFIER "HierarchicalIdentifier(x) Select(BitSelect))",
                    3},
        PrimaryCase{"bit_selects", "a[i][j]",
                    "Primary(" KOLVA_NO_QUALIFIER KOLVA_NAME_A "Select(BitSelect(" KOLVA_INDEX("i") " " KOLVA_INDEX(
                        "j") ")))",
                    7},
        PrimaryCase{"part_select", "a[i][3:0]",
                    "Primary(" KOLVA_NO_QUALIFIER KOLVA_NAME_A "Select(BitSelect(" KOLVA_INDEX(
                        "i") ") PartSelectRange(ConstantRange(ConstantExpression(ConstantPrimary(" KOLVA_DECIMAL
                             ")) ConstantExpression(ConstantPrimary(" KOLVA_DECIMAL "))))))",
                    9},
        PrimaryCase{"indexed_part_select", "a[i -: 2]",
                    "Primary(" KOLVA_NO_QUALIFIER KOLVA_NAME_A "Select(BitSelect PartSelectRange(IndexedRange(" KOLVA_INDEX(
                        "i") " ConstantExpression(ConstantPrimary(" KOLVA_DECIMAL "))))))",
                    6},
        // The part select ends the select: the bracket after it is left.
        PrimaryCase{"nothing_after_a_part_select", "a[3:0][1]",
                    "Primary(" KOLVA_NO_QUALIFIER KOLVA_NAME_A "Select(BitSelect PartSelectRange(ConstantRange("
                    "ConstantExpression(ConstantPrimary(" KOLVA_DECIMAL ")) ConstantExpression(ConstantPrimary(" KOLVA_DECIMAL
                    "))))))",
                    6}),
    primary_case_name);

#undef KOLVA_NO_QUALIFIER
#undef KOLVA_NAME_A
#undef KOLVA_INDEX
#undef KOLVA_DECIMAL

TEST(NamePrimary, EmptyQualifierHasTheEmptySpan) {
  Stream s{std::string_view("x")};
  const Parsed<Primary*> primary = primary_parser(s.in);
  ASSERT_TRUE(primary);
  const Span qualifier = Node((*primary)->hierarchical->_0).span();
  EXPECT_EQ(qualifier.file, "");
  EXPECT_EQ(Node(*primary).span().bytes.end, 1u);
}

// The selects and the qualifier that most names lack are one record wherever they stand, in
// either mode, and each primary around them keeps a span of its own in one table of spans.
class AbsentParts : public ::testing::TestWithParam<ParseMode> {};

TEST_P(AbsentParts, AreOneRecordAndLeaveEachPrimaryItsSpan) {
  Stream s{std::string_view("a + b")};
  Arena arena;
  ParserInput in(s.tokens(), arena, GetParam());
  const Parsed<Expression*> e = expression_bp_parser(in, 0);
  ASSERT_TRUE(e);
  ASSERT_EQ((*e)->alt, Expression::Alt::Binary);
  const Primary* left = (*e)->binary->_0->primary;
  const Primary* right = (*e)->binary->_3->primary;
  EXPECT_EQ(left->hierarchical->_2, right->hierarchical->_2);
  EXPECT_EQ(left->hierarchical->_0, right->hierarchical->_0);
  SpanTable spans;
  EXPECT_EQ(spans.span(Node(*e)).bytes.end, 5u);
  EXPECT_EQ(spans.span(Node(left->hierarchical->_2)).file, "");
  for (const auto& [primary, start] : {std::pair{left, size_t{0}}, std::pair{right, size_t{4}}}) {
    EXPECT_EQ(spans.span(Node(primary)).bytes.start, start);
    EXPECT_EQ(spans.span(Node(primary)).bytes.end, start + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, AbsentParts, ::testing::Values(ParseMode::Fast, ParseMode::Recording));

}  // namespace
}  // namespace kolva_parser
