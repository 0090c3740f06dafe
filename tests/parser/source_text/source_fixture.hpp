// Whole source files through `parse`, and the trees and errors they give, told as text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kolva-parser/src/parser/mod.hpp"
#include "kolva-parser/src/parser/source_text/system_verilog_source_text.hpp"
#include "tests/parser/differential.hpp"
#include "tests/parser/parse_fixture.hpp"

namespace kolva_parser::testing {

// Parsed as `parse` does, and checked against the plain parse of the same tokens.
class SourceFile {
 public:
  explicit SourceFile(std::string_view source) : stream_(source), outcome_(parse(stream_.tokens(), arena_)) {
    expect_same_outcome(stream_.tokens(), {}, std::string(source.substr(0, 60)));
  }

  bool ok() const { return outcome_.source_text != nullptr; }
  kolva_syntax::Node root() const { return kolva_syntax::Node(outcome_.source_text); }
  const VerboseError& error() const { return outcome_.error; }
  const Stream& stream() const { return stream_; }

 private:
  Stream stream_;
  kolva_syntax::Arena arena_;
  ParseOutcome outcome_;
};

// The node reached from `node` along `path`: child names separated by "/", where "Name#2" is
// the second child of that name. Absent when the path leads nowhere.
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
    std::optional<kolva_syntax::Node> next;
    for (const kolva_syntax::Node& child : node.children()) {
      if (child.name() == step && --wanted == 0) {
        next = child;
        break;
      }
    }
    if (!next) return std::nullopt;
    node = *next;
  }
  return node;
}

// The tree at `path` under the root, or "nothing at <path>" when there is none.
inline std::string tree_at(const SourceFile& file, std::string_view path) {
  const std::optional<kolva_syntax::Node> node = at(file.root(), path);
  return node ? tree(*node) : "nothing at " + std::string(path);
}

// A whole tree, one node a line, indented by depth, each with its byte range; an identifier
// shows its text.
inline void dump(kolva_syntax::Node node, int depth, std::string& out) {
  out.append(2 * depth, ' ');
  out += node.name();
  if (node.kind == kolva_syntax::NodeKind::Identifier) {
    out += ' ';
    out += tree(node);
  }
  const kolva_syntax::Span span = node.span();
  out += ' ';
  out += std::to_string(span.bytes.start);
  out += "..";
  out += std::to_string(span.bytes.end);
  out += '\n';
  for (const kolva_syntax::Node& child : node.children()) dump(child, depth + 1, out);
}

inline std::string dump(kolva_syntax::Node node) {
  std::string out;
  dump(node, 0, out);
  return out;
}

// A file that parses, and the tree at a path from its root.
struct TreeCase {
  std::string name;
  std::string source;
  std::string path;
  std::string tree;
};

// A file that fails: the token the error lies at (-1 for the end of input) and what was
// expected there, all of it or, for the long lists, how it begins.
struct ErrorCase {
  std::string name;
  std::string source;
  int token;
  std::vector<std::string> expected;
  bool whole = true;
};

inline std::string tree_case_name(const ::testing::TestParamInfo<TreeCase>& info) { return info.param.name; }
inline std::string error_case_name(const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.name; }

inline void expect_tree(const TreeCase& c) {
  const SourceFile file(c.source);
  ASSERT_TRUE(file.ok()) << "fails at token " << file.stream().index_of(file.error());
  EXPECT_EQ(tree_at(file, c.path), c.tree);
}

inline void expect_error(const ErrorCase& c) {
  const SourceFile file(c.source);
  ASSERT_FALSE(file.ok());
  EXPECT_EQ(file.stream().index_of(file.error()), c.token);
  std::vector<std::string> got = expected(file.error());
  if (!c.whole && got.size() > c.expected.size()) got.resize(c.expected.size());
  EXPECT_EQ(got, c.expected);
}

// The tree of a decimal literal such as 8, as a constant and as a general expression.
inline const std::string kDecimal = "PrimaryLiteral(Number(IntegralNumber(DecimalNumber(UnsignedNumber))))";
inline const std::string kConstant = "ConstantExpression(ConstantPrimary(" + kDecimal + "))";
inline const std::string kExpression = "Expression(Primary(" + kDecimal + "))";

// The tree of a plain name as an expression: an empty class qualifier, the name, an empty select.
inline std::string name_expression(const std::string& name) {
  return "Expression(Primary(ClassQualifierOrPackageScope(ClassQualifier) HierarchicalIdentifier(" + name +
         ") Select(BitSelect)))";
}

}  // namespace kolva_parser::testing
