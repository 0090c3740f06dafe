#include "kolva-parser/src/preprocessor/conditional_compilation.hpp"

#include <cstdint>

namespace kolva_parser::preprocessor {

namespace {

constexpr std::string_view kExpressionLabel = "a preprocessor macro expression";
constexpr std::string_view kTooDeepLabel = "a preprocessor macro expression nested at most 256 deep";
// Parentheses, negations and right-grouping operators each nest one level of the parser.
constexpr unsigned kMaxExpressionNesting = 256;

struct BindingPower {
  uint8_t left;
  uint8_t right;
};

// "&&" binds tighter than "||", which binds tighter than "->" and "<->"; the last two group to
// the right.
std::optional<BindingPower> infix_power(TokenKind kind) {
  switch (kind) {
    case TokenKind::AmpAmp: return BindingPower{11, 12};
    case TokenKind::PipePipe: return BindingPower{9, 10};
    case TokenKind::MinusGt:
    case TokenKind::LtMinusGt: return BindingPower{6, 5};
    default: return std::nullopt;
  }
}

bool apply(TokenKind op, bool left, bool right) {
  switch (op) {
    case TokenKind::AmpAmp: return left && right;
    case TokenKind::PipePipe: return left || right;
    case TokenKind::MinusGt: return !left || right;
    default: return left == right;
  }
}

// The binding-power parser of macro expressions. A condition is evaluated as soon as it is read
// and nothing of it is kept, so each sub-expression is reduced to its truth on the spot.
class MacroExpressionParser {
 public:
  MacroExpressionParser(TokenIterator& stream, const PreprocessorState& state, const Span& directive)
      : stream_(stream), state_(state), directive_(directive), stack_(state.stack) {}

  // ifdef_macro_expression with minimum binding power `min`.
  Outcome expression(uint8_t min, bool& value) {
    if (auto e = operand(value)) return e;
    while (const SpannedToken* next = stream_.peek()) {
      auto power = infix_power(next->kind());
      if (!power || power->left < min) break;
      SpannedToken op;
      stream_.next(op);
      bool right = false;
      if (auto e = nested(op, power->right, right)) return e;
      value = apply(op.kind(), value, right);
    }
    return std::nullopt;
  }

 private:
  // An identifier, a negation or a parenthesised expression.
  Outcome operand(bool& value) {
    SpannedToken t;
    if (!stream_.next(t)) return errors::IncompleteDirective{directive_};
    if (is_macro_name(t.kind())) {
      value = state_.get_macro(macro_name_text(t)) != nullptr;
      return std::nullopt;
    }
    if (t.kind() == TokenKind::Exclamation) {
      if (auto e = nested(t, 255, value)) return e;
      value = !value;
      return std::nullopt;
    }
    if (t.kind() == TokenKind::Paren) {
      if (auto e = nested(t, 0, value)) return e;
      SpannedToken close;
      if (!stream_.next(close) || close.kind() != TokenKind::EParen) {
        return verbose_error(t.token(), Expectation::of_label("a closing parenthesis"), t.span);
      }
      return std::nullopt;
    }
    return verbose_error(t.token(), Expectation::of_label(kExpressionLabel), t.span);
  }

  Outcome nested(const SpannedToken& at, uint8_t min, bool& value) {
    if (depth_ == kMaxExpressionNesting) return verbose_error(at.token(), Expectation::of_label(kTooDeepLabel), at.span);
    const StackLevel level(stack_, kStackFrames.expression_level);
    if (level.refused()) return verbose_error(at.token(), Expectation::of_label(kTooDeeplyNestedLabel), at.span);
    ++depth_;
    Outcome e = expression(min, value);
    --depth_;
    return e;
  }

  TokenIterator& stream_;
  const PreprocessorState& state_;
  Span directive_;
  // A condition expands no macro, so nothing else nests inside it: its own copy of the budget.
  StackBudget stack_;
  unsigned depth_ = 0;
};

}  // namespace

Outcome get_ifdef_condition(TokenIterator& stream, const PreprocessorState& state, const Span& directive,
                            bool& truth) {
  SpannedToken t;
  if (!stream.next(t)) return errors::IncompleteDirective{directive};
  if (is_macro_name(t.kind())) {
    truth = state.get_macro(macro_name_text(t)) != nullptr;
    return std::nullopt;
  }
  // A negation needs the parentheses at this level.
  if (t.kind() != TokenKind::Paren) return verbose_error(t.token(), Expectation::of_label(kExpressionLabel), t.span);
  MacroExpressionParser parser(stream, state, directive);
  if (auto e = parser.expression(0, truth)) return e;
  const Expectation close = Expectation::of_token(Token{TokenKind::EParen, {}});
  SpannedToken end;
  if (!stream.next(end)) {
    PreprocessorError e = errors::VerboseError{VerboseError{std::nullopt, {close}, t.span}};
    return e;
  }
  if (end.kind() != TokenKind::EParen) return verbose_error(end.token(), close, end.span);
  return std::nullopt;
}

Outcome preprocess_untaken_conditional(TokenIterator& stream) {
  // Conditionals nested in skipped text are skipped whole, their "`else" and "`elsif" included.
  size_t nested = 0;
  SpannedToken t;
  while (stream.next(t)) {
    switch (t.kind()) {
      case TokenKind::DirIfdef:
      case TokenKind::DirIfndef: ++nested; break;
      case TokenKind::DirEndif:
        if (nested == 0) return errors::Endif{t.span};
        --nested;
        break;
      case TokenKind::DirElse:
        if (nested == 0) return errors::Else{t.span};
        break;
      case TokenKind::DirElsif:
        if (nested == 0) return errors::Elsif{t.span};
        break;
      default: break;
    }
  }
  return std::nullopt;
}

FrameStep conditional_event(ConditionalFrame& frame, Outcome& event, TokenIterator& stream,
                            const PreprocessorState& state) {
  for (;;) {
    if (!event) {
      event = errors::NoEndif{Token{frame.cond_kind, {}}, frame.cond_span};
      return FrameStep::Propagate;
    }
    switch (event->kind()) {
      case PreprocessorErrorKind::Endif: event.reset(); return FrameStep::Close;
      case PreprocessorErrorKind::Elsif: {
        if (frame.in_else) return FrameStep::Propagate;
        const Span at = event->get<errors::Elsif>()->elsif_span;
        // The condition is read even after a taken branch, so that its errors are reported.
        bool truth = false;
        if (auto e = get_ifdef_condition(stream, state, at, truth)) {
          event = std::move(e);
          return FrameStep::Propagate;
        }
        frame.cond_kind = TokenKind::DirElsif;
        frame.cond_span = at;
        if (!frame.taken && truth) {
          frame.taken = true;
          event.reset();
          return FrameStep::Continue;
        }
        event = preprocess_untaken_conditional(stream);
        continue;
      }
      case PreprocessorErrorKind::Else: {
        if (frame.in_else) return FrameStep::Propagate;
        frame.in_else = true;
        frame.cond_kind = TokenKind::DirElse;
        frame.cond_span = event->get<errors::Else>()->else_span;
        if (!frame.taken) {
          frame.taken = true;
          event.reset();
          return FrameStep::Continue;
        }
        event = preprocess_untaken_conditional(stream);
        continue;
      }
      default: return FrameStep::Propagate;
    }
  }
}

}  // namespace kolva_parser::preprocessor
