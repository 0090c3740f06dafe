// A whole tree as text, for comparing two readings of the same tokens: the tests' routes, and the
// checking build's claims against the productions they stand for.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "kolva-parser/src/lexer/tokens.hpp"
#include "kolva-syntax/generated/nodes.hpp"
#include "kolva-syntax/src/iter.hpp"

namespace kolva_parser {

// Walks a whole tree: `enter(node)` before a node's children, `close(node, span)` after them.
// Walked with stacks of its own, since the trees of long chains are as deep as the chains are
// long, and each span folded from those of the children just walked, since a node's span worked
// out on its own takes its whole subtree.
template <class Enter, class Close>
void walk_tree(kolva_syntax::Node root, Enter enter, Close close) {
  struct Open {
    kolva_syntax::Node node;
    size_t begin;  // the node's children in `children`
    size_t end;
    size_t next;
  };
  std::vector<Open> open;
  std::vector<kolva_syntax::Node> children;
  std::vector<kolva_syntax::Span> spans;  // of the children walked so far of every open node
  const auto open_node = [&](kolva_syntax::Node node) {
    enter(node);
    const size_t begin = children.size();
    kolva_syntax::append_children(node, children);
    open.push_back({node, begin, children.size(), begin});
  };
  open_node(root);
  while (!open.empty()) {
    const Open top = open.back();
    if (top.next != top.end) {
      ++open.back().next;
      open_node(children[top.next]);
      continue;
    }
    open.pop_back();
    const size_t count = top.end - top.begin;
    const kolva_syntax::Span span = kolva_syntax::fold_span_from_children(top.node, spans.data() + spans.size() - count);
    spans.resize(spans.size() - count);
    spans.push_back(span);
    children.erase(children.begin() + static_cast<std::ptrdiff_t>(top.begin), children.end());
    close(top.node, span);
  }
}

// The text an identifier node names, empty for any other node.
inline std::string_view identifier_text(kolva_syntax::Node node) {
  if (node.kind != kolva_syntax::NodeKind::Identifier) return {};
  const auto* identifier = static_cast<const kolva_syntax::Identifier*>(node.record);
  return text_of(identifier->alt == kolva_syntax::Identifier::Alt::Simple ? identifier->simple : identifier->escaped);
}

// A whole tree as text: each node's kind, an identifier's text, its children in parentheses, then
// its byte range.
inline void describe_tree(kolva_syntax::Node root, std::string& out) {
  walk_tree(
      root,
      [&](kolva_syntax::Node node) {
        out += node.name();
        if (node.kind == kolva_syntax::NodeKind::Identifier) {
          out += ' ';
          out += identifier_text(node);
        }
        out += '(';
      },
      [&](kolva_syntax::Node, const kolva_syntax::Span& span) {
        out += ") " + std::string(span.file) + ':' + std::to_string(span.bytes.start) + ".." +
               std::to_string(span.bytes.end);
      });
}

}  // namespace kolva_parser
