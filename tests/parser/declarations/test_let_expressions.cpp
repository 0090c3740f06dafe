// Let expressions, parsed on their own: which primary a name becomes is the expression parser's
// choice, so Python cannot tell them apart from calls.
#include <gtest/gtest.h>

#include "kolva-parser/src/parser/declarations/let_declarations.hpp"
#include "tests/parser/parse_fixture.hpp"

namespace kolva_parser {
namespace {

using namespace kolva_syntax;
using testing::Stream;

// A tree as nested names, identifiers as their text and expressions as E.
std::string outline(Node node) {
  return testing::tree_with(node, [](Node n) -> std::optional<std::string> {
    // Tested before the identifiers, so names used inside an argument stay hidden: f(a) and f(1)
    // have the same outline.
    if (n.kind == NodeKind::Expression) return "E";
    return testing::identifier_text(n);
  });
}

struct LetCase {
  const char* name;
  const char* source;
  const char* outline;
  size_t stops_at;
};

// This class hides the syntax node of the same name, which is why the node type is written with
// its namespace in the tests below.
class LetExpression : public ::testing::TestWithParam<LetCase> {};

TEST_P(LetExpression, IsBuilt) {
  const LetCase& c = GetParam();
  Stream s{std::string_view(c.source)};
  const Parsed<kolva_syntax::LetExpression*> result = let_expression_parser(s.in);
  ASSERT_TRUE(result) << c.source;
  // An empty outline stands for the partial lists, whose members PartialArguments checks.
  if (*c.outline != '\0') {
    EXPECT_EQ(outline(Node(*result)), c.outline);
  }
  EXPECT_EQ(s.position(), c.stops_at);
}

// Left open after the list's name, so that it is a prefix of every partial list's outline,
// whatever the members.
constexpr const char* kPartial = "LetExpression(LetIdentifier(f) LetListOfArguments(LetListOfPartialIdentifierArguments";

// The list's kind depends on its first place: when that is named, as in f(.x(1), .y()), the list
// is one of identifier arguments, while a positional or empty first place, or no argument at all,
// gives the partial list. A named argument without a value keeps its name and has no LetActualArg.
// A group that breaks the order is given up, and the stop goes back to 1, just after f.
INSTANTIATE_TEST_SUITE_P(
    Forms, LetExpression,
    ::testing::Values(
        LetCase{"bare", "f", "LetExpression(LetIdentifier(f))", 1},
        LetCase{"package_scope", "p::f", "LetExpression(PackageScope(PackageIdentifier(p)) LetIdentifier(f))", 3},
        LetCase{"unit_scope", "$unit::f", "LetExpression(PackageScope LetIdentifier(f))", 3},
        LetCase{"empty_arguments", "f()", "LetExpression(LetIdentifier(f) LetListOfArguments("
                                          "LetListOfPartialIdentifierArguments))", 3},
        LetCase{"positional", "f(1, 2)", "", 6},
        LetCase{"empty_place", "f(a, , b)", "", 7},
        LetCase{"named", "f(.x(1), .y())",
                "LetExpression(LetIdentifier(f) LetListOfArguments(LetListOfIdentifierArguments(x LetActualArg(E) "
                "y)))",
                13},
        LetCase{"positional_then_named", "f(1, .y(2))", "", 10},
        LetCase{"named_after_empty_first", "f(, .y(2))", "", 9},
        LetCase{"positional_after_named", "f(.x(1), 2)", "LetExpression(LetIdentifier(f))", 1},
        LetCase{"two_names", "f(a b)", "LetExpression(LetIdentifier(f))", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The partial list's members, as the positional and named places hold them.
struct PartialCase {
  const char* source;
  // What follows kPartial in the outline: the members in parentheses, then two more closing ones
  // for LetListOfArguments and LetExpression.
  const char* members;
};

class PartialArguments : public ::testing::TestWithParam<PartialCase> {};

TEST_P(PartialArguments, HoldTheirPlaces) {
  Stream s{std::string_view(GetParam().source)};
  const Parsed<kolva_syntax::LetExpression*> result = let_expression_parser(s.in);
  ASSERT_TRUE(result);
  const std::string got = outline(Node(*result));
  // A search from position 0 only is a test for the prefix. It must end the test on failure, since
  // taking the rest of a shorter outline would throw.
  ASSERT_EQ(got.rfind(kPartial, 0), 0u) << got;
  EXPECT_EQ(got.substr(std::string(kPartial).size()), GetParam().members);
}

// An empty place leaves no trace among the members, so f(a, , b) reads like f(1, 2), and f(,
// .y(2)) starts with y.
INSTANTIATE_TEST_SUITE_P(Places, PartialArguments,
                         ::testing::Values(PartialCase{"f(1, 2)", "(LetActualArg(E) LetActualArg(E))))"},
                                           PartialCase{"f(a, , b)", "(LetActualArg(E) LetActualArg(E))))"},
                                           PartialCase{"f(1, .y(2))", "(LetActualArg(E) y LetActualArg(E))))"},
                                           PartialCase{"f(, .y(2))", "(y LetActualArg(E))))"}));

}  // namespace
}  // namespace kolva_parser
