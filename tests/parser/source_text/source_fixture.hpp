// Whole source files through the lexer and `parse`, and the trees and errors they give, told
// as text: a tree as nested node names (an identifier as its text), an error as the token
// found, where it lies and what was expected there.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kolva-parser/src/lexer/lexer.hpp"
#include "kolva-parser/src/parser/mod.hpp"
#include "kolva-syntax/generated/nodes.hpp"
#include "kolva-syntax/src/iter.hpp"

namespace kolva_parser::testing {

// The tokens the parser sees: what the preprocessor leaves of a text without directives.
inline std::vector<SpannedToken> parser_tokens(std::string_view source) {
  std::vector<SpannedToken> tokens;
  Lexer lexer(source, "top.sv");
  for (SpannedToken token; lexer.next(token);) {
    const TokenKind kind = token.token.kind;
    if (kind == TokenKind::OnelineComment || kind == TokenKind::BlockComment || kind == TokenKind::Newline) continue;
    tokens.push_back(token);
  }
  return tokens;
}

class SourceFile {
 public:
  explicit SourceFile(std::string source)
      : source_(std::move(source)), tokens_(parser_tokens(source_)), outcome_(parse(tokens_, arena_)) {}
  SourceFile(const SourceFile&) = delete;
  SourceFile& operator=(const SourceFile&) = delete;

  bool ok() const { return outcome_.source_text != nullptr; }
  kolva_syntax::Node root() const { return kolva_syntax::Node(outcome_.source_text); }
  const VerboseError& error() const { return outcome_.error; }
  const std::string& source() const { return source_; }
  // The source text a span covers.
  std::string_view text(const kolva_syntax::Span& span) const {
    return std::string_view(source_).substr(span.bytes.start, span.bytes.end - span.bytes.start);
  }

 private:
  std::string source_;
  kolva_syntax::Arena arena_;
  std::vector<SpannedToken> tokens_;
  ParseOutcome outcome_;
};

inline std::string identifier_text(kolva_syntax::Node node) {
  const auto* identifier = static_cast<const kolva_syntax::Identifier*>(node.record);
  return std::string(identifier->alt == kolva_syntax::Identifier::Alt::Simple ? identifier->simple->_0
                                                                               : identifier->escaped->_0);
}

// A tree as nested names; an Identifier shows its text instead.
inline std::string tree(kolva_syntax::Node node) {
  if (node.kind == kolva_syntax::NodeKind::Identifier) return identifier_text(node);
  std::string out = node.name();
  const kolva_syntax::NodeIter children = node.children();
  if (children.empty()) return out;
  out += '(';
  for (size_t i = 0; i < children.size(); ++i) {
    if (i != 0) out += ' ';
    out += tree(children[i]);
  }
  out += ')';
  return out;
}

// The node reached from `node` along `path`, child names separated by "/"; "Name#2" is the
// second child of that name. Null when the path leads nowhere.
inline std::optional<kolva_syntax::Node> at(kolva_syntax::Node node, std::string_view path) {
  while (!path.empty()) {
    const size_t slash = path.find('/');
    std::string_view step = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    size_t wanted = 1;
    if (const size_t hash = step.find('#'); hash != std::string_view::npos) {
      wanted = std::stoul(std::string(step.substr(hash + 1)));
      step = step.substr(0, hash);
    }
    bool found = false;
    for (const kolva_syntax::Node& child : node.children()) {
      if (child.name() == step && --wanted == 0) {
        node = child;
        found = true;
        break;
      }
    }
    if (!found) return std::nullopt;
  }
  return node;
}

inline std::string expectation_text(const Expectation& e) {
  switch (e.kind) {
    case Expectation::Kind::Token:
      return std::string(carries_text(e.token.kind) ? e.token.text : e.token.as_str());
    case Expectation::Kind::Label:
      return std::string(e.label);
    case Expectation::Kind::EOI:
      return "end of input";
  }
  return {};
}

inline std::vector<std::string> expected(const VerboseError& e) {
  std::vector<std::string> out;
  for (const Expectation& x : e.expected) out.push_back(expectation_text(x));
  return out;
}

// The token found as written, or "end of input".
inline std::string found(const VerboseError& e) {
  if (!e.found.has_value()) return "end of input";
  return std::string(carries_text(e.found->kind) ? e.found->text : e.found->as_str());
}

}  // namespace kolva_parser::testing
