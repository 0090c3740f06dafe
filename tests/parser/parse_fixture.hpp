// Runs one parser over a hand-built token list and shows what it built and what it expected.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "kolva-parser/src/lexer/lexer.hpp"
#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/generated/nodes.hpp"
#include "kolva-syntax/src/iter.hpp"
#include "tests/parser/token_list.hpp"

namespace kolva_parser::testing {

class Stream {
 public:
  Stream(std::initializer_list<Token> tokens) : tokens_(token_list(tokens)), in(tokens_, arena_) {}
  explicit Stream(const std::vector<Token>& tokens) : tokens_(token_list(tokens)), in(tokens_, arena_) {}
  // The tokens of a source text as the parser receives them: no comments, no newlines.
  explicit Stream(std::string_view source) : source_(source), tokens_(lexed(source_)), in(tokens_, arena_) {}

 private:
  static std::vector<SpannedToken> lexed(std::string_view source) {
    std::vector<SpannedToken> out;
    static constexpr kolva_syntax::SpanPlace kTop{"top.sv"};
    static kolva_syntax::SpanPlaces places;
    Lexer lexer(source, places, &kTop);
    SpannedToken token;
    while (lexer.next(token)) {
      const TokenKind kind = token.kind();
      if (kind != TokenKind::OnelineComment && kind != TokenKind::BlockComment && kind != TokenKind::Newline) {
        out.push_back(token);
      }
    }
    return out;
  }

  kolva_syntax::Arena arena_;
  std::string source_;
  std::vector<SpannedToken> tokens_;

 public:
  ParserInput in;

  const std::vector<SpannedToken>& tokens() const { return tokens_; }

  // The index of the token at the cursor (the list's length at end of input).
  size_t position() const { return tokens_.size() - in.remaining(); }
  const kolva_syntax::TokenSpan& span_of(size_t index) const { return tokens_[index].span; }
  Token token_at(size_t index) const { return tokens_[index].token(); }

  // The index of the token an error lies at, or -1 at end of input.
  int index_of(const VerboseError& e) const {
    if (!e.found.has_value()) return -1;
    for (size_t i = 0; i < tokens_.size(); ++i) {
      if (tokens_[i].span.bytes().start == e.span.bytes.start) return static_cast<int>(i);
    }
    return -2;
  }

  // The span of a node as the indexes of its first and last token.
  std::pair<size_t, size_t> token_range(kolva_syntax::Node node) const {
    const kolva_syntax::Span span = node.span();
    std::pair<size_t, size_t> range{0, 0};
    for (size_t i = 0; i < tokens_.size(); ++i) {
      if (tokens_[i].span.bytes().start == span.bytes.start) range.first = i;
      if (tokens_[i].span.bytes().end == span.bytes.end) range.second = i;
    }
    return range;
  }
};

// What `expected` gives, as the tests spell it.
using Strings = std::vector<std::string>;

// Expectations as labels, and tokens as their kind's name or, for the kinds with text, the text.
inline Strings expected(const VerboseError& e) {
  Strings out;
  for (const Expectation& x : e.expected) {
    if (x.kind == Expectation::Kind::Label) {
      out.emplace_back(x.label);
    } else {
      out.emplace_back(carries_text(x.token.kind) ? x.token.text() : token_kind_name(x.token.kind));
    }
  }
  return out;
}

// A tree as nested names, except the nodes that `shown` spells itself (it gives nullopt for the
// others).
template <class Shown>
std::string tree_with(kolva_syntax::Node node, const Shown& shown) {
  if (const std::optional<std::string> own = shown(node)) return *own;
  std::string out = node.name();
  const kolva_syntax::NodeIter children = node.children();
  if (children.empty()) return out;
  out += "(";
  for (size_t i = 0; i < children.size(); ++i) {
    if (i != 0) out += ' ';
    out += tree_with(children[i], shown);
  }
  out += ')';
  return out;
}

// The text of an Identifier, else nullopt.
inline std::optional<std::string> identifier_text(kolva_syntax::Node node) {
  if (node.kind != kolva_syntax::NodeKind::Identifier) return std::nullopt;
  const auto* identifier = static_cast<const kolva_syntax::Identifier*>(node.record);
  return std::string(text_of(identifier->alt == kolva_syntax::Identifier::Alt::Simple ? identifier->simple
                                                                                     : identifier->escaped));
}

// A tree as nested names; an Identifier shows its text instead.
inline std::string tree(kolva_syntax::Node node) { return tree_with(node, identifier_text); }

template <class T>
std::string tree(T* record) {
  return tree(kolva_syntax::Node(record));
}


}  // namespace kolva_parser::testing
