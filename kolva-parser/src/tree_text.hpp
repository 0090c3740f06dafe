// A whole tree as text, for comparing two readings of the same tokens: the tests' routes, and the
// checking build's claims against the productions they stand for.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "kolva-parser/src/lexer/tokens.hpp"
#include "kolva-syntax/generated/nodes.hpp"
#include "kolva-syntax/src/iter.hpp"

namespace kolva_parser {

// A whole tree: each node's kind, an identifier's text, its children in parentheses, then its
// byte range. Walked with stacks of its own, since the trees of long chains are as deep as the
// chains are long, and each span folded from those of the children just described, since a
// node's span worked out on its own takes its whole subtree.
inline void describe_tree(kolva_syntax::Node root, std::string& out) {
  struct Open {
    kolva_syntax::Node node;
    size_t begin;  // the node's children in `children`
    size_t end;
    size_t next;
  };
  std::vector<Open> open;
  std::vector<kolva_syntax::Node> children;
  std::vector<kolva_syntax::Span> spans;  // of the children described so far of every open node
  const auto enter = [&](kolva_syntax::Node node) {
    out += node.name();
    if (node.kind == kolva_syntax::NodeKind::Identifier) {
      const auto* identifier = static_cast<const kolva_syntax::Identifier*>(node.record);
      out += ' ';
      out += text_of(identifier->alt == kolva_syntax::Identifier::Alt::Simple ? identifier->simple
                                                                             : identifier->escaped);
    }
    out += '(';
    const size_t begin = children.size();
    kolva_syntax::append_children(node, children);
    open.push_back({node, begin, children.size(), begin});
  };
  enter(root);
  while (!open.empty()) {
    const Open top = open.back();
    if (top.next != top.end) {
      ++open.back().next;
      enter(children[top.next]);
      continue;
    }
    open.pop_back();
    const size_t count = top.end - top.begin;
    const kolva_syntax::Span span = kolva_syntax::fold_span_from_children(top.node, spans.data() + spans.size() - count);
    spans.resize(spans.size() - count);
    spans.push_back(span);
    children.erase(children.begin() + static_cast<std::ptrdiff_t>(top.begin), children.end());
    out += ") " + std::string(span.file) + ':' + std::to_string(span.bytes.start) + ".." + std::to_string(span.bytes.end);
  }
}

}  // namespace kolva_parser
