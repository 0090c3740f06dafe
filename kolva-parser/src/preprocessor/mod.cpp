// The main loop and the dispatcher: every token becomes output, a directive's action or a macro
// expansion; errors travel up to the main loop, which alone records them and recovers.
#include "kolva-parser/src/preprocessor/mod.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "kolva-parser/src/preprocessor/conditional_compilation.hpp"
#include "kolva-parser/src/preprocessor/define.hpp"
#include "kolva-parser/src/preprocessor/implicit_nettype.hpp"
#include "kolva-parser/src/preprocessor/include.hpp"
#include "kolva-parser/src/preprocessor/keywords.hpp"
#include "kolva-parser/src/preprocessor/line.hpp"
#include "kolva-parser/src/preprocessor/text_macro.hpp"
#include "kolva-parser/src/preprocessor/timescale.hpp"
#include "kolva-parser/src/preprocessor/unconnected.hpp"
#include "kolva-syntax/src/arena.hpp"

namespace kolva_parser::preprocessor {

PreprocessorError verbose_error(const Token& found, Expectation expected, const Span& span) {
  return errors::VerboseError{VerboseError{found, {std::move(expected)}, span}};
}

namespace {

// The kinds that normal mode carries out rather than passes on: the directives (of which
// "`pragma" passes on all the same), comments, line breaks and macro uses.
constexpr std::array<bool, kTokenKindCount> kCarriedOut = [] {
  std::array<bool, kTokenKindCount> carried{};
#define KOLVA_TOKEN(number, name, group, text) carried[number] = TokenGroup::group == TokenGroup::Directive;
#define KOLVA_TEXT_TOKEN(number, name, text, prefix, suffix)
#include "kolva-parser/src/lexer/tokens.def"
#undef KOLVA_TOKEN
#undef KOLVA_TEXT_TOKEN
  for (TokenKind kind : {TokenKind::OnelineComment, TokenKind::BlockComment, TokenKind::Newline, TokenKind::TextMacro}) {
    carried[static_cast<size_t>(kind)] = true;
  }
  return carried;
}();

// What normal mode does with a token straight from the source under the newest standard, where
// no keyword reads as a name: passes it on as it is, drops it (comments and line breaks), or
// hands it to the dispatcher (the directives and macro uses, and the based values, which may take
// a size before them).
enum class Straight : uint8_t { Pass, Drop, Dispatch };
constexpr std::array<Straight, kTokenKindCount> kStraight = [] {
  std::array<Straight, kTokenKindCount> straight{};
  for (size_t kind = 0; kind < kTokenKindCount; ++kind) {
    const bool based = kind >= static_cast<size_t>(TokenKind::BinaryNumber) && kind <= static_cast<size_t>(TokenKind::HexNumber);
    straight[kind] = kCarriedOut[kind] || based ? Straight::Dispatch : Straight::Pass;
  }
  for (TokenKind kind : {TokenKind::OnelineComment, TokenKind::BlockComment, TokenKind::Newline}) {
    straight[static_cast<size_t>(kind)] = Straight::Drop;
  }
  return straight;
}();

// Normal mode. Conditionals and keyword regions opened here are held as frames of this call
// rather than as nested calls, so that their nesting costs no stack.
class NormalMode {
 public:
  NormalMode(TokenIterator& stream, std::vector<SpannedToken>& out, PreprocessorState& state,
             PreprocessorCache& cache)
      : stream_(stream), out_(out), state_(state), cache_(cache) {}

  Outcome run() {
    SpannedToken t;
    // One event for the whole loop, empty whenever a token is dispatched: most tokens only pass
    // through, and making and ending an error slot for each cost more than the passing.
    Outcome event;
    InterruptPoll interrupt(state_.interrupt, true);
    for (;;) {
      interrupt.step();
      pass_straight(interrupt);
      if (stream_.next(t)) {
        if (!kCarriedOut[static_cast<size_t>(t.kind())]) {
          pass(t);
          continue;
        }
        if (!dispatch(t, event)) continue;
      }
      // The end of the stream, or a handler's error or signal, goes to the open frames.
      if (!settle(event)) return event;
      event.reset();
    }
  }

 private:
  using Frame = std::variant<ConditionalFrame, KeywordFrame>;

  // Carries out one token; true when it ended with an event for the frames.
  bool dispatch(const SpannedToken& t, Outcome& event) {
    const kolva_syntax::TokenSpan& span = t.span;
    switch (t.kind()) {
      case TokenKind::DirUnderscoreFile:
        out_.push_back({Token{TokenKind::StringLiteral, state_.get_line_directive_file(span)}, span, cache_.places()});
        return false;
      case TokenKind::DirUnderscoreLine:
        out_.push_back({Token{TokenKind::UnsignedNumber, state_.get_line_directive_line(span, cache_)}, span, cache_.places()});
        return false;
      case TokenKind::DirBeginKeywords: return begin_keywords(span, event);
      case TokenKind::DirCelldefine: state_.add_cell_define(true, span); return false;
      case TokenKind::DirEndcelldefine: state_.add_cell_define(false, span); return false;
      case TokenKind::DirDefaultNettype: event = preprocess_default_nettype(stream_, state_, cache_, span); break;
      case TokenKind::DirDefine: event = preprocess_define(stream_, state_, cache_, span); break;
      case TokenKind::DirElse: event = errors::Else{span}; break;
      case TokenKind::DirElsif: event = errors::Elsif{span}; break;
      case TokenKind::DirEndKeywords: event = errors::EndKeywords{span}; break;
      case TokenKind::DirEndif: event = errors::Endif{span}; break;
      case TokenKind::DirIfdef:
      case TokenKind::DirIfndef: return open_conditional(t, event);
      case TokenKind::DirInclude: event = preprocess_include(stream_, out_, state_, cache_, span); break;
      case TokenKind::DirLine: event = preprocess_line(stream_, state_, cache_, span); break;
      case TokenKind::DirNounconnectedDrive: preprocess_nounconnected_drive(state_, span); return false;
      case TokenKind::DirResetall: state_.reset_all(span); return false;
      case TokenKind::DirPragma: return pragma(t, event);
      case TokenKind::DirTimescale: event = preprocess_timescale(stream_, state_, cache_, span); break;
      case TokenKind::DirUnconnectedDrive: event = preprocess_unconnected_drive(stream_, state_, span); break;
      case TokenKind::DirUndef: event = preprocess_undefine(stream_, state_, span); break;
      case TokenKind::DirUndefineall: state_.undefineall(); return false;
      case TokenKind::OnelineComment:
      case TokenKind::BlockComment:
      case TokenKind::Newline: return false;
      case TokenKind::TextMacro: event = preprocess_macro(stream_, state_, cache_, t, stream_.last_depth()); break;
      default: pass(t); return false;
    }
    return event.has_value();
  }

  // Carries out at once the tokens in front of the stream up to the next one for the dispatcher:
  // most of a text, whose lines so cost a scan of kinds and one copy each, and of expansions.
  void pass_straight(InterruptPoll& interrupt) {
    if (state_.keyword_standard != KeywordStandard::V1800_2023) return;
    const size_t taken = stream_.buffered().empty() ? pass_straight_run() : pass_straight_buffered();
    // The interrupt is polled as often as where each token is a step.
    if (taken < straight_countdown_) {
      straight_countdown_ -= taken;
    } else {
      straight_countdown_ = InterruptPoll::kSteps;
      interrupt.poll();
    }
  }

  size_t pass_straight_buffered() {
    const std::span<const TokenIterator::Buffered> ahead = stream_.buffered();
    size_t at = ahead.size();
    for (; at > 0; --at) {
      const SpannedToken& t = ahead[at - 1].token;
      const Straight straight = kStraight[static_cast<size_t>(t.kind())];
      if (straight == Straight::Pass) {
        out_.push_back(t);
      } else if (straight != Straight::Drop) {
        break;
      }
    }
    stream_.drop_front(ahead.size() - at);
    return ahead.size() - at;
  }

  size_t pass_straight_run() {
    const std::span<const SpannedToken> ahead = stream_.run_ahead();
    if (ahead.empty()) return 0;
    size_t at = 0;
    for (;;) {
      const size_t from = at;
      // The token after the run ends the scan (TokenIterator::run_ahead).
      while (kStraight[static_cast<size_t>(ahead.data()[at].kind())] == Straight::Pass) ++at;
      if (at != from) out_.insert(out_.end(), ahead.begin() + from, ahead.begin() + at);
      if (at == ahead.size() || kStraight[static_cast<size_t>(ahead[at].kind())] != Straight::Drop) break;
      ++at;
    }
    if (const size_t taken = stream_.skip(at); taken != at) {
      // The source ended among them: the tokens past its end were never there.
      const auto beyond = std::count_if(ahead.begin() + taken, ahead.begin() + at, [](const SpannedToken& t) {
        return kStraight[static_cast<size_t>(t.kind())] == Straight::Pass;
      });
      out_.resize(out_.size() - static_cast<size_t>(beyond));
      return taken;
    }
    return at;
  }

  // A token for the output: a keyword that the standard in force does not reserve reads as a name,
  // and a based value takes the size before it.
  void pass(const SpannedToken& t) {
    if (keyword_replace(t.kind(), state_.keyword_standard)) {
      out_.push_back({Token{TokenKind::SimpleIdentifier, t.as_str()}, t.span, cache_.places()});
    } else if (is_unsized_based(t) && !out_.empty() && out_.back().kind() == TokenKind::UnsignedNumber) {
      join_size(t);
    } else {
      out_.push_back(t);
    }
  }

  static bool is_unsized_based(const SpannedToken& t) {
    return t.kind() >= TokenKind::BinaryNumber && t.kind() <= TokenKind::HexNumber && t.text().starts_with('\'');
  }

  // A size and a based value that come from different texts (`W'hff): one number, as the lexer
  // makes of them where they are written together. It lies at the value, along the size's chain.
  void join_size(const SpannedToken& based) {
    SpannedToken& size = out_.back();
    std::string text;
    text.append(size.text()).append(based.text());
    const kolva_syntax::SpanPlace* place = cache_.places().place(based.span.file(), size.span.expanded_from(),
                                                                 based.span.included_from(), based.span.place->base);
    size = SpannedToken{Token{based.kind(), cache_.retain_string(std::move(text))},
                        kolva_syntax::TokenSpan{place, based.span.start, based.span.end}, cache_.places()};
  }

  // A pragma passes on with its line, for whoever reads pragmas; its name is required.
  bool pragma(const SpannedToken& t, Outcome& event) {
    const SpannedToken* name = stream_.peek();
    if (name == nullptr || !names_pragma(*name)) {
      event = errors::IncompleteDirective{t.span};
      return true;
    }
    pass(t);
    return false;
  }

  bool names_pragma(const SpannedToken& name) const {
    switch (name.kind()) {
      case TokenKind::SimpleIdentifier:
      case TokenKind::TextMacro: return true;
      default: return keyword_replace(name.kind(), state_.keyword_standard);
    }
  }

  bool begin_keywords(const Span& span, Outcome& event) {
    KeywordStandard standard{};
    event = preprocess_keyword_standard(stream_, state_, cache_, span, standard);
    if (event) return true;
    frames_.push_back(KeywordFrame{state_.keyword_standard, span});
    state_.keyword_standard = standard;
    return false;
  }

  bool open_conditional(const SpannedToken& t, Outcome& event) {
    bool truth = false;
    event = get_ifdef_condition(stream_, state_, t.span, truth);
    if (event) return true;
    frames_.push_back(ConditionalFrame{t.kind(), t.span});
    auto& frame = std::get<ConditionalFrame>(frames_.back());
    if (truth == (t.kind() == TokenKind::DirIfdef)) {
      frame.taken = true;
      return false;
    }
    event = preprocess_untaken_conditional(stream_);
    return true;
  }

  // Hands the event to the innermost open frame, and on down while frames give it up. True when a
  // frame took it and processing goes on; false when it is this call's result.
  bool settle(Outcome& event) {
    while (!frames_.empty()) {
      FrameStep step = std::visit(
          [&](auto& frame) {
            if constexpr (std::is_same_v<std::decay_t<decltype(frame)>, ConditionalFrame>) {
              return conditional_event(frame, event, stream_, state_);
            } else {
              return keyword_event(frame, event, state_);
            }
          },
          frames_.back());
      if (step == FrameStep::Continue) return true;
      frames_.pop_back();
      if (step == FrameStep::Close) return true;
    }
    return false;
  }

  TokenIterator& stream_;
  std::vector<SpannedToken>& out_;
  PreprocessorState& state_;
  PreprocessorCache& cache_;
  std::vector<Frame> frames_;
  size_t straight_countdown_ = InterruptPoll::kSteps;
};

bool is_closer_of(TokenKind open, TokenKind close) {
  return (open == TokenKind::Paren && close == TokenKind::EParen) ||
         (open == TokenKind::Bracket && close == TokenKind::EBracket) ||
         (open == TokenKind::Brace && close == TokenKind::EBrace);
}

// Raw collection of a "`define" body or default value, or of macro actual arguments: tokens are
// gathered without being carried out; the signals tell the collecting handler where its part ends.
// A body keeps the line break of each line it continues, for the directives it holds
// (kolva-parser/src/preprocessor/define.cpp).
Outcome collect_raw(TokenIterator& stream, std::vector<SpannedToken>& out, PreprocessorState& state,
                    PreprocessorCache& cache) {
  const bool arguments = state.in_macro_arguments;
  std::vector<TokenKind> brackets;
  SpannedToken t;
  while (stream.next(t)) {
    switch (t.kind()) {
      case TokenKind::Paren:
      case TokenKind::Bracket:
      case TokenKind::Brace:
        if (arguments) brackets.push_back(t.kind());
        out.push_back(t);
        break;
      case TokenKind::EParen:
      case TokenKind::EBracket:
      case TokenKind::EBrace:
        if (arguments) {
          if (brackets.empty()) {
            if (t.kind() == TokenKind::EParen) return errors::MacroArgumentEndSignal{t.token(), t.span};
            return errors::IncompleteMacroWithToken{t.token(), t.span};
          }
          const TokenKind open = brackets.back();
          brackets.pop_back();
          if (!is_closer_of(open, t.kind())) return errors::IncompleteMacroWithToken{t.token(), t.span};
        }
        out.push_back(t);
        break;
      case TokenKind::Comma:
        if (arguments && brackets.empty()) return errors::MacroArgumentEndSignal{t.token(), t.span};
        out.push_back(t);
        break;
      case TokenKind::Bslash: {
        // A backslash keeps the token after it as written; before a line break it continues the line.
        SpannedToken after;
        for (;;) {
          if (!stream.next(after)) {
            out.push_back(t);
            return std::nullopt;
          }
          if (after.kind() != TokenKind::Bslash) break;
          out.push_back(t);
          t = after;
        }
        if (after.kind() == TokenKind::Newline) {
          if (state.in_define && !arguments) out.push_back(after);
          break;
        }
        out.push_back(t);
        out.push_back(after);
        break;
      }
      case TokenKind::OnelineComment:
        // UVM writes "// note \" at the end of a line and goes on with the body on the next.
        if (state.in_define && continues_line(t, stream.peek())) {
          stream.next(t);
          if (!arguments) out.push_back(t);
        }
        break;
      case TokenKind::BlockComment: break;
      case TokenKind::TextMacro:
        // A default value keeps its macro uses as written: they expand where the default is
        // taken, so a default may name a macro that is defined only later.
        if (arguments && !state.in_define) {
          if (auto e = preprocess_macro(stream, state, cache, t, stream.last_depth())) return e;
        } else {
          out.push_back(t);
        }
        break;
      case TokenKind::Newline:
        if (state.in_define) return errors::EndOfLineSignal{t.span};
        break;
      default: out.push_back(t); break;
    }
  }
  return std::nullopt;
}

enum class Recovery { Stop, SkipLine, Continue };

Recovery recovery_of(PreprocessorErrorKind kind) {
  using K = PreprocessorErrorKind;
  switch (kind) {
    case K::NoEndif:
    case K::NoEndKeywords: return Recovery::Stop;
    case K::InvalidDefineParameter:
    case K::InvalidDefineArgument:
    case K::IncompleteDirective:
    case K::IncompleteDefine:
    case K::DuplicateMacroParameter:
    case K::NoDefaultAfterDefault:
    case K::VerboseError: return Recovery::SkipLine;
    default: return Recovery::Continue;
  }
}

// Discards the rest of the line, continuations included; false when the stream ends first.
bool skip_to_end_of_line(TokenIterator& stream) {
  bool after_backslash = false;
  SpannedToken t;
  while (stream.next(t)) {
    if (t.kind() == TokenKind::Newline && !after_backslash) return true;
    after_backslash = t.kind() == TokenKind::Bslash;
  }
  return false;
}

}  // namespace

bool continues_line(const SpannedToken& comment, const SpannedToken* following) {
  return comment.kind() == TokenKind::OnelineComment && comment.text().ends_with('\\') &&
         following != nullptr && following->kind() == TokenKind::Newline;
}

Outcome preprocess_helper(TokenIterator& stream, std::vector<SpannedToken>& out, PreprocessorState& state,
                          PreprocessorCache& cache) {
  if (state.in_define || state.in_macro_arguments) return collect_raw(stream, out, state, cache);
  return NormalMode(stream, out, state, cache).run();
}

Outcome preprocess_single(TokenIterator& stream, PreprocessorState& state, PreprocessorCache& cache,
                          SpannedToken& out, bool& found) {
  found = false;
  while (stream.next(out)) {
    if (out.kind() == TokenKind::BlockComment) continue;
    if (out.kind() == TokenKind::TextMacro) {
      if (auto e = preprocess_macro(stream, state, cache, out, stream.last_depth())) return e;
      continue;
    }
    found = true;
    return std::nullopt;
  }
  return std::nullopt;
}

Outcome read_directive_argument(TokenIterator& stream, PreprocessorState& state, PreprocessorCache& cache,
                                const Span& directive, SpannedToken& out) {
  bool found = false;
  if (auto e = preprocess_single(stream, state, cache, out, found)) return e;
  if (!found) return errors::IncompleteDirective{directive};
  return std::nullopt;
}

bool preprocess(TokenSource& source, PreprocessorState& state, PreprocessorCache& cache,
                std::vector<SpannedToken>& out, Interrupt* interrupt) {
  state.stack = StackBudget::of_calling_thread();
  state.interrupt = interrupt;
  TokenIterator stream(source);
  for (;;) {
    Outcome error = preprocess_helper(stream, out, state, cache);
    if (!error) break;
    const Recovery recovery = recovery_of(error->kind());
    state.err(std::move(*error));
    if (recovery == Recovery::Stop) return false;
    if (recovery == Recovery::SkipLine && !skip_to_end_of_line(stream)) return false;
  }
  return state.only_warnings();
}

bool preprocess_text(std::string_view text, std::string_view file, PreprocessorState& state,
                     PreprocessorCache& cache, std::vector<SpannedToken>& out, WorkerPool* pool) {
  state.set_main_source(file, text);
  reserve_for_text(out, text.size());
  std::optional<WorkerPool> own;
  WorkerPool& workers = pool != nullptr ? *pool : own.emplace();
  LexerSource source(text, cache.places(), cache.places().place(file, nullptr, nullptr), workers);
  return preprocess(source, state, cache, out, workers.interrupt());
}

}  // namespace kolva_parser::preprocessor
