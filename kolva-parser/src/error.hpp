// The error model shared by the parser and the preprocessor: what was found, what was expected,
// and the rule that keeps the failure lying furthest in the input.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "kolva-parser/src/lexer/tokens.hpp"
#include "kolva-syntax/src/metadata.hpp"

namespace kolva_parser {

class ParserInput;

struct Expectation {
  enum class Kind : uint8_t { Token, Label, EOI };
  Kind kind;
  Token token;             // Kind::Token
  std::string_view label;  // Kind::Label: static text such as "an identifier"

  static Expectation of_token(Token t) { return Expectation{Kind::Token, t, {}}; }
  static Expectation of_label(std::string_view text) { return Expectation{Kind::Label, Token{}, text}; }
  static Expectation end_of_input() { return Expectation{Kind::EOI, Token{}, {}}; }

  bool operator==(const Expectation& other) const;
};

// Failed alternatives that meet at one position join their expectation lists, repeats kept,
// so nested constructs that fail there (unclosed parentheses) double the list at every level.
// Past this length the list takes only expectations it does not hold yet: so it stays bounded
// and still names everything that was expected, what the enclosing constructs wanted included.
inline constexpr size_t kMaxExpectations = 1024;

// Expectations as the bound above tells them apart: a token by its kind (and its text, for a kind
// that carries one), a label by its text.
class ExpectationSet {
 public:
  // Adds `e`; false when the set held it already.
  bool insert(const Expectation& e);

 private:
  std::vector<bool> token_kinds_ = std::vector<bool>(kTokenKindCount, false);
  std::vector<Expectation> text_tokens_;
  std::vector<std::string_view> labels_;
  bool end_of_input_ = false;
};

// What the merge rule does with the error held so far and a new one, given where each lies (null
// at end of input): keep the held one, take the new one, or join the new one's expectations to
// the held ones.
enum class MergeStep : uint8_t { KeepHeld, TakeNew, Join };
MergeStep merge_step(const kolva_syntax::Span* held, const kolva_syntax::Span* next);

// Joins the expectations of `more` to `expected` at one position, using up `more`, within the
// bound above.
void join_expectations(std::vector<Expectation>& expected, std::vector<Expectation>& more);

struct VerboseError {
  std::optional<Token> found;  // absent at end of input
  std::vector<Expectation> expected;
  kolva_syntax::Span span;

  // The error at the input's cursor: the token there (none at end of input), nothing expected.
  static VerboseError from_input(const ParserInput& input);

  // Makes this the merge of this error (the one held so far) and `b`, using up `b`. The merge is
  // associative, so an error can be merged in parts: (a or b) or c is a or (b or c).
  void or_in_place(VerboseError&& b);
  static VerboseError or_(VerboseError a, VerboseError b);
};

// A failed parser step: an ordered choice tries its next alternative after `Backtrack`; `Cut`
// passes through everything up to the parse entry.
struct ParseError {
  enum class Mode : uint8_t { Backtrack, Cut };
  Mode mode;
  VerboseError error;

  bool is_cut() const { return mode == Mode::Cut; }
};

}  // namespace kolva_parser
