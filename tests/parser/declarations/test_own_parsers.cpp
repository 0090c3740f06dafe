// What no whole file shows, read by its own parser: the label of a refused path-specific pulse
// name, which a merged error never reports at its position, and the productions whose callers no
// whole file reaches yet: two-value delays (gates) and simple types on their own (slice sizes and
// pattern keys; casts reach them through the casting type).
#include <gtest/gtest.h>

#include <string>

#include "kolva-parser/src/parser/declarations/declaration_assignments.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/delays.hpp"
#include "kolva-parser/src/parser/declarations/declaration_data_types/net_and_variable_types.hpp"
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

const std::string kAtom = "SimpleType(IntegerType(IntegerAtomType))";

class Simple : public ::testing::TestWithParam<Case> {};
TEST_P(Simple, Parses) { expect_case<simple_type_parser>(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Types, Simple,
    ::testing::Values(Case{"atom", "int", kAtom, 1},
                      Case{"vector", "logic", "SimpleType(IntegerType(IntegerVectorType))", 1},
                      Case{"non_integer", "realtime", "SimpleType(NonIntegerType)", 1},
                      Case{"name", "T", "SimpleType(PsTypeIdentifier(TypeIdentifier(T)))", 1},
                      Case{"package_scoped_name", "pkg::T",
                           "SimpleType(PsTypeIdentifier(PsTypeIdentifierScope(PackageScope(PackageIdentifier(pkg))) "
                           "TypeIdentifier(T)))",
                           3},
                      Case{"class_scoped_name", "Cls#(8)::T",
                           "SimpleType(PsTypeIdentifier(PsTypeIdentifierScope(ClassScope(ClassType(PsClassIdentifier("
                           "ClassIdentifier(Cls)) ParameterValueAssignment(ListOfParameterValueAssignments("
                           "OrderedParameterAssignment(ParamExpression(MintypmaxExpression(Expression(Primary("
                           "PrimaryLiteral(Number(IntegralNumber(DecimalNumber(UnsignedNumber)))))))))))))) "
                           "TypeIdentifier(T)))",
                           7},
                      // A generate-block path is read as its first name only.
                      Case{"generate_block_path", "blk[0].P", "SimpleType(PsTypeIdentifier(TypeIdentifier(blk)))", 1},
                      Case{"string_is_none", "string", "", 0,
                           {"Byte", "Shortint", "Int", "Longint", "Integer", "Time", "Bit", "Logic", "Reg",
                            "Shortreal", "Real", "Realtime"}}),
    case_name);

}  // namespace
}  // namespace kolva_parser
