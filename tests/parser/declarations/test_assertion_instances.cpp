// Property and sequence instances and sequence method calls, parsed on their own: the
// expression parser reads a name with arguments as a call first, so Python meets their argument
// lists in no accepted tree.
#include <gtest/gtest.h>

#include "kolva-parser/src/parser/declarations/assertion_declarations.hpp"
#include "tests/parser/parse_fixture.hpp"

namespace kolva_parser {
namespace {

using namespace kolva_syntax;
using testing::Stream;

// A tree as nested names, identifiers as their text, actual arguments as A and names as N.
std::string outline(Node node) {
  // A text returned here stands for the whole node, so nothing below an A or N shows. With no
  // text, the node appears under its kind name with its children in parentheses.
  return testing::tree_with(node, [](Node n) -> std::optional<std::string> {
    if (n.kind == NodeKind::PropertyActualArg || n.kind == NodeKind::SequenceActualArg) return "A";
    // A bare, dotted or scoped name all give the same N, so only the stop position shows how many
    // tokens the name took.
    if (n.kind == NodeKind::PsOrHierarchicalPropertyIdentifier || n.kind == NodeKind::PsOrHierarchicalSequenceIdentifier) {
      return "N";
    }
    return testing::identifier_text(n);
  });
}

// One row for both parameterised suites below, property instances and sequence method calls.
struct InstanceCase {
  const char* name;
  const char* source;
  const char* outline;
  // Index of the first token left unread, which is also the number of tokens read: p(a) is the
  // four tokens p ( a ) and stops at 4.
  size_t stops_at;
};

class PropertyInstanceForms : public ::testing::TestWithParam<InstanceCase> {};

TEST_P(PropertyInstanceForms, AreBuilt) {
  const InstanceCase& c = GetParam();
  Stream s{std::string_view(c.source)};
  const Parsed<PropertyInstance*> result = property_instance_parser(s.in);
  // Every row must parse, even one with a malformed argument group: the parser then succeeds with
  // the name alone. The assertion also guards the dereference below.
  ASSERT_TRUE(result) << c.source;
  EXPECT_EQ(outline(Node(*result)), c.outline);
  // The outline alone cannot tell a bare name from a group that was given up. Stopping at 1 shows
  // that the opening parenthesis was handed back unread.
  EXPECT_EQ(s.position(), c.stops_at);
}

// Expected both for a name with no group and for every group that is given up.
constexpr const char* kBare = "PropertyInstance(N)";

// An empty place adds no node: p(a, , c) gives A A just as two plain arguments would, and only its
// 7 tokens, p ( a , , c ), show the extra comma. A named argument adds its name and then its A, so
// .x() leaves x alone. Names may follow positional arguments, but a positional one after a name
// makes the whole group fail.
INSTANTIATE_TEST_SUITE_P(
    Forms, PropertyInstanceForms,
    ::testing::Values(InstanceCase{"bare", "p ;", kBare, 1},
                      InstanceCase{"empty", "p()", "PropertyInstance(N PropertyListOfArguments)", 3},
                      InstanceCase{"one", "p(a)", "PropertyInstance(N PropertyListOfArguments(A))", 4},
                      InstanceCase{"empty_place", "p(a, , c)", "PropertyInstance(N PropertyListOfArguments(A A))", 7},
                      InstanceCase{"empty_first", "p(, a)", "PropertyInstance(N PropertyListOfArguments(A))", 5},
                      InstanceCase{"empty_last", "p(a,)", "PropertyInstance(N PropertyListOfArguments(A))", 5},
                      InstanceCase{"positional_then_named", "p(a, .y(b))",
                                   "PropertyInstance(N PropertyListOfArguments(A y A))", 10},
                      InstanceCase{"named", "p(.x(a), .y(b))", "PropertyInstance(N PropertyListOfArguments(x A y A))",
                                   14},
                      InstanceCase{"named_without_argument", "p(.x())", "PropertyInstance(N PropertyListOfArguments(x))",
                                   7},
                      // A group that does not parse is given up: the instance is the name alone.
                      InstanceCase{"positional_after_named", "p(.x(a), b)", kBare, 1},
                      InstanceCase{"positional_after_named_later", "p(a, .y(b), c)", kBare, 1},
                      InstanceCase{"named_without_parentheses", "p(.x)", kBare, 1},
                      InstanceCase{"two_names", "p(a b)", kBare, 1},
                      InstanceCase{"unclosed", "p(", kBare, 1},
                      InstanceCase{"property_arguments", "p(a |-> b, not c)",
                                   "PropertyInstance(N PropertyListOfArguments(A A))", 9},
                      InstanceCase{"dotted_name", "top.u.p(a)", "PropertyInstance(N PropertyListOfArguments(A))", 8}),
    [](const auto& info) { return std::string(info.param.name); });

class SequenceMethodCalls : public ::testing::TestWithParam<InstanceCase> {};

TEST_P(SequenceMethodCalls, AreBuilt) {
  const InstanceCase& c = GetParam();
  Stream s{std::string_view(c.source)};
  // The method is part of what must be read, so the stop lies past its name: s().triggered is s (
  // ) . triggered, five tokens.
  const Parsed<SequenceMethodCall*> result = sequence_method_call_parser(s.in);
  ASSERT_TRUE(result) << c.source;
  EXPECT_EQ(outline(Node(*result)), c.outline);
  EXPECT_EQ(s.position(), c.stops_at);
}

// In the comma form, a, b becomes a single A. An empty place or a .y( after the comma cannot
// continue an event expression, so s(a, , c) gives two arguments and s(a, .y(b)) gives A y A.
INSTANTIATE_TEST_SUITE_P(
    Forms, SequenceMethodCalls,
    ::testing::Values(
        InstanceCase{"empty", "s().triggered",
                     "SequenceMethodCall(SequenceInstance(N SequenceListOfArguments) MethodIdentifier(triggered))", 5},
        InstanceCase{"arguments", "s(a).matched",
                     "SequenceMethodCall(SequenceInstance(N SequenceListOfArguments(A)) MethodIdentifier(matched))", 6},
        // An event expression takes the comma: one argument.
        InstanceCase{"comma_form", "s(a, b).triggered",
                     "SequenceMethodCall(SequenceInstance(N SequenceListOfArguments(A)) MethodIdentifier(triggered))", 8},
        InstanceCase{"empty_place", "s(a, , c).triggered",
                     "SequenceMethodCall(SequenceInstance(N SequenceListOfArguments(A A)) MethodIdentifier(triggered))",
                     9},
        InstanceCase{"named", "s(a, .y(b)).triggered",
                     "SequenceMethodCall(SequenceInstance(N SequenceListOfArguments(A y A)) "
                     "MethodIdentifier(triggered))",
                     12},
        InstanceCase{"parenthesized_sequence", "s((a ##1 b)).triggered",
                     "SequenceMethodCall(SequenceInstance(N SequenceListOfArguments(A)) MethodIdentifier(triggered))",
                     11}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike a malformed argument group, a missing method is a failure of the whole parser, not a
// shorter result.
TEST(SequenceMethodCalls, NeedAnArgumentGroupBeforeTheMethod) {
  // The name takes s.triggered whole, and no . follows it.
  Stream s{std::string_view("s.triggered ;")};
  EXPECT_FALSE(sequence_method_call_parser(s.in));
  EXPECT_EQ(testing::expected(s.in.failure()), testing::Strings{"Period"});
  // The tokens are s . triggered ; so index 3 is the semicolon, where the period before a method
  // was wanted.
  EXPECT_EQ(s.index_of(s.in.failure()), 3);
}

TEST(SequenceInstances, ReadASequenceWhereTheEventExpressionStopsAtADelay) {
  // The event expression `a` ends before ##, where the group expects , or ): the sequence reads on.
  Stream s{std::string_view("s(a ##1 b)")};
  const Parsed<SequenceInstance*> result = sequence_instance_parser(s.in);
  ASSERT_TRUE(result);
  EXPECT_EQ(outline(Node(*result)), "SequenceInstance(N SequenceListOfArguments(A))");
  // All seven tokens s ( a ## 1 b ) are read, with the delay as two of them. The outline would
  // show one A for s(a) as well, so the position proves that the sequence was read to its end.
  EXPECT_EQ(s.position(), 7u);
}

TEST(SequenceInstances, GiveUpAGroupWhoseSequenceCannotBeReadOn) {
  Stream s{std::string_view("s(a ##1)")};
  const Parsed<SequenceInstance*> result = sequence_instance_parser(s.in);
  ASSERT_TRUE(result);
  EXPECT_EQ(outline(Node(*result)), "SequenceInstance(N)");
  // The 1 is taken up by the delay and no sequence follows it, so the group is dropped and reading
  // stands again at the opening parenthesis, token 1.
  EXPECT_EQ(s.position(), 1u);
}

TEST(PropertyInstances, SpanFromNameToParenthesis) {
  Stream s{std::string_view("$unit::p(a) ;")};
  const Parsed<PropertyInstance*> result = property_instance_parser(s.in);
  ASSERT_TRUE(result);
  // Both ends are token indices and the last is included: $unit is 0, the closing parenthesis is
  // 5, and the semicolon at 6 stays outside.
  EXPECT_EQ(s.token_range(Node(*result)), (std::pair<size_t, size_t>{0, 5}));
}

}  // namespace
}  // namespace kolva_parser
