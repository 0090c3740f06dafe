// A token's text read back from the tree exactly, at every length its word tells apart: the
// longest that lies in the word, the shortest kept beside it, and far past both; as the source
// wrote it, from a macro body, from an argument, and pasted.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kolva-parser/src/parser/mod.hpp"
#include "kolva-parser/src/preprocessor/mod.hpp"
#include "kolva-syntax/generated/nodes.hpp"
#include "kolva-syntax/src/iter.hpp"

namespace kolva_parser {
namespace {

using namespace kolva_syntax;

// The texts of the tree's identifiers and quoted strings, in the order of the tree.
std::vector<std::string_view> texts_in(Node root) {
  std::vector<std::string_view> out;
  std::vector<Node> pending{root};
  while (!pending.empty()) {
    const Node node = pending.back();
    pending.pop_back();
    if (node.kind == NodeKind::Identifier) {
      const auto* identifier = static_cast<const Identifier*>(node.record);
      out.push_back(text_of(identifier->alt == Identifier::Alt::Simple ? identifier->simple : identifier->escaped));
    } else if (node.kind == NodeKind::QuotedString) {
      out.push_back(text_of(static_cast<const QuotedString*>(node.record)->token));
    }
    const size_t first = pending.size();
    append_children(node, pending);
    std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
  }
  return out;
}

struct Form {
  const char* name;
  TokenKind kind;
  size_t shortest;
  // The source around the text, given the text as the token reads.
  std::string (*source)(const std::string& text);
  // Whether the token's text views the source itself rather than a text made by expansion.
  bool in_source;
};

const Form kForms[] = {
    {"identifier", TokenKind::SimpleIdentifier, 1, [](const std::string& t) { return "module m; wire " + t + "; endmodule\n"; },
     true},
    {"escaped", TokenKind::EscapedIdentifier, 2, [](const std::string& t) { return "module m; wire " + t + " ; endmodule\n"; },
     true},
    {"string", TokenKind::StringLiteral, 0,
     [](const std::string& t) { return "module m; initial $display(\"" + t + "\"); endmodule\n"; }, true},
    {"macro_body", TokenKind::SimpleIdentifier, 1,
     [](const std::string& t) { return "`define N " + t + "\nmodule m; wire `N; endmodule\n"; }, true},
    {"macro_argument", TokenKind::StringLiteral, 0,
     [](const std::string& t) { return "`define D(s) $display(s);\nmodule m; initial `D(\"" + t + "\") endmodule\n"; },
     true},
    {"pasted", TokenKind::SimpleIdentifier, 2,
     [](const std::string& t) { return "`define P(a) a``" + t.substr(1) + "\nmodule m; wire `P(" + t.substr(0, 1) + "); endmodule\n"; },
     false},
};

// The text of `form` in `length` bytes.
std::string text_of_length(const Form& form, size_t length) {
  std::string text(length, 'x');
  if (form.kind == TokenKind::EscapedIdentifier) text[0] = '\\';
  if (form.kind == TokenKind::SimpleIdentifier) text[0] = 'a';
  return text;
}

class TokenText : public ::testing::TestWithParam<Form> {};

TEST_P(TokenText, ReadsBackThroughPreprocessAndParse) {
  const Form& form = GetParam();
  for (size_t length : {size_t{0}, size_t{1}, size_t{62}, size_t{63}, size_t{64}, size_t{100000}}) {
    if (length < form.shortest) continue;
    const std::string text = text_of_length(form, length);
    const std::string source = form.source(text);
    preprocessor::PreprocessorCache cache;
    preprocessor::PreprocessorState state({}, {});
    std::vector<SpannedToken> tokens;
    ASSERT_TRUE(preprocessor::preprocess_text(source, "top.sv", state, cache, tokens)) << length;
    const auto token = std::find_if(tokens.begin(), tokens.end(), [&](const SpannedToken& t) {
      return t.kind() == form.kind && t.text() == text;
    });
    ASSERT_NE(token, tokens.end()) << length;
    // The text itself is never copied: a long one's view is kept, not its characters.
    const char* data = token->text().data();
    const bool views_source = data >= source.data() && data < source.data() + source.size();
    if (length > 0) {
      EXPECT_EQ(views_source, form.in_source) << length;
    }

    Arena arena;
    const ParseOutcome outcome = parse(tokens, arena);
    ASSERT_NE(outcome.source_text, nullptr) << length;
    const std::vector<std::string_view> texts = texts_in(Node(outcome.source_text));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), text), 1) << length;
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, TokenText, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolva_parser
