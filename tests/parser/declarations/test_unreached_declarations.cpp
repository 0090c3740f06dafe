// Declarations whose callers no whole file reaches yet: specparams with their pulse control,
// defparam lists, and two-value delays, read by their own parsers.
#include <gtest/gtest.h>

#include <string>

#include "kolva-parser/src/parser/declarations/declaration_assignments.hpp"
#include "kolva-parser/src/parser/declarations/declaration_lists.hpp"
#include "kolva-parser/src/parser/declarations/delays.hpp"
#include "kolva-parser/src/parser/declarations/module_parameter_declarations.hpp"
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
  // expect_case picks its branch by this field alone, so a row that gives a tree never has its
  // expected list looked at.
  std::string tree;      // empty for a failure
  // The end is written as static_cast<size_t>(-1) because the field is unsigned; expect_case casts
  // it back to int, which gives the -1 that index_of is compared with.
  size_t stops_at;       // the token the parser stopped at, or the one its error lies at (-1: the end)
  // The default lets rows that succeed leave this out.
  Strings expected = {}; // a failure's expectations, as the list begins
};

// GoogleTest takes this as the test's suffix, so row names must be unique within a suite and hold
// only letters, digits and underscores.
std::string case_name(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

// The parser is a template argument, so parsers with different result types share one body. The
// ASSERT macros return from this function only, which is enough while a test's body is nothing but
// this call.
template <auto parser>
void expect_case(const Case& c) {
  Stream s(c.source);
  const auto result = parser(s.in);
  if (c.tree.empty()) {
    ASSERT_FALSE(result);
    const ParseError error = s.in.take_failure(result.failure());
    // The position is checked apart from the expectations: a parser that expects the right token
    // at the wrong place still fails the row.
    EXPECT_EQ(s.index_of(error.error), static_cast<int>(c.stops_at));
    Strings got = expected(error.error);
    // Only the beginning of the list is compared. With {"EParen"} wanted, a list that starts with
    // EParen passes whatever follows it, while a list shorter than the wanted one stays unequal
    // and fails.
    if (got.size() > c.expected.size()) got.resize(c.expected.size());
    EXPECT_EQ(got, c.expected);
    return;
  }
  // This must come before the tree is read, since *result is only meaningful for a success.
  ASSERT_TRUE(result);
  EXPECT_EQ(tree(*result), c.tree);
  // A right tree is not enough: this count shows a parser that read a token too many or left one
  // unread.
  EXPECT_EQ(s.position(), c.stops_at);
}

// The tree names the kind of a number and not its digits, so this one string stands for 4, 8 and
// 16 alike. A row that uses it cannot tell one value from another.
const std::string kMintypmax = "ConstantMintypmaxExpression(ConstantExpression(ConstantPrimary(PrimaryLiteral(Number("
                               "IntegralNumber(DecimalNumber(UnsignedNumber)))))))";
// Built from kMintypmax, so it must stay below it: objects at namespace scope in one file are
// initialised in the order of their definitions.
const std::string kLimit = "LimitValue(" + kMintypmax + ")";

class Specparam : public ::testing::TestWithParam<Case> {};
TEST_P(Specparam, Parses) { expect_case<specparam_declaration_parser>(GetParam()); }

// The declaration parser reads the semicolon too, so a successful row stops one past it: specparam
// PATHPULSE$ = (3); is seven tokens and stops at 7. The form for all paths leaves no name in its
// PulseControlSpecparam, while the path-specific form puts its name first. A single limit gives a
// RejectLimitValue with no ErrorLimitValue.
INSTANTIATE_TEST_SUITE_P(
    Declarations, Specparam,
    ::testing::Values(
        Case{"two_plain_assignments", "specparam tRise = 1:2:3, tFall = 4;",
             "SpecparamDeclaration(ListOfSpecparamAssignments(SpecparamAssignment(SpecparamIdentifier(tRise) "
             "ConstantMintypmaxExpression(ConstantExpression(ConstantPrimary(PrimaryLiteral(Number(IntegralNumber("
             "DecimalNumber(UnsignedNumber)))))) ConstantExpression(ConstantPrimary(PrimaryLiteral(Number("
             "IntegralNumber(DecimalNumber(UnsignedNumber)))))) ConstantExpression(ConstantPrimary(PrimaryLiteral("
             "Number(IntegralNumber(DecimalNumber(UnsignedNumber)))))))) SpecparamAssignment(SpecparamIdentifier(tFall) " +
                 kMintypmax + ")))",
             13},
        Case{"packed_dimension", "specparam [7:0] w = 8;",
             "SpecparamDeclaration(PackedDimension(ConstantRange(ConstantExpression(ConstantPrimary(PrimaryLiteral(Number("
             "IntegralNumber(DecimalNumber(UnsignedNumber)))))) ConstantExpression(ConstantPrimary(PrimaryLiteral(Number("
             "IntegralNumber(DecimalNumber(UnsignedNumber)))))))) ListOfSpecparamAssignments(SpecparamAssignment("
             "SpecparamIdentifier(w) " +
                 kMintypmax + ")))",
             10},
        Case{"all_paths_with_both_limits", "specparam PATHPULSE$ = (1, 2);",
             "SpecparamDeclaration(ListOfSpecparamAssignments(SpecparamAssignment(PulseControlSpecparam("
             "RejectLimitValue(" + kLimit + ") ErrorLimitValue(" + kLimit + ")))))",
             9},
        Case{"all_paths_reject_limit_only", "specparam PATHPULSE$ = (3);",
             "SpecparamDeclaration(ListOfSpecparamAssignments(SpecparamAssignment(PulseControlSpecparam("
             "RejectLimitValue(" + kLimit + ")))))",
             7},
        // The plain form fails: (1, 2) is no constant mintypmax expression.
        Case{"path_specific", "specparam PATHPULSE$a$b = (1, 2);",
             "SpecparamDeclaration(ListOfSpecparamAssignments(SpecparamAssignment(PulseControlSpecparam("
             "PATHPULSE$a$b RejectLimitValue(" + kLimit + ") ErrorLimitValue(" + kLimit + ")))))",
             9},
        // The plain form is tried first and takes one value in parentheses.
        Case{"path_specific_name_with_one_value_is_plain", "specparam PATHPULSE$a$b = (3);",
             "SpecparamDeclaration(ListOfSpecparamAssignments(SpecparamAssignment(SpecparamIdentifier(PATHPULSE$a$b) "
             "ConstantMintypmaxExpression(ConstantExpression(ConstantPrimary(ConstantMintypmaxExpression("
             "ConstantExpression(ConstantPrimary(PrimaryLiteral(Number(IntegralNumber(DecimalNumber("
             "UnsignedNumber)))))))))))))",
             7},
        Case{"empty_terminal_names", "specparam PATHPULSE$a$ = (1, 2), PATHPULSE$$b = (1, 2);",
             "SpecparamDeclaration(ListOfSpecparamAssignments(SpecparamAssignment(PulseControlSpecparam("
             "PATHPULSE$a$ RejectLimitValue(" + kLimit + ") ErrorLimitValue(" + kLimit +
                 "))) SpecparamAssignment(PulseControlSpecparam(PATHPULSE$$b RejectLimitValue(" + kLimit +
                 ") ErrorLimitValue(" + kLimit + ")))))",
             17},
        // Three $ and one $ are no path: the plain form's failure inside the parentheses lies
        // furthest.
        Case{"three_dollars", "specparam PATHPULSE$a$b$c = (1, 2);", "", 5, {"EParen"}},
        Case{"one_dollar", "specparam PATHPULSE$ab = (1, 2);", "", 5, {"EParen"}},
        Case{"without_semicolon", "specparam x = 1", "", static_cast<size_t>(-1), {"SColon"}},
        // The , without an assignment is given back, and ; is expected there.
        Case{"trailing_comma", "specparam a = 1, ;", "", 4, {"SColon"}}),
    case_name);

// The parser of the path name is called directly here, without the plain form that a whole
// declaration tries before it.
TEST(Specparam, PathNameFailuresCarryTheirLabel) {
  // Only the first element names its type: the list's element type is deduced from it, and the
  // second is converted to it. The first source starts with an escaped identifier, which is an
  // identifier, so only the path label is expected; = is not one, so both expectations appear.
  for (const auto& [source, wanted] : {std::pair<std::string, Strings>{"\\PATHPULSE$a$b = (1, 2)", {"PATHPULSE path"}},
                                       {"= (1, 2)", {"an identifier", "PATHPULSE path"}}}) {
    Stream s(source);
    const Parsed<Identifier*> result = pathpulse_pathspecific_path_parser(s.in);
    ASSERT_FALSE(result) << source;
    // Unlike expect_case, this compares the whole list, so an extra expectation or another order
    // fails.
    EXPECT_EQ(expected(s.in.take_failure(result.failure()).error), wanted) << source;
    // A refusal leaves the stream at its first token, even where that token is an identifier of
    // the wrong form.
    EXPECT_EQ(s.position(), 0u);
  }
}

class Defparam : public ::testing::TestWithParam<Case> {};
TEST_P(Defparam, Parses) { expect_case<list_of_defparam_assignments_parser>(GetParam()); }

// This parser reads the list alone, so the sources have no leading keyword and a successful row
// stops at the semicolon without reading it: u1.D = 1:2:3; has nine tokens before it and stops at
// 9. In a hierarchical name each part but the last is followed by a ConstantBitSelect, even when
// no select is written.
INSTANTIATE_TEST_SUITE_P(
    Lists, Defparam,
    ::testing::Values(
        Case{"two_hierarchical_names", "top.u1.W = 8, u2.W = 16;",
             "ListOfDefparamAssignments(DefparamAssignment(HierarchicalParameterIdentifier(HierarchicalIdentifier(top "
             "ConstantBitSelect u1 ConstantBitSelect W)) " +
                 kMintypmax +
                 ") DefparamAssignment(HierarchicalParameterIdentifier(HierarchicalIdentifier(u2 ConstantBitSelect W)) " +
                 kMintypmax + "))",
             13},
        Case{"min_typ_max", "u1.D = 1:2:3;",
             "ListOfDefparamAssignments(DefparamAssignment(HierarchicalParameterIdentifier(HierarchicalIdentifier(u1 "
             "ConstantBitSelect D)) ConstantMintypmaxExpression(ConstantExpression(ConstantPrimary(PrimaryLiteral("
             "Number(IntegralNumber(DecimalNumber(UnsignedNumber)))))) ConstantExpression(ConstantPrimary("
             "PrimaryLiteral(Number(IntegralNumber(DecimalNumber(UnsignedNumber)))))) ConstantExpression("
             "ConstantPrimary(PrimaryLiteral(Number(IntegralNumber(DecimalNumber(UnsignedNumber)))))))))",
             9},
        Case{"value_missing", "u1.W;", "", 3, {"Eq"}}),
    case_name);

class Delay2 : public ::testing::TestWithParam<Case> {};
TEST_P(Delay2, Parses) { expect_case<delay2_parser>(GetParam()); }

// Values in a delay's parentheses are plain mintypmax expressions, not constant ones, so
// kMintypmax cannot be reused here.
const std::string kValue = "MintypmaxExpression(Expression(Primary(PrimaryLiteral(Number(IntegralNumber(DecimalNumber("
                           "UnsignedNumber)))))))";

// A bare value becomes a DelayValue, while values in parentheses become expressions. In #(1, 2, 3)
// the second comma is token 5, and after two values only the closing parenthesis will do there.
INSTANTIATE_TEST_SUITE_P(
    Delays, Delay2,
    ::testing::Values(Case{"value", "#5", "Delay2(DelayValue(UnsignedNumber))", 2},
                      Case{"two_values", "#(1, 2)", "Delay2(" + kValue + " " + kValue + ")", 6},
                      Case{"three_values", "#(1, 2, 3)", "", 5, {"EParen"}}),
    case_name);

}  // namespace
}  // namespace kolva_parser
