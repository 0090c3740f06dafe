// The fast pass read in stretches: where the text is guessed to be cut, and that cuts anywhere,
// guessed well or badly, give the whole text's tree or nothing, and claim a failure only where
// the whole text's fast pass fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kolva-parser/src/parser/stretches.hpp"
#include "tests/parser/differential.hpp"
#include "tests/parser/parse_fixture.hpp"

namespace kolva_parser {
namespace {

struct StartsCase {
  const char* name;
  const char* source;
  testing::Strings starts;  // the two tokens at each guessed cut
};

std::string spelled(const Token& token) {
  return std::string(carries_text(token.kind) ? token.text() : token.as_str());
}

class DescriptionStarts : public ::testing::TestWithParam<StartsCase> {};

// With as many stretches asked as there are tokens, every guessed cut is taken.
TEST_P(DescriptionStarts, AreGuessedOutsideEveryUnit) {
  const testing::Stream stream(GetParam().source);
  const std::vector<SpannedToken>& tokens = stream.tokens();
  testing::Strings starts;
  for (size_t cut : description_starts(tokens, tokens.size())) {
    starts.push_back(spelled(tokens[cut].token()) + " " + spelled(tokens[cut + 1].token()));
  }
  EXPECT_EQ(starts, GetParam().starts);
}

INSTANTIATE_TEST_SUITE_P(
    Split, DescriptionStarts,
    ::testing::Values(
        StartsCase{"units_in_a_row", "module a; endmodule interface b; endinterface program c; endprogram",
                   {"interface b", "program c"}},
        StartsCase{"not_in_a_nested_unit", "module a; module n; endmodule module m; endmodule endmodule package p; endpackage",
                   {"package p"}},
        StartsCase{"after_a_label", "package p; endpackage : p checker c; endchecker", {"checker c"}},
        StartsCase{"at_attributes", "module a; endmodule (* keep *) module b; endmodule", {"( *"}},
        StartsCase{"not_in_parentheses", "module a(interface i); endmodule module b; endmodule", {"module b"}},
        StartsCase{"forms_without_an_end", "extern module e; virtual class c; endclass typedef class d; class d; endclass",
                   {"virtual class", "class d"}},
        StartsCase{"interface_class", "module a; endmodule interface class i; endclass module b; endmodule",
                   {"interface class", "module b"}},
        StartsCase{"after_a_package_item", "function void f(); endfunction module m; endmodule", {"module m"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SplitCase {
  const char* name;
  const char* source;
  size_t nesting_limit = kMaxNesting;
};

class EveryCut : public ::testing::TestWithParam<SplitCase> {
 protected:
  // The whole text's fast pass, on the calling thread alone.
  std::string whole(const std::vector<SpannedToken>& tokens) const {
    return testing::parsed_with(tokens, ParseOptions{.nesting_limit = GetParam().nesting_limit, .threads = 1},
                                ParsePasses::Fast);
  }

  // Reads the stretches and checks what they claim against the whole text's fast pass; true when
  // they gave the tree.
  bool read(const std::vector<SpannedToken>& tokens, const std::vector<size_t>& cuts, const std::string& fast) const {
    kolva_syntax::Arena arena;
    WorkerPool pool(nullptr, cuts.size() + 1);
    const StretchReading split = read_in_stretches(tokens, arena, cuts, GetParam().nesting_limit, true, pool);
    std::string at;
    for (size_t cut : cuts) at.append(" ").append(std::to_string(cut));
    if (split.source_text != nullptr) {
      std::string tree;
      testing::describe(kolva_syntax::Node(split.source_text), tree);
      EXPECT_EQ(tree, fast) << "cut at" << at;
    }
    if (split.fails) {
      EXPECT_TRUE(fast.starts_with("error ")) << "cut at" << at << " claims a failure";
    }
    return split.source_text != nullptr;
  }
};

TEST_P(EveryCut, GivesTheTreeOrNothing) {
  const testing::Stream stream(GetParam().source);
  const std::vector<SpannedToken>& tokens = stream.tokens();
  const std::string fast = whole(tokens);
  for (size_t first = 1; first < tokens.size(); ++first) {
    read(tokens, {first}, fast);
    for (size_t second = first + 1; second < tokens.size(); ++second) read(tokens, {first, second}, fast);
  }
  // Where the text parses, the cuts guessed give its tree.
  if (!fast.starts_with("error ")) {
    EXPECT_TRUE(read(tokens, description_starts(tokens, tokens.size()), fast));
  }
  // Whatever the stretches show, the parse gives the plain one's tree or error.
  const ParseOptions options{.nesting_limit = GetParam().nesting_limit};
  EXPECT_EQ(testing::parsed_with(tokens, testing::in_stretches(options), ParsePasses::FastThenPlain),
            testing::parsed_with(tokens, options, ParsePasses::Plain));
}

INSTANTIATE_TEST_SUITE_P(
    Split, EveryCut,
    ::testing::Values(
        SplitCase{"units", "timeunit 1ns; timeprecision 1ps; (* a *) module a; module n; endmodule endmodule "
                           "interface class i; endclass package p; int x = 1; endpackage : p"},
        SplitCase{"an_error_in_the_middle", "module a; endmodule module b; wire ; endmodule module c; endmodule"},
        SplitCase{"a_unit_left_open", "module a; endmodule module b; module c; endmodule"},
        SplitCase{"beyond_the_nesting_limit", "module a; endmodule package p; int x = ((((1)))); endpackage "
                                              "module c; endmodule", 2}),
    [](const auto& info) { return std::string(info.param.name); });

class ErrorNearDescriptions : public ::testing::TestWithParam<SplitCase> {};

// The recording pass starts at the description before the failing one, whole and in stretches:
// the error and its expectations are the whole text's, where the one before may look on.
TEST_P(ErrorNearDescriptions, IsTheWholeTextsError) {
  const testing::Stream stream(GetParam().source);
  testing::expect_same_outcome(stream.tokens(), ParseOptions{.nesting_limit = GetParam().nesting_limit},
                               GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ErrorNearDescriptions,
    ::testing::Values(SplitCase{"a_stray_keyword_at_the_end", "module a; endmodule module b; endmodule module"},
                      SplitCase{"an_end_keyword_after_a_unit", "module a; endmodule module b; endmodule endmodule"},
                      SplitCase{"a_label_missing", "module a; endmodule module b; endmodule :"},
                      SplitCase{"a_label_then_a_stray_name", "module a; endmodule : a package p; endpackage : p q"},
                      SplitCase{"an_attribute_left_alone", "module a; endmodule class c; endclass (* a *)"},
                      SplitCase{"items_after_items", "typedef int t; int x; t"},
                      SplitCase{"a_function_ended_twice", "function int f; endfunction : f endfunction"},
                      SplitCase{"the_head_then_an_error", "timeunit 1ns; module"},
                      SplitCase{"an_error_in_the_third", "module a; endmodule module b; endmodule module c; wire ; "
                                                         "endmodule module d; endmodule"},
                      SplitCase{"beyond_the_nesting_limit_last", "module a; endmodule module b; endmodule package p; "
                                                                 "int x = ((((1)))); endpackage", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A sink that keeps what a reading hands over and then turns the tokens before each description
// handed over into comments of the same text and span: a parse that read one of them again would
// fail there, as no production takes a comment, and the tree, which refers to them, reads as it did.
class WipingSink final : public DescriptionSink {
 public:
  explicit WipingSink(std::vector<SpannedToken>& tokens) : tokens_(tokens) {}

  void head(kolva_syntax::TimeunitsDeclaration* timeunits, kolva_syntax::Arena&) override {
    handed.push_back(timeunits != nullptr ? "head" : "no head");
  }
  void description(kolva_syntax::Description* description, size_t start, kolva_syntax::Arena&) override {
    handed.push_back("description at " + std::to_string(start));
    descriptions.push_back(description);
    static kolva_syntax::SpanPlaces places;
    for (size_t i = 0; i < start; ++i) {
      tokens_[i] = SpannedToken(Token{TokenKind::OnelineComment, tokens_[i].text()}, tokens_[i].span, places);
    }
  }

  testing::Strings handed;
  std::vector<kolva_syntax::Description*> descriptions;

 private:
  std::vector<SpannedToken>& tokens_;
};

class HandedOver : public ::testing::TestWithParam<SplitCase> {};

// A reading on one thread hands over the head, then each description from where it begins, and
// never reads a token before the last one handed over: the outcome is that of a parse that hands
// nothing over, and a tree's descriptions are those handed over.
TEST_P(HandedOver, AreReadOnceInOrder) {
  const testing::Stream stream(GetParam().source);
  const ParseOptions options{.nesting_limit = GetParam().nesting_limit, .threads = 1};
  const std::string expected = testing::parsed_with(stream.tokens(), options, ParsePasses::FastThenPlain);
  std::vector<SpannedToken> tokens = stream.tokens();
  WipingSink sink(tokens);
  kolva_syntax::Arena arena;
  ParseOptions handing = options;
  handing.sink = &sink;
  const ParseOutcome outcome = parse(tokens, arena, handing);
  EXPECT_EQ(testing::describe(outcome), expected);
  ASSERT_FALSE(sink.handed.empty());
  EXPECT_TRUE(sink.handed[0] == "head" || sink.handed[0] == "no head");
  if (outcome.source_text == nullptr) return;
  testing::Strings starts{sink.handed[0]};
  size_t start = 0;
  for (const kolva_syntax::Description* description : outcome.source_text->descriptions) {
    while (start < stream.tokens().size() &&
           stream.tokens()[start].span.bytes().start != kolva_syntax::Node(description).span().bytes.start) {
      ++start;
    }
    starts.push_back("description at " + std::to_string(start));
  }
  EXPECT_EQ(sink.handed, starts);
  EXPECT_EQ(sink.descriptions, std::vector<kolva_syntax::Description*>(outcome.source_text->descriptions.begin(),
                                                                       outcome.source_text->descriptions.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Sink, HandedOver,
    ::testing::Values(SplitCase{"units", "timeunit 1ns; timeprecision 1ps; (* a *) module a; module n; endmodule "
                                         "endmodule interface class i; endclass package p; int x = 1; endpackage : p"},
                      SplitCase{"no_head", "module a; endmodule module b; endmodule"},
                      SplitCase{"an_error_in_the_middle",
                                "module a; endmodule module b; wire ; endmodule module c; endmodule"},
                      SplitCase{"a_stray_keyword_at_the_end", "module a; endmodule module b; endmodule module"},
                      SplitCase{"a_label_missing", "module a; endmodule module b; endmodule :"},
                      SplitCase{"a_label_then_a_stray_name", "module a; endmodule : a package p; endpackage : p q"},
                      SplitCase{"the_head_then_an_error", "timeunit 1ns; module"},
                      SplitCase{"the_head_then_a_unit_then_an_error", "timeunit 1ns; module a; endmodule module"},
                      SplitCase{"beyond_the_nesting_limit_last", "module a; endmodule module b; endmodule package p; "
                                                                 "int x = ((((1)))); endpackage", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A failing description's tokens may lie before tokens read ahead of them, as a macro's tokens lie
// where it was defined: the errors of the description before, where they lie at the same place as
// the failure, still join it. The failing token takes the span of each token before it in turn.
TEST(ErrorNearDescriptions, JoinsErrorsWhereSpansComeOutOfOrder) {
  for (const char* source : {"module a; endmodule module b; wire w; endmodule endmodule",
                             "class c; constraint k { if (a) { x == 1; } } endclass : c endclass"}) {
    const testing::Stream stream(source);
    for (size_t i = 0; i + 1 < stream.tokens().size(); ++i) {
      std::vector<SpannedToken> tokens = stream.tokens();
      tokens.back().span = tokens[i].span;
      testing::expect_same_outcome(tokens, ParseOptions{}, std::string(source) + " at token " + std::to_string(i));
    }
  }
}

}  // namespace
}  // namespace kolva_parser
