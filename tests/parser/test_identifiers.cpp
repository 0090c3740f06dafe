// Identifiers, scoped and hierarchical names, and the implicit class handle.
#include <gtest/gtest.h>

#include "kolva-parser/src/parser/general/identifiers.hpp"
#include "tests/parser/parse_fixture.hpp"

namespace kolva_parser {
namespace {

using namespace kolva_syntax;
using namespace testing;

const Token kColons = kw(TokenKind::ColonColon);
const Token kPeriod = kw(TokenKind::Period);

TEST(Identifier, SimpleAndEscapedKeepTheirTextAndSpan) {
  Stream s({id("foo"), Token{TokenKind::EscapedIdentifier, "\\bus+index"}});
  const Parsed<Identifier*> simple = identifier_parser(s.in);
  ASSERT_TRUE(simple);
  EXPECT_EQ((*simple)->alt, Identifier::Alt::Simple);
  EXPECT_EQ(text_of((*simple)->simple), "foo");
  EXPECT_EQ(Lexeme((*simple)->simple).span, &s.span_of(0));
  const Parsed<Identifier*> escaped = identifier_parser(s.in);
  ASSERT_TRUE(escaped);
  EXPECT_EQ((*escaped)->alt, Identifier::Alt::Escaped);
  EXPECT_EQ(text_of((*escaped)->escaped), "\\bus+index");
}

class NotAnIdentifier : public ::testing::TestWithParam<TokenKind> {};

TEST_P(NotAnIdentifier, FailsAtTheTokenExpectingAnIdentifier) {
  Stream s({kw(GetParam())});
  EXPECT_FALSE(identifier_parser(s.in));
  EXPECT_EQ(s.in.failure().found->kind, GetParam());
  EXPECT_EQ(expected(s.in.failure()), Strings{"an identifier"});
  EXPECT_EQ(s.position(), 0u);
}

INSTANTIATE_TEST_SUITE_P(KeywordsAndReservedNames, NotAnIdentifier,
                         ::testing::Values(TokenKind::Module, TokenKind::Randomize, TokenKind::Std,
                                           TokenKind::PathpulseDollar, TokenKind::DollarRoot));

struct NamedByKeyword {
  TokenKind kind;
  const char* text;
};

class CovergroupWord : public ::testing::TestWithParam<NamedByKeyword> {};

TEST_P(CovergroupWord, IsASimpleIdentifierOfItsText) {
  Stream s({kw(GetParam().kind)});
  const Parsed<Identifier*> name = identifier_parser(s.in);
  ASSERT_TRUE(name);
  EXPECT_EQ((*name)->alt, Identifier::Alt::Simple);
  EXPECT_EQ(text_of((*name)->simple), GetParam().text);
  EXPECT_EQ(s.position(), 1u);
}

INSTANTIATE_TEST_SUITE_P(SampleOptionTypeOption, CovergroupWord,
                         ::testing::Values(NamedByKeyword{TokenKind::Sample, "sample"},
                                           NamedByKeyword{TokenKind::Option, "option"},
                                           NamedByKeyword{TokenKind::TypeOption, "type_option"}));

TEST(Identifier, EndOfInputFailsExpectingAnIdentifier) {
  Stream s({});
  EXPECT_FALSE(identifier_parser(s.in));
  EXPECT_FALSE(s.in.failure().found.has_value());
  EXPECT_EQ(expected(s.in.failure()), Strings{"an identifier"});
}

struct CIdentifierCase {
  Token token;
  bool accepted;
};

class CIdentifierCases : public ::testing::TestWithParam<CIdentifierCase> {};

TEST_P(CIdentifierCases, AcceptsOnlySimpleNamesWithoutDollar) {
  Stream s({GetParam().token});
  const Parsed<CIdentifier*> name = c_identifier_parser(s.in);
  EXPECT_EQ(static_cast<bool>(name), GetParam().accepted);
  if (!name) {
    EXPECT_EQ(expected(s.in.failure()), Strings{"a C identifier"});
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CIdentifierCases,
                         ::testing::Values(CIdentifierCase{id("my_func"), true}, CIdentifierCase{id("my$func"), false},
                                           CIdentifierCase{id("a$"), false},
                                           CIdentifierCase{Token{TokenKind::EscapedIdentifier, "\\my_func"}, false}));

TEST(SystemTfIdentifier, NamesTheTaskByItsText) {
  Stream s({Token{TokenKind::SystemTfIdentifier, "$display"}, kw(TokenKind::DollarFatal)});
  const Parsed<SystemTfIdentifier*> display = system_tf_identifier_parser(s.in);
  ASSERT_TRUE(display);
  EXPECT_EQ(text_of((*display)->token), "$display");
  const Parsed<SystemTfIdentifier*> fatal = system_tf_identifier_parser(s.in);
  ASSERT_TRUE(fatal);
  EXPECT_EQ(text_of((*fatal)->token), "$fatal");
  EXPECT_EQ((*fatal)->token.span, &s.span_of(1));
}

TEST(SystemTfIdentifier, SystemNamesOfTheirOwnKindAreNoTaskNames) {
  Stream s({kw(TokenKind::DollarSetup)});
  EXPECT_FALSE(system_tf_identifier_parser(s.in));
  EXPECT_EQ(expected(s.in.failure()), (Strings{"DollarFatal", "DollarError", "DollarWarning", "DollarInfo"}));
}

TEST(TokenEither, EitherTokenOrBothExpected) {
  Stream s({kw(TokenKind::Bracket), kw(TokenKind::Paren)});
  EXPECT_TRUE(token_either(s.in, TokenKind::Period, TokenKind::Bracket));
  EXPECT_FALSE(token_either(s.in, TokenKind::Period, TokenKind::Bracket));
  EXPECT_EQ(expected(s.in.failure()), (Strings{"Period", "Bracket"}));
}

TEST(PsIdentifier, ScopesAndTheirSpan) {
  Stream named({id("p"), kColons, id("x")});
  const Parsed<PsIdentifier*> scoped = ps_identifier_parser(named.in);
  ASSERT_TRUE(scoped);
  EXPECT_EQ(tree(*scoped), "PsIdentifier(PackageScope(PackageIdentifier(p)) x)");
  EXPECT_EQ(named.token_range(Node(*scoped)), std::make_pair(size_t{0}, size_t{2}));

  Stream unit({kw(TokenKind::DollarUnit), kColons, id("x")});
  const Parsed<PsIdentifier*> unit_scoped = ps_identifier_parser(unit.in);
  ASSERT_TRUE(unit_scoped);
  EXPECT_EQ(tree(*unit_scoped), "PsIdentifier(PackageScope x)");
}

// The built-in package is named by a keyword, which has no text of its own: the name reads as
// the keyword's fixed text, and spans the keyword.
TEST(PsIdentifier, StdScopeNamesItsPackageByTheKeyword) {
  Stream s({kw(TokenKind::Std), kColons, id("x")});
  const Parsed<PsIdentifier*> scoped = ps_identifier_parser(s.in);
  ASSERT_TRUE(scoped);
  EXPECT_EQ(tree(*scoped), "PsIdentifier(PackageScope(PackageIdentifier(std)) x)");
  EXPECT_EQ(s.token_range(Node((*scoped)->package_scope)), std::make_pair(size_t{0}, size_t{1}));
}

TEST(PsIdentifier, PlainNameNotesTheMissingScopeAtTheNextToken) {
  Stream s({id("x"), kw(TokenKind::SColon)});
  const Parsed<PsIdentifier*> name = ps_identifier_parser(s.in);
  ASSERT_TRUE(name);
  EXPECT_EQ(tree(*name), "PsIdentifier(x)");
  EXPECT_EQ(s.index_of(*s.in.noted_error()), 1);
  EXPECT_EQ(expected(*s.in.noted_error()), Strings{"ColonColon"});
}

TEST(PsIdentifier, ScopeWithoutNameFails) {
  Stream s({id("p"), kColons, kw(TokenKind::Module)});
  EXPECT_FALSE(ps_identifier_parser(s.in));
  EXPECT_EQ(s.in.failure().found->kind, TokenKind::Module);
  EXPECT_EQ(expected(s.in.failure()), Strings{"an identifier"});
}

TEST(PsCheckerIdentifier, ScopeThenTheCheckerName) {
  Stream s({id("p"), kColons, id("c")});
  const Parsed<PsCheckerIdentifier*> name = ps_checker_identifier_parser(s.in);
  ASSERT_TRUE(name);
  EXPECT_EQ(tree(*name), "PsCheckerIdentifier(PackageScope(PackageIdentifier(p)) CheckerIdentifier(c))");
}

TEST(HierarchicalIdentifier, RootPrefixPathStepsAndLastName) {
  Stream s({kw(TokenKind::DollarRoot), kPeriod, id("top"), kPeriod, id("u"), kw(TokenKind::Bracket),
            Token{TokenKind::UnsignedNumber, "2"}, kw(TokenKind::EBracket), kPeriod, id("sig")});
  const Parsed<HierarchicalIdentifier*> name = hierarchical_identifier_parser(s.in);
  ASSERT_TRUE(name);
  EXPECT_NE((*name)->root, nullptr);
  ASSERT_EQ((*name)->path.size(), 2u);
  EXPECT_TRUE((*name)->path[0]._1->selects.empty());
  EXPECT_EQ((*name)->path[1]._1->selects.size(), 1u);
  const NodeIter children = Node(*name).children();
  ASSERT_EQ(children.size(), 5u);
  EXPECT_EQ(tree(children[0]), "top");
  EXPECT_STREQ(children[1].name(), "ConstantBitSelect");
  EXPECT_EQ(tree(children[4]), "sig");
  EXPECT_EQ(s.token_range(Node(*name)), std::make_pair(size_t{0}, size_t{9}));
}

struct PathCase {
  const char* name;
  std::vector<Token> tokens;
  size_t steps;
  size_t stops_at;
};

class HierarchicalPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(HierarchicalPath, StepIsTakenOnlyWhenANameFollowsItsPeriod) {
  Stream s(GetParam().tokens);
  const Parsed<HierarchicalIdentifier*> name = hierarchical_identifier_parser(s.in);
  ASSERT_TRUE(name);
  EXPECT_EQ((*name)->path.size(), GetParam().steps);
  EXPECT_EQ(s.position(), GetParam().stops_at);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HierarchicalPath,
    ::testing::Values(PathCase{"method_new", {id("a"), kPeriod, id("b"), kPeriod, kw(TokenKind::New)}, 1, 3},
                      PathCase{"select_left_to_caller",
                               {id("a"), kw(TokenKind::Bracket), Token{TokenKind::UnsignedNumber, "0"},
                                kw(TokenKind::EBracket)},
                               0, 1},
                      PathCase{"randomize_call", {id("obj"), kPeriod, kw(TokenKind::Randomize)}, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HierarchicalIdentifier, PlainNameNotesBitSelectAndPeriodAtTheNextToken) {
  Stream s({id("a"), kw(TokenKind::SColon)});
  ASSERT_TRUE(hierarchical_identifier_parser(s.in));
  EXPECT_EQ(s.index_of(*s.in.noted_error()), 1);
  EXPECT_EQ(expected(*s.in.noted_error()), (Strings{"Bracket", "Period"}));
}

TEST(HierarchicalIdentifier, RootWithoutPeriodIsNoName) {
  Stream s({kw(TokenKind::DollarRoot), id("x")});
  EXPECT_FALSE(hierarchical_identifier_parser(s.in));
  EXPECT_EQ(s.in.failure().found->kind, TokenKind::DollarRoot);
  EXPECT_EQ(expected(s.in.failure()), Strings{"an identifier"});
  EXPECT_EQ(s.index_of(*s.in.noted_error()), 1);
  EXPECT_EQ(expected(*s.in.noted_error()), Strings{"Period"});
}

struct TfNameCase {
  const char* name;
  std::vector<Token> tokens;
  const char* tree;
};

class PsOrHierarchicalTf : public ::testing::TestWithParam<TfNameCase> {};

TEST_P(PsOrHierarchicalTf, ScopedWhenAPackageScopeLeadsElseHierarchical) {
  Stream s(GetParam().tokens);
  const Parsed<PsOrHierarchicalTfIdentifier*> name = ps_or_hierarchical_tf_identifier_parser(s.in);
  ASSERT_TRUE(name);
  EXPECT_EQ(tree(*name), GetParam().tree);
  EXPECT_EQ(s.in.remaining(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PsOrHierarchicalTf,
    ::testing::Values(
        TfNameCase{"package", {id("p"), kColons, id("f")},
                   "PsOrHierarchicalTfIdentifier(PackageScope(PackageIdentifier(p)) TfIdentifier(f))"},
        TfNameCase{"unit", {kw(TokenKind::DollarUnit), kColons, id("f")},
                   "PsOrHierarchicalTfIdentifier(PackageScope TfIdentifier(f))"},
        TfNameCase{"plain", {id("f")},
                   "PsOrHierarchicalTfIdentifier(HierarchicalTfIdentifier(HierarchicalIdentifier(f)))"},
        TfNameCase{"path", {id("a"), kPeriod, id("b"), kPeriod, id("f")},
                   "PsOrHierarchicalTfIdentifier(HierarchicalTfIdentifier(HierarchicalIdentifier(a "
                   "ConstantBitSelect b ConstantBitSelect f)))"},
        TfNameCase{"root", {kw(TokenKind::DollarRoot), kPeriod, id("f")},
                   "PsOrHierarchicalTfIdentifier(HierarchicalTfIdentifier(HierarchicalIdentifier(f)))"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PsOrHierarchicalTf, FailureMergesBothFormsInTryOrder) {
  // The hierarchical form's $root . prefix is optional: its failure is noted, not merged.
  Stream s({kw(TokenKind::Module)});
  EXPECT_FALSE(ps_or_hierarchical_tf_identifier_parser(s.in));
  EXPECT_EQ(expected(s.in.failure()), (Strings{"an identifier", "DollarUnit", "an identifier"}));
}

TEST(ImplicitClassHandle, ThisSuperIsOneHandle) {
  Stream s({kw(TokenKind::This), kPeriod, kw(TokenKind::Super)});
  const Parsed<ImplicitClassHandle*> handle = implicit_class_handle_parser(s.in);
  ASSERT_TRUE(handle);
  EXPECT_EQ((*handle)->alt, ImplicitClassHandle::Alt::ThisSuper);
  EXPECT_EQ(s.token_range(Node(*handle)), std::make_pair(size_t{0}, size_t{2}));
  EXPECT_TRUE(Node(*handle).children().empty());
}

TEST(ImplicitClassHandle, ThisBeforeAMemberTakesThisAlone) {
  Stream s({kw(TokenKind::This), kPeriod, id("x")});
  const Parsed<ImplicitClassHandle*> handle = implicit_class_handle_parser(s.in);
  ASSERT_TRUE(handle);
  EXPECT_EQ((*handle)->alt, ImplicitClassHandle::Alt::This);
  EXPECT_EQ(s.position(), 1u);
}

TEST(ImplicitClassHandle, NoHandleExpectsThisThisSuper) {
  Stream s({id("x")});
  EXPECT_FALSE(implicit_class_handle_parser(s.in));
  EXPECT_EQ(expected(s.in.failure()), (Strings{"This", "This", "Super"}));
}

}  // namespace
}  // namespace kolva_parser
