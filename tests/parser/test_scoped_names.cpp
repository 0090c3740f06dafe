// Names behind a class scope: class types and scopes with their parameter value assignments, and
// the scoped names that may begin with a class scope.
#include <gtest/gtest.h>

#include "kolva-parser/src/parser/declarations/declaration_data_types/net_and_variable_types.hpp"
#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "kolva-parser/src/parser/instantiations/module_instantiation.hpp"
#include "tests/parser/parse_fixture.hpp"

namespace kolva_parser {
namespace {

using namespace kolva_syntax;
using testing::expected;
using testing::Stream;
using Strings = std::vector<std::string>;

// A tree as nested names, with identifiers and values shown as their source text.
std::string outline(const Stream& s, Node node) {
  // An identifier becomes its bare source name with no node kind around it, which is why cases
  // read `ClassIdentifier(b)`.
  if (node.kind == NodeKind::Identifier) return testing::tree(node);
  std::string out = node.name();
  // Values are flattened to their tokens instead of being walked, so a case fixes which source
  // text a value covers and not the shape of the expression tree beneath it.
  if (node.kind == NodeKind::ParamExpression || node.kind == NodeKind::ConstantExpression) {
    const auto [first, last] = s.token_range(node);
    out += "<";
    // The range includes its last token, hence `<=`. Tokens are joined without blanks, so `1+1`
    // comes out as `ConstantExpression<1+1>`.
    for (size_t i = first; i <= last; ++i) {
      const Token& t = s.token_at(i);
      // Only some kinds carry text of their own, such as names and numbers. Keywords and
      // punctuation like `int` or `+` are shown by the fixed spelling of their kind.
      out += carries_text(t.kind) ? t.text() : t.as_str();
    }
    return out + ">";
  }
  const NodeIter children = node.children();
  // A node without child nodes prints as its name alone, with no parentheses. Keywords and
  // punctuation leave no trace here: `#()` gives just `ParameterValueAssignment` and `$unit::`
  // just `PackageScope`, so such cases lean on `stops_at` or on a separate test of the node's
  // fields.
  if (children.empty()) return out;
  out += "(";
  for (size_t i = 0; i < children.size(); ++i) {
    if (i != 0) out += ' ';
    out += outline(s, children[i]);
  }
  return out + ")";
}

// The common shape of the parsers under test. T is deduced from the parser passed to the helpers
// below, so the tests need not name the node type.
template <class T>
using NameParser = Parsed<T*> (*)(ParserInput&);

// One parser over one source text: the tree it built and the index of the token it stopped at.
struct NameCase {
  // Becomes the last part of the test's name through `case_name`, so it must be unique within its
  // suite and hold only letters, digits and underscores.
  const char* name;
  const char* source;
  const char* outline;
  // Counted from 0, so it is also the number of tokens consumed: `#(8)` is four tokens and stops
  // at 4, while `#() x` stops at 3 with `x` unread.
  size_t stops_at;
};

// Checks the tree and the stopping place together, since either alone can miss a mistake: a class
// scope's final `::` does not show in the outline, only in the position.
template <class T>
void expect_parses(const NameCase& c, NameParser<T> parser) {
  Stream s{std::string_view(c.source)};
  const Parsed<T*> result = parser(s.in);
  // Must end the helper on failure, because the next line dereferences the result. ASSERT macros
  // return from the function they stand in, which therefore has to return void.
  ASSERT_TRUE(result) << c.source;
  EXPECT_EQ(outline(s, Node(*result)), c.outline);
  EXPECT_EQ(s.position(), c.stops_at);
}

// One parser over one source text that fails: where, and what it expected there.
struct FailureCase {
  const char* name;
  const char* source;
  int at;  // token index, -1 at end of input
  // Compared as a whole, order and repeats included. An expectation that two alternatives share is
  // listed twice.
  Strings expected;
};

// The tree is irrelevant here; what counts is the failure left in the input. A parser that
// succeeds ends the check at once, as there would be no failure of its own to inspect.
template <class T>
void expect_fails(const FailureCase& c, NameParser<T> parser) {
  Stream s{std::string_view(c.source)};
  ASSERT_FALSE(parser(s.in)) << c.source;
  EXPECT_EQ(s.index_of(s.in.failure()), c.at);
  EXPECT_EQ(expected(s.in.failure()), c.expected);
}

// Takes `auto` so that one lambda serves suites of both NameCase and FailureCase.
const auto case_name = [](const auto& info) { return std::string(info.param.name); };

class ParameterValueAssignments : public ::testing::TestWithParam<NameCase> {};

// Stopping places count every token: `#(.W(8), .H(2))` has 2 for the opening, 5 for each item, 1
// comma and 1 closing parenthesis, 14 in all. In `#(.W())` the inner parentheses are consumed but
// leave no ParamExpression in the tree.
TEST_P(ParameterValueAssignments, OrderedOrNamedNeverMixed) {
  expect_parses(GetParam(), parameter_value_assignment_parser);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterValueAssignments,
    ::testing::Values(
        NameCase{"one_value", "#(8)",
                 "ParameterValueAssignment(ListOfParameterValueAssignments(OrderedParameterAssignment("
                 "ParamExpression<8>)))",
                 4},
        NameCase{"two_values", "#(8, 4)",
                 "ParameterValueAssignment(ListOfParameterValueAssignments(OrderedParameterAssignment("
                 "ParamExpression<8>) OrderedParameterAssignment(ParamExpression<4>)))",
                 6},
        NameCase{"keyword_type", "#(int)",
                 "ParameterValueAssignment(ListOfParameterValueAssignments(OrderedParameterAssignment("
                 "ParamExpression<int>)))",
                 4},
        NameCase{"named", "#(.W(8), .H(2))",
                 "ParameterValueAssignment(ListOfParameterValueAssignments(NamedParameterAssignment("
                 "ParameterIdentifier(W) ParamExpression<8>) NamedParameterAssignment(ParameterIdentifier(H) "
                 "ParamExpression<2>)))",
                 14},
        NameCase{"named_without_value", "#(.W())",
                 "ParameterValueAssignment(ListOfParameterValueAssignments(NamedParameterAssignment("
                 "ParameterIdentifier(W))))",
                 7},
        NameCase{"empty", "#() x", "ParameterValueAssignment", 3}),
    case_name);

// The outline prints `ParamExpression<int>` whichever alternative was taken, so the alternative is
// checked on the node itself.
TEST(ParameterValueAssignment, TypeValueIsADataType) {
  Stream s("#(int)");
  const Parsed<ParameterValueAssignment*> p = parameter_value_assignment_parser(s.in);
  ASSERT_TRUE(p);
  const ParamExpression* value = (*p)->list_of_parameter_value_assignments->ordered->_0->param_expression;
  EXPECT_EQ(value->alt, ParamExpression::Alt::DataType);
}

// An empty list is a success, yet the failed attempt to read an item at token 2, the `)`, stays
// available as the noted error. Only the last expectation is checked, the `.` that would open a
// named item; the ones before it are left open.
TEST(ParameterValueAssignment, EmptyListNotesWhatAValueCouldHaveBeen) {
  Stream s("#()");
  const Parsed<ParameterValueAssignment*> p = parameter_value_assignment_parser(s.in);
  ASSERT_TRUE(p);
  EXPECT_EQ(s.token_range(Node(*p)), std::make_pair(size_t{0}, size_t{2}));
  EXPECT_EQ(s.index_of(*s.in.noted_error()), 2);
  EXPECT_EQ(expected(*s.in.noted_error()).back(), "Period");
}

class ParameterValueAssignmentFailures : public ::testing::TestWithParam<FailureCase> {};

// A comma is consumed only together with a following item of the same form. In `#(8, .W(4))` the
// list therefore ends after `8`, and the failure lies at the comma, token 3, where only the
// closing parenthesis is expected.
TEST_P(ParameterValueAssignmentFailures, FailAtTheFirstTokenAfterTheLastWholeItem) {
  expect_fails(GetParam(), parameter_value_assignment_parser);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterValueAssignmentFailures,
    ::testing::Values(FailureCase{"no_value", "#(;)", 2, {"EParen"}},
                      FailureCase{"named_after_ordered", "#(8, .W(4))", 3, {"EParen"}},
                      FailureCase{"ordered_after_named", "#(.W(8), 4)", 7, {"EParen"}},
                      FailureCase{"trailing_comma", "#(8,)", 3, {"EParen"}},
                      FailureCase{"missing_comma", "#(8 4)", 3, {"EParen"}},
                      FailureCase{"no_parenthesis", "#8", 1, {"Paren"}},
                      FailureCase{"no_pound", "(8)", 0, {"Pound"}}),
    case_name);

// The failure itself lies at the comma, token 7, but the noted error reaches one token further, to
// the `4`, and records that a named item's `.` was wanted there.
TEST(ParameterValueAssignment, MixedListNotesTheItemOfTheOtherForm) {
  Stream s("#(.W(8), 4)");
  EXPECT_FALSE(parameter_value_assignment_parser(s.in));
  EXPECT_EQ(s.index_of(*s.in.noted_error()), 8);
  EXPECT_EQ(expected(*s.in.noted_error()), Strings{"Period"});
}

class ClassTypes : public ::testing::TestWithParam<NameCase> {};

// In `a::b` the name `a` is a package because `b` follows its colons. In `cls#(8)::t` the `#`
// comes before any `::`, so `cls` is the class and `t` a further segment.
TEST_P(ClassTypes, FirstScopeIsAPackageScopeWhenANameFollows) { expect_parses(GetParam(), class_type_parser); }

INSTANTIATE_TEST_SUITE_P(
    Cases, ClassTypes,
    ::testing::Values(
        NameCase{"package_and_class", "a::b",
                 "ClassType(PsClassIdentifier(PackageScope(PackageIdentifier(a)) ClassIdentifier(b)))", 3},
        NameCase{"parameters_and_segment", "cls#(8)::t",
                 "ClassType(PsClassIdentifier(ClassIdentifier(cls)) ParameterValueAssignment("
                 "ListOfParameterValueAssignments(OrderedParameterAssignment(ParamExpression<8>))) "
                 "ClassIdentifier(t))",
                 7},
        NameCase{"segment_after_package", "a::b::d",
                 "ClassType(PsClassIdentifier(PackageScope(PackageIdentifier(a)) ClassIdentifier(b)) "
                 "ClassIdentifier(d))",
                 5},
        NameCase{"unit", "$unit::cls", "ClassType(PsClassIdentifier(PackageScope ClassIdentifier(cls)))", 3}),
    case_name);

// Once `cls::` is read as a package scope, the parser does not go back to accept `cls` alone as
// the class, which would have succeeded at token 1. The class scope parser does accept this same
// text, as the `constructor` case below shows.
TEST(ClassType, PackageScopeIsNotGivenUpForANameAlone) {
  Stream s("cls::new");
  EXPECT_FALSE(class_type_parser(s.in));
  EXPECT_EQ(s.in.failure().found->kind, TokenKind::New);
  EXPECT_EQ(expected(s.in.failure()), Strings{"an identifier"});
}

class ClassScopes : public ::testing::TestWithParam<NameCase> {};

// The final `::` belongs to the scope and is consumed; the name after it is not. A leading name is
// a package only if another name and its `::` come directly after: `pkg::cls::m` has a package and
// stops at 4, while `cls::new` has only a class and stops at 2.
TEST_P(ClassScopes, LastNameIsLeftToTheCaller) { expect_parses(GetParam(), class_scope_parser); }

INSTANTIATE_TEST_SUITE_P(
    Cases, ClassScopes,
    ::testing::Values(
        NameCase{"constructor", "cls::new", "ClassScope(ClassType(PsClassIdentifier(ClassIdentifier(cls))))", 2},
        NameCase{"package_class_member", "pkg::cls::m",
                 "ClassScope(ClassType(PsClassIdentifier(PackageScope(PackageIdentifier(pkg)) "
                 "ClassIdentifier(cls))))",
                 4},
        NameCase{"segment", "a::b::d::m",
                 "ClassScope(ClassType(PsClassIdentifier(PackageScope(PackageIdentifier(a)) ClassIdentifier(b)) "
                 "ClassIdentifier(d)))",
                 6},
        // The package scope's look-ahead allows for no parameters: pkg becomes the class.
        NameCase{"parameterised_after_package", "pkg::cls#(8)::m",
                 "ClassScope(ClassType(PsClassIdentifier(ClassIdentifier(pkg)) ClassIdentifier(cls) "
                 "ParameterValueAssignment(ListOfParameterValueAssignments(OrderedParameterAssignment("
                 "ParamExpression<8>)))))",
                 8}),
    case_name);

// The tokens are `k # ( 8 ) :: T`: the class type covers 0 to 4 and the scope adds the colons at
// 5.
TEST(ClassScope, SpanCoversTheFinalColonsAndTheClassTypeStopsBeforeThem) {
  Stream s("k#(8)::T");
  const Parsed<ClassScope*> scope = class_scope_parser(s.in);
  ASSERT_TRUE(scope);
  EXPECT_EQ(s.token_range(Node(*scope)), std::make_pair(size_t{0}, size_t{5}));
  EXPECT_EQ(s.token_range(Node((*scope)->class_type)), std::make_pair(size_t{0}, size_t{4}));
}

class ClassScopeFailures : public ::testing::TestWithParam<FailureCase> {};

// In `$unit::m` no `::` follows `m`, so there is no class for the unit scope to qualify. The
// failure falls back to token 0, where a plain name would have been needed.
TEST_P(ClassScopeFailures, NoClassTypeFollowedByColons) { expect_fails(GetParam(), class_scope_parser); }

INSTANTIATE_TEST_SUITE_P(Cases, ClassScopeFailures,
                         ::testing::Values(FailureCase{"no_colons", "cls m", 1, {"ColonColon"}},
                                           FailureCase{"end_of_input", "cls", -1, {"ColonColon"}},
                                           FailureCase{"unit", "$unit::m", 0, {"an identifier"}}),
                         case_name);

class PackageOrClassScopes : public ::testing::TestWithParam<NameCase> {};

// `p::x` fits both kinds of scope, so the order of trying decides, and the class wins. `$unit::`
// with one name after it cannot be a class scope and falls through to the package scope.
TEST_P(PackageOrClassScopes, ClassScopeFirst) { expect_parses(GetParam(), package_or_class_scope_parser); }

INSTANTIATE_TEST_SUITE_P(
    Cases, PackageOrClassScopes,
    ::testing::Values(NameCase{"plain_scope_is_a_class", "p::x",
                               "PackageOrClassScope(ClassScope(ClassType(PsClassIdentifier(ClassIdentifier(p)))))", 2},
                      NameCase{"unit_is_a_package", "$unit::x", "PackageOrClassScope(PackageScope)", 2}),
    case_name);

TEST(PackageOrClassScope, FailureMergesBothInTryOrder) {
  // The $unit alternative failed at x, before the others: the furthest failures survive.
  Stream s("x ;");
  EXPECT_FALSE(package_or_class_scope_parser(s.in));
  EXPECT_EQ(s.index_of(s.in.failure()), 1);
  // The class scope and the package scope each wanted `::` after `x`; merging keeps both entries,
  // although they are equal.
  EXPECT_EQ(expected(s.in.failure()), (Strings{"ColonColon", "ColonColon"}));
}

class PsTypeIdentifiers : public ::testing::TestWithParam<NameCase> {};

// Here the package scope is tried before the class scope, the reverse of
// `package_or_class_scope_parser`. So `a::b::t` yields type `b` in package `a` and leaves `::t`
// unread, and a class scope is reached only when the package form fails, as at the `#` of
// `k#(8)::T`.
TEST_P(PsTypeIdentifiers, LocalThenPackageThenClassScope) { expect_parses(GetParam(), ps_type_identifier_parser); }

INSTANTIATE_TEST_SUITE_P(
    Cases, PsTypeIdentifiers,
    ::testing::Values(
        NameCase{"local", "local::t", "PsTypeIdentifier(PsTypeIdentifierScope TypeIdentifier(t))", 3},
        NameCase{"package", "p::t",
                 "PsTypeIdentifier(PsTypeIdentifierScope(PackageScope(PackageIdentifier(p))) TypeIdentifier(t))", 3},
        NameCase{"chain_stops_at_the_second_colons", "a::b::t",
                 "PsTypeIdentifier(PsTypeIdentifierScope(PackageScope(PackageIdentifier(a))) TypeIdentifier(b))", 3},
        NameCase{"parameterised_class", "k#(8)::T",
                 "PsTypeIdentifier(PsTypeIdentifierScope(ClassScope(ClassType(PsClassIdentifier(ClassIdentifier(k)) "
                 "ParameterValueAssignment(ListOfParameterValueAssignments(OrderedParameterAssignment("
                 "ParamExpression<8>)))))) TypeIdentifier(T))",
                 7},
        NameCase{"plain", "t;", "PsTypeIdentifier(TypeIdentifier(t))", 1}),
    case_name);

// The outline shows this scope as a bare name, so the alternative and the two tokens it covers are
// checked directly.
TEST(PsTypeIdentifier, LocalScopeSpansBothTokens) {
  Stream s("local::t");
  const Parsed<PsTypeIdentifierScope*> scope = ps_type_identifier_scope_parser(s.in);
  ASSERT_TRUE(scope);
  EXPECT_EQ((*scope)->alt, PsTypeIdentifierScope::Alt::Local);
  EXPECT_EQ(s.token_range(Node(*scope)), std::make_pair(size_t{0}, size_t{1}));
}

// With `p::` taken as the scope, a missing name is an error; the parser does not fall back to `p`
// as an unscoped type.
TEST(PsTypeIdentifier, ScopeWithoutNameFailsTheName) {
  Stream s("p::module");
  EXPECT_FALSE(ps_type_identifier_parser(s.in));
  EXPECT_EQ(s.index_of(s.in.failure()), 2);
  EXPECT_EQ(expected(s.in.failure()), Strings{"an identifier"});
}

class PsParameterIdentifiers : public ::testing::TestWithParam<NameCase> {};

// Unlike the type identifier, this parser gives up a scope that no name follows: `p::module`
// yields the parameter `p` and stops at 1, before the colons. A select is not consumed either, so
// `blk[1].p` stops after `blk`.
TEST_P(PsParameterIdentifiers, ScopedFormFirst) { expect_parses(GetParam(), ps_parameter_identifier_parser); }

INSTANTIATE_TEST_SUITE_P(
    Cases, PsParameterIdentifiers,
    ::testing::Values(
        NameCase{"class_scoped", "p::x",
                 "PsParameterIdentifier(PackageOrClassScope(ClassScope(ClassType(PsClassIdentifier("
                 "ClassIdentifier(p))))) ParameterIdentifier(x))",
                 3},
        NameCase{"unit_scoped", "$unit::x", "PsParameterIdentifier(PackageOrClassScope(PackageScope) "
                                           "ParameterIdentifier(x))",
                 3},
        NameCase{"select_left_to_caller", "blk[1].p", "PsParameterIdentifier(ParameterIdentifier(blk))", 1},
        NameCase{"scope_without_name", "p::module", "PsParameterIdentifier(ParameterIdentifier(p))", 1}),
    case_name);

// A path without steps looks the same in the outline as a lone name, so the chosen alternative and
// the empty path are checked on the node.
TEST(PsParameterIdentifier, PathFormOnlyWhereAScopeHasNoNameAfterIt) {
  Stream s("p::module");
  const Parsed<PsParameterIdentifier*> name = ps_parameter_identifier_parser(s.in);
  ASSERT_TRUE(name);
  ASSERT_EQ((*name)->alt, PsParameterIdentifier::Alt::Generate);
  EXPECT_TRUE((*name)->generate->_0.empty());
}

// The scoped form and the path form both fail at the first token, so the same label is listed
// twice.
TEST(PsParameterIdentifier, NoNameMergesBothForms) {
  Stream s("module");
  EXPECT_FALSE(ps_parameter_identifier_parser(s.in));
  EXPECT_EQ(expected(s.in.failure()), (Strings{"an identifier", "an identifier"}));
}

// Each step takes its trailing `.`, and the last name is left for the caller: the steps cover
// tokens 0 to 8, and `p` is token 9. A step without an index has a null select, which is why the
// first step's is asserted before use.
TEST(GenerateBlockPath, IndexedAndPlainStepsUpToTheLastName) {
  Stream s("outer[1+1].inner.p");
  const Parsed<List<GenerateBlockStep>> path = generate_block_path_repeat(s.in);
  ASSERT_TRUE(path);
  ASSERT_EQ(path->size(), 2u);
  ASSERT_NE((*path)[0]._1, nullptr);
  EXPECT_EQ(outline(s, Node((*path)[0]._1->_1)), "ConstantExpression<1+1>");
  EXPECT_EQ((*path)[1]._1, nullptr);
  EXPECT_EQ(s.position(), 9u);
}

// `blk.` reads as a step, but no name follows it, so the position returns to 0 and the repeat
// succeeds with no steps. The reason survives only in the noted error at `new`, token 2.
TEST(GenerateBlockPath, StepBeforeNoNameIsGivenUpAndNoted) {
  Stream s("blk.new");
  const Parsed<List<GenerateBlockStep>> path = generate_block_path_repeat(s.in);
  ASSERT_TRUE(path);
  EXPECT_TRUE(path->empty());
  EXPECT_EQ(s.position(), 0u);
  EXPECT_EQ(s.index_of(*s.in.noted_error()), 2);
  EXPECT_EQ(expected(*s.in.noted_error()), Strings{"an identifier"});
}

class PsOrHierarchicalArrayIdentifiers : public ::testing::TestWithParam<NameCase> {};

// In `a.b[1].c` each name before the last carries a ConstantBitSelect, empty where no index is
// written, and the last name carries none.
TEST_P(PsOrHierarchicalArrayIdentifiers, HandleThenClassThenPackageScope) {
  expect_parses(GetParam(), ps_or_hierarchical_array_identifier_parser);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PsOrHierarchicalArrayIdentifiers,
    ::testing::Values(
        NameCase{"this", "this.arr",
                 "PsOrHierarchicalArrayIdentifier(PsOrHierarchicalArrayIdentifierScope(ImplicitClassHandle) "
                 "HierarchicalArrayIdentifier(HierarchicalIdentifier(arr)))",
                 3},
        NameCase{"this_super", "this.super.a",
                 "PsOrHierarchicalArrayIdentifier(PsOrHierarchicalArrayIdentifierScope(ImplicitClassHandle) "
                 "HierarchicalArrayIdentifier(HierarchicalIdentifier(a)))",
                 5},
        NameCase{"class", "c::arr",
                 "PsOrHierarchicalArrayIdentifier(PsOrHierarchicalArrayIdentifierScope(ClassScope(ClassType("
                 "PsClassIdentifier(ClassIdentifier(c))))) HierarchicalArrayIdentifier(HierarchicalIdentifier(arr)))",
                 3},
        NameCase{"unit", "$unit::arr",
                 "PsOrHierarchicalArrayIdentifier(PsOrHierarchicalArrayIdentifierScope(PackageScope) "
                 "HierarchicalArrayIdentifier(HierarchicalIdentifier(arr)))",
                 3},
        NameCase{"plain", "arr", "PsOrHierarchicalArrayIdentifier(HierarchicalArrayIdentifier(HierarchicalIdentifier(arr)))",
                 1},
        NameCase{"path", "a.b[1].c",
                 "PsOrHierarchicalArrayIdentifier(HierarchicalArrayIdentifier(HierarchicalIdentifier(a "
                 "ConstantBitSelect b ConstantBitSelect(ConstantExpression<1>) c)))",
                 8}),
    case_name);

// `this.` and `this.super.` both print as a bare ImplicitClassHandle, so only the node's
// alternative tells that the two keywords were read as one handle.
TEST(PsOrHierarchicalArrayIdentifier, ThisSuperIsOneHandle) {
  Stream s("this.super.a");
  const Parsed<PsOrHierarchicalArrayIdentifier*> name = ps_or_hierarchical_array_identifier_parser(s.in);
  ASSERT_TRUE(name);
  EXPECT_EQ((*name)->scope->implicit_class_handle->_0->alt, ImplicitClassHandle::Alt::ThisSuper);
}

TEST(PsOrHierarchicalArrayIdentifier, ScopeOnceTakenIsKept) {
  // this . takes the scope, so no name is left for the hierarchical part.
  Stream s("this.new");
  EXPECT_FALSE(ps_or_hierarchical_array_identifier_parser(s.in));
  EXPECT_EQ(s.index_of(s.in.failure()), 2);
  EXPECT_EQ(expected(s.in.failure()), Strings{"an identifier"});
}

}  // namespace
}  // namespace kolva_parser
