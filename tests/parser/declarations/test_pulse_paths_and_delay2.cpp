// What no whole file shows: the label of a refused path-specific pulse name, which a merged error
// never reports at its position, and two-value delays, which no whole file reaches yet.
#include <gtest/gtest.h>

#include <string>

#include "kolva-parser/src/parser/declarations/declaration_assignments.hpp"
#include "kolva-parser/src/parser/declarations/delays.hpp"
#include "tests/parser/parse_fixture.hpp"

namespace kolva_parser {
namespace {

using namespace kolva_syntax;
using namespace testing;

// What one parser reads of a source text: the tree it built and the index of the token it
// stopped at, or what it expected where it failed.
struct Case {
  std::string name;
  std::string source;
  std::string tree;      // empty for a failure
  size_t stops_at;       // the token the parser stopped at, or the one its error lies at (-1: the end)
  Strings expected = {}; // a failure's expectations, as the list begins
};

std::string case_name(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

template <auto parser>
void expect_case(const Case& c) {
  Stream s(c.source);
  const auto result = parser(s.in);
  if (c.tree.empty()) {
    ASSERT_FALSE(result);
    const ParseError error = s.in.take_failure(result.failure());
    EXPECT_EQ(s.index_of(error.error), static_cast<int>(c.stops_at));
    Strings got = expected(error.error);
    if (got.size() > c.expected.size()) got.resize(c.expected.size());
    EXPECT_EQ(got, c.expected);
    return;
  }
  ASSERT_TRUE(result);
  EXPECT_EQ(tree(*result), c.tree);
  EXPECT_EQ(s.position(), c.stops_at);
}

TEST(PathpulsePath, RefusalsCarryTheirLabel) {
  for (const auto& [source, wanted] : {std::pair<std::string, Strings>{"\\PATHPULSE$a$b = (1, 2)", {"PATHPULSE path"}},
                                       {"= (1, 2)", {"an identifier", "PATHPULSE path"}}}) {
    Stream s(source);
    const Parsed<Identifier*> result = pathpulse_pathspecific_path_parser(s.in);
    ASSERT_FALSE(result) << source;
    EXPECT_EQ(expected(s.in.take_failure(result.failure()).error), wanted) << source;
    EXPECT_EQ(s.position(), 0u);
  }
}

class Delay2 : public ::testing::TestWithParam<Case> {};
TEST_P(Delay2, Parses) { expect_case<delay2_parser>(GetParam()); }

const std::string kValue = "MintypmaxExpression(Expression(Primary(PrimaryLiteral(Number(IntegralNumber(DecimalNumber("
                           "UnsignedNumber)))))))";

INSTANTIATE_TEST_SUITE_P(
    Delays, Delay2,
    ::testing::Values(Case{"value", "#5", "Delay2(DelayValue(UnsignedNumber))", 2},
                      Case{"two_values", "#(1, 2)", "Delay2(" + kValue + " " + kValue + ")", 6},
                      Case{"three_values", "#(1, 2, 3)", "", 5, {"EParen"}}),
    case_name);

}  // namespace
}  // namespace kolva_parser
