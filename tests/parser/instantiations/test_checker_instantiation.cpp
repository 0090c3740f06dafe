// Checker instances, whose connections carry property arguments. A bind directive reaches them
// with a package-scoped checker name, which the module syntax refuses.
#include <gtest/gtest.h>

#include "tests/parser/source_text/source_fixture.hpp"

namespace kolva_parser {
namespace {

using testing::ErrorCase;
using testing::kConstant;
using testing::TreeCase;

// Each case is a complete source text holding a single bind directive, so the checker is reached
// through the full parser and not by calling its own function. A tree case parses the text, walks
// a path of child names down from the root and compares the printed subtree with the expected
// string. An error case needs the parse to fail and compares the index of the offending token and
// the expectations noted there. Building the file for either kind also compares the outcome with
// the plain parse of the same tokens.
constexpr const char* kInstantiation = "Description/DescriptionBindDirective/BindDirective/BindInstantiation/CheckerInstantiation";
// One step below kInstantiation, for cases that only look at the connections. A path that leads
// nowhere gives the text "nothing at <path>", so a renamed node shows up as a mismatch that names
// the path.
constexpr const char* kConnections =
    "Description/DescriptionBindDirective/BindDirective/BindInstantiation/CheckerInstantiation/"
    "ListOfCheckerPortConnections";

// A name as a property argument: a sequence of one expression.
std::string argument(const std::string& n) {
  return "PropertyActualArg(PropertyExpr(SequenceExpr(ExpressionOrDist(" + testing::name_expression(n) + "))))";
}

// Only for a connection that has an argument. An omitted one has no children and prints as the
// bare name without parentheses, so the cases spell it out.
std::string ordered(const std::string& n) { return "OrderedCheckerPortConnection(" + argument(n) + ")"; }

class CheckerTree : public ::testing::TestWithParam<TreeCase> {};
TEST_P(CheckerTree, IsBuilt) { testing::expect_tree(GetParam()); }

// `.b()` and `.d` both show the identifier alone, and `.*` shows no identifier at all, only its
// attributes if it has some. `$unit` leaves PackageScope without a child, where `p::` gives it a
// PackageIdentifier.
INSTANTIATE_TEST_SUITE_P(
    Checkers, CheckerTree,
    ::testing::Values(
        TreeCase{"scoped_name_and_dimension", "bind m p::chk u1 [1:0] (a, b);", kInstantiation,
                 "CheckerInstantiation(PsCheckerIdentifier(PackageScope(PackageIdentifier(p)) CheckerIdentifier(chk)) "
                 "NameOfInstance(InstanceIdentifier(u1) UnpackedDimension(ConstantRange(" +
                     kConstant + " " + kConstant + "))) ListOfCheckerPortConnections(" + ordered("a") + " " +
                     ordered("b") + "))"},
        TreeCase{"empty_parentheses", "bind m p::chk u1 ();", kConnections,
                 "ListOfCheckerPortConnections(OrderedCheckerPortConnection)"},
        TreeCase{"empty_between_commas", "bind m p::chk u1 (a, , b);", kConnections,
                 "ListOfCheckerPortConnections(" + ordered("a") + " OrderedCheckerPortConnection " + ordered("b") + ")"},
        TreeCase{"named", "bind m p::chk u1 (.a(x), .b(), .d);", kConnections,
                 "ListOfCheckerPortConnections(NamedCheckerPortConnection(FormalPortIdentifier(a) " + argument("x") +
                     ") NamedCheckerPortConnection(FormalPortIdentifier(b)) "
                     "NamedCheckerPortConnection(FormalPortIdentifier(d)))"},
        TreeCase{"wildcard", "bind m p::chk u1 (.a, (* keep *) .*);", kConnections,
                 "ListOfCheckerPortConnections(NamedCheckerPortConnection(FormalPortIdentifier(a)) "
                 "NamedCheckerPortConnection(AttributeInstance(AttrSpec(AttrName(keep)))))"},
        TreeCase{"unit_scope", "bind m $unit::chk u1 (a);", std::string(kInstantiation) + "/PsCheckerIdentifier",
                 "PsCheckerIdentifier(PackageScope CheckerIdentifier(chk))"}),
    testing::tree_case_name);

class CheckerError : public ::testing::TestWithParam<ErrorCase> {};
TEST_P(CheckerError, LiesWhereTheFurthestPartStopped) { testing::expect_error(GetParam()); }

// The number is a token index counted from 0, and `p::chk` takes three tokens: in the first case
// `(` is 6 and `b` is 13. As the last field is false, only the start of the expectation list is
// compared, in order.
INSTANTIATE_TEST_SUITE_P(
    Checkers, CheckerError,
    ::testing::Values(
        ErrorCase{"ordered_after_named", "bind m p::chk u1 (.a(x), b);", 13, {"Paren", "Paren", "Period", "Period"},
                  false},
        ErrorCase{"named_after_ordered", "bind m p::chk u1 (a, .b(x));", 9, {"EParen"}, false},
        ErrorCase{"instance_without_a_name", "bind m p::chk (a);", 5, {"an identifier"}, false},
        ErrorCase{"instance_without_its_semicolon", "bind m p::chk u1 (a) x", 9, {"SColon"}, false}),
    testing::error_case_name);

}  // namespace
}  // namespace kolva_parser
