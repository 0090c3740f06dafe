// The fast parse against the plain one over the same tokens: the trees, or the errors, must be
// the same.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "kolva-parser/src/parser/mod.hpp"
#include "kolva-syntax/generated/nodes.hpp"
#include "kolva-syntax/src/iter.hpp"

namespace kolva_parser::testing {

// A whole tree, one node a line with its kind and byte range, and an identifier's text. The
// spans come from one table and the walk keeps its own stack, so that a long list or a deep nest
// (an else-if chain of 10,000 constraints) costs its size once and no C stack.
inline void describe(kolva_syntax::Node root, std::string& out, kolva_syntax::SpanTable& spans) {
  struct Pending {
    kolva_syntax::Node node;
    bool closing;
  };
  std::vector<Pending> stack{{root, false}};
  while (!stack.empty()) {
    const Pending top = stack.back();
    stack.pop_back();
    if (top.closing) {
      out += ')';
      continue;
    }
    const kolva_syntax::Node node = top.node;
    out += node.name();
    if (node.kind == kolva_syntax::NodeKind::Identifier) {
      const auto* identifier = static_cast<const kolva_syntax::Identifier*>(node.record);
      out += ' ';
      out += identifier->alt == kolva_syntax::Identifier::Alt::Simple ? identifier->simple->_0 : identifier->escaped->_0;
    }
    const kolva_syntax::Span span = spans.span(node);
    out += ' ' + std::string(span.file) + ':' + std::to_string(span.bytes.start) + ".." + std::to_string(span.bytes.end);
    out += '(';
    stack.push_back({node, true});
    const kolva_syntax::NodeIter children = node.children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) stack.push_back({*child, false});
  }
}

// An error as text: where it lies, the token found, and every expectation in order.
inline std::string describe(const VerboseError& error) {
  std::string out = std::string(error.span.file) + ':' + std::to_string(error.span.bytes.start) + ".." +
                    std::to_string(error.span.bytes.end) + " found ";
  out += error.found ? std::string(token_kind_name(error.found->kind)) + " '" + std::string(error.found->text) + "'"
                     : "end of input";
  for (const Expectation& x : error.expected) {
    out += x.kind == Expectation::Kind::Label ? " [" + std::string(x.label) + "]"
                                              : " " + std::string(token_kind_name(x.token.kind)) + "'" +
                                                    std::string(x.token.text) + "'";
  }
  return out;
}

inline std::string describe(const ParseOutcome& outcome) {
  if (outcome.source_text == nullptr) return "error " + describe(outcome.error);
  std::string out;
  kolva_syntax::SpanTable spans;
  describe(kolva_syntax::Node(outcome.source_text), out, spans);
  return out;
}

inline std::string parsed_with(std::span<const SpannedToken> tokens, ParseOptions options, ParsePasses passes) {
  kolva_syntax::Arena arena;
  options.passes = passes;
  return describe(parse(tokens, arena, options));
}

// Parses `tokens` as `parse` does and the plain way, and expects the same outcome; and the fast
// pass alone must succeed with the same tree exactly when the plain one succeeds, so that no
// skipped alternative costs a second pass. `name` says which input.
inline void expect_same_outcome(std::span<const SpannedToken> tokens, ParseOptions options, const std::string& name) {
  const std::string plain = parsed_with(tokens, options, ParsePasses::Plain);
  const std::string both = parsed_with(tokens, options, ParsePasses::FastThenPlain);
  if (both != plain) ADD_FAILURE() << name << ": the parse gives\n" << both << "\nand the plain one\n" << plain;
  const std::string fast = parsed_with(tokens, options, ParsePasses::Fast);
  const bool plain_failed = plain.starts_with("error ");
  if (plain_failed ? !fast.starts_with("error ") : fast != plain) {
    ADD_FAILURE() << name << ": the fast pass alone gives\n" << fast << "\nand the plain one\n" << plain;
  }
}

}  // namespace kolva_parser::testing
