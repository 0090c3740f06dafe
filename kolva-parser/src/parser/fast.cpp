/*
 * Scans the tokens ahead by offset, moving no cursor, and under KOLVA_CHECK_FAST supplies the
 * checks on what those scans claim. A check builds a ClaimCheck at the cursor where the claim
 * acted, runs the production on its scratch input, compares trees as flat lists of steps and
 * aborts through stop on a difference. A test can force a claim through spoiled_claim, the one
 * pointer here that threads share.
 */
#include "kolva-parser/src/parser/fast.hpp"

#ifdef KOLVA_CHECK_FAST
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kolva-parser/src/stack.hpp"
#endif

namespace kolva_parser {

size_t group_end(const LookAhead& ahead, size_t open) {
  // Counted from the cursor, not from `open`: a group opening at offset 10 has 54 tokens in which
  // to close.
  constexpr size_t kFurthest = 64;
  const size_t opening = ahead.kind(open);
  const size_t closing = static_cast<size_t>(opening == static_cast<size_t>(TokenKind::Paren)   ? TokenKind::EParen
                                             : opening == static_cast<size_t>(TokenKind::Brace) ? TokenKind::EBrace
                                                                                                : TokenKind::EBracket);
  // Only the opening's own kind and its close are counted, other brackets being passed over. For (
  // a ( b ) ) at 0 the depth goes 1, 2, 1, 0 and the result is 6. A real result is at least open +
  // 2, so 0 can stand for no close found.
  size_t depth = 0;
  for (size_t offset = open; offset < kFurthest; ++offset) {
    const size_t kind = ahead.kind(offset);
    if (kind == FirstSet::kEndOfInput) return 0;
    if (kind == opening) {
      ++depth;
    } else if (kind == closing && --depth == 0) {
      return offset + 1;
    }
  }
  return 0;
}

namespace {

// A name or a number.
bool is_lone_value(size_t kind) {
  // Relies on the order of TokenKind: whatever is declared between these two kinds counts as a
  // number.
  return is_name_kind(kind) || (kind >= static_cast<size_t>(TokenKind::UnsignedNumber) &&
                                kind <= static_cast<size_t>(TokenKind::ScientificNumber));
}

}  // namespace

bool lone_values_then_comma(const LookAhead& ahead, size_t open) {
  if (ahead.kind(open) != static_cast<size_t>(TokenKind::Paren)) return false;
  size_t offset = open + 1;
  // For ( a : 1 : b , with the ( at 0, the offset goes 1, 3, 5 and the comma is found at 6. Past
  // the last token no kind is a Colon, so the loop ends there.
  while (is_lone_value(ahead.kind(offset)) && ahead.kind(offset + 1) == static_cast<size_t>(TokenKind::Colon)) {
    offset += 2;
  }
  return is_lone_value(ahead.kind(offset)) && ahead.kind(offset + 1) == static_cast<size_t>(TokenKind::Comma);
}

size_t dotted_names_end(const LookAhead& ahead) {
  // The token at the cursor is not tested, so the caller must know it is a name. a.b.c gives 1, 3,
  // 5; a . without a name after it is left out.
  size_t end = 1;
  while (ahead.kind(end) == static_cast<size_t>(TokenKind::Period) && is_name_kind(ahead.kind(end + 1))) end += 2;
  return end;
}

#ifdef KOLVA_CHECK_FAST

namespace {

// The claim a test made false, read by every thread that parses.
std::atomic<const std::string*> spoiled_claim{nullptr};

// The last component of a qualified name, its template arguments included: unless_unit_follows of
// kolva_parser::{anonymous}::unless_unit_follows.
std::string_view last_component(std::string_view name) {
  size_t depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '<') ++depth;
    if (name[i] == '>') --depth;
    // A :: inside template arguments does not split the name: a::f<b::c> gives f<b::c>.
    if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') start = i + 2;
  }
  return name.substr(start);
}

// Where byte `offset` of `file` lies: :line:column, read from the disk where the file lies there,
// else its offset.
std::string line_and_column(std::string_view file, size_t offset) {
  // Binary mode keeps the bytes read in step with the token's byte offset.
  std::ifstream in{std::string(file), std::ios::binary};
  if (!in) return ", byte " + std::to_string(offset);
  size_t line = 1;
  size_t column = 1;
  std::istreambuf_iterator<char> it(in);
  for (size_t i = 0; i < offset && it != std::istreambuf_iterator<char>(); ++i, ++it) {
    if (*it == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return ':' + std::to_string(line) + ':' + std::to_string(column);
}

}  // namespace

namespace {

// A tree as the steps of its walk: a node entered, with its identifier's text, or closed, with its
// byte range.
struct TreeStep {
  kolva_syntax::NodeKind kind;
  bool closing;
  std::string_view text;
  std::string_view file;
  kolva_syntax::ByteRange bytes;

  bool operator==(const TreeStep& other) const {
    return kind == other.kind && closing == other.closing && text == other.text && file == other.file &&
           bytes.start == other.bytes.start && bytes.end == other.bytes.end;
  }
};

void walk_steps(kolva_syntax::Node root, std::vector<TreeStep>& steps) {
  walk_tree(
      root, [&](kolva_syntax::Node node) { steps.push_back({node.kind, false, identifier_text(node), {}, {}}); },
      [&](kolva_syntax::Node node, const kolva_syntax::Span& span) {
        // Entering and closing steps together fix the nesting, so equal lists mean trees of equal
        // shape.
        steps.push_back({node.kind, true, {}, span.file, span.bytes});
      });
}

}  // namespace

bool same_tree(kolva_syntax::Node a, kolva_syntax::Node b) {
  thread_local std::vector<TreeStep> left;
  thread_local std::vector<TreeStep> right;
  // walk_steps only appends, so the lists, kept per thread to reuse their storage, must be emptied
  // first.
  left.clear();
  right.clear();
  walk_steps(a, left);
  walk_steps(b, right);
  return left == right;
}

ClaimCheck::ClaimCheck(const ParserInput& in, Cursor from)
    : scratch_({in.first_token_, static_cast<size_t>(in.end_token_ - in.first_token_)}, arena_, ParseMode::Recording,
               in.nesting_limit_, in.remembering_) {
  scratch_.reset(from);
  // Without the same starting depth, the scratch reading would reach the nesting limit at another
  // place than the pass it checks.
  scratch_.nesting_ = in.nesting_;
}

bool ClaimCheck::cut_at_nesting_limit() {
  // Meaningful only after the production has run on scratch_, whose Recording mode notes the
  // expected labels.
  for (const Expectation& expected : scratch_.failure().expected) {
    if (expected.kind == Expectation::Kind::Label && expected.label == kTooDeeplyNestedLabel) return true;
  }
  return false;
}

void ClaimCheck::stop(std::string_view claim, std::string_view production, Cursor from, std::string_view how) {
  std::string at = "the end of input";
  // At the end of input there is no token to take a span from.
  if (from.remaining != 0) {
    const kolva_syntax::Span span = from.next->span;
    at = std::string(span.file) + line_and_column(span.file, span.bytes.start) + " (" + from.next->display() + ')';
  }
  std::fprintf(stderr, "kolva: the fast pass's claim %.*s does not hold for %.*s at %s: %.*s\n",
               static_cast<int>(claim.size()), claim.data(), static_cast<int>(production.size()), production.data(),
               at.c_str(), static_cast<int>(how.size()), how.data());
  // abort does not promise to flush open streams.
  std::fflush(stderr);
  std::abort();
}

std::string_view ClaimCheck::argument_of(std::string_view pretty) {
  // GCC spells it "... [with auto f = name; ...]" or "... [with auto f = name]".
  const size_t equals = pretty.find(" = ");
  if (equals == std::string_view::npos) return pretty;
  std::string_view rest = pretty.substr(equals + 3);
  size_t depth = 0;
  size_t end = 0;
  // Stops at the first ; or ] outside < > and ( ), so "[with auto f = g<(K)1>; T = int]" gives
  // g<(K)1>. The result is a view into `pretty`, which must outlive it.
  while (end < rest.size() && !(depth == 0 && (rest[end] == ';' || rest[end] == ']'))) {
    if (rest[end] == '<' || rest[end] == '(') ++depth;
    if (rest[end] == '>' || rest[end] == ')') --depth;
    ++end;
  }
  return rest.substr(0, end);
}

void spoil_claim_for_testing(std::string_view claim) {
  static std::string held;
  // Withdrawn before `held` is rewritten, and published again only for a non-empty claim. No parse
  // may be running during the call, since `spoiled` reads `held` through this pointer.
  spoiled_claim.store(nullptr);
  held = claim;
  if (!claim.empty()) spoiled_claim.store(&held);
}

bool spoiled(std::string_view claim) {
  const std::string* held = spoiled_claim.load(std::memory_order_relaxed);
  return held != nullptr && last_component(claim) == *held;
}

#endif

}  // namespace kolva_parser
