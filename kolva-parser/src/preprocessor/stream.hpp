// The token stream every preprocessor operation reads: a push-back buffer in front of a source,
// which is either the lexer over a text or the caller's tokens.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "kolva-parser/src/lexer/lexer.hpp"
#include "kolva-parser/src/lexer/lexer_ahead.hpp"
#include "kolva-parser/src/lexer/tokens.hpp"
#include "kolva-parser/src/preprocessor/error.hpp"

namespace kolva_parser::preprocessor {

class PreprocessorState;
class PreprocessorCache;

// Success, or the one error (or signal) a handler ends with.
using Outcome = std::optional<PreprocessorError>;

// What an event (the end of a branch or region, an error, or the end of the input) does to a
// conditional or keyword region that the dispatcher holds open.
enum class FrameStep {
  Continue,   // the construct stays open and processing goes on
  Close,      // the construct ended normally; processing goes on after it
  Propagate,  // the construct is abandoned; the event, possibly changed, goes to the one below
};

class TokenSource {
 public:
  virtual ~TokenSource() = default;
  // The next token; false at the end of the source.
  virtual bool next(SpannedToken& out) = 0;
  // The next tokens, up to `max`, into `out`, read ahead but not yet handed on: how many. None
  // from a source that gives its tokens only one at a time.
  virtual size_t next_run(SpannedToken* /*out*/, size_t /*max*/) { return 0; }
  // Hands on the next `count` tokens of its runs: how many it may, fewer where it ends among
  // them. The stream hands a token on when it first gives it out, so that a source that spends
  // the call's budget for each token spends as it would one at a time, whatever it read ahead.
  virtual size_t hand_on(size_t count) { return count; }
};

// A long text is scanned ahead on the call's threads, so that preprocessing need not wait on the
// scan.
class LexerSource final : public TokenSource {
 public:
  LexerSource(std::string_view text, kolva_syntax::SpanPlaces& places, const kolva_syntax::SpanPlace* place,
              WorkerPool& pool)
      : lexer_(text, places, place),
        ahead_(LexerAhead::pays(text.size(), pool) ? std::make_unique<LexerAhead>(text, places, place, pool)
                                                   : nullptr) {}
  bool next(SpannedToken& out) override { return ahead_ ? ahead_->next(out) : lexer_.next(out); }
  size_t next_run(SpannedToken* out, size_t max) override {
    return ahead_ ? ahead_->next_run(out, max) : lexer_.next_run(out, max);
  }

 private:
  Lexer lexer_;
  std::unique_ptr<LexerAhead> ahead_;
};

class TokenIterator {
 public:
  struct Buffered {
    SpannedToken token;
    uint16_t depth;
  };

  explicit TokenIterator(TokenSource& source) : source_(source) {}

  // The front token: the buffer first, then the run read from the source, then the source;
  // false at the end of the stream.
  bool next(SpannedToken& out) {
    if (!buffer_.empty()) {
      out = buffer_.back().token;
      last_depth_ = buffer_.back().depth;
      buffer_.pop_back();
      return true;
    }
    last_depth_ = 0;
    if (run_next_ == run_size_ && !fill_run()) return source_.next(out);
    if (hand_on(1) == 0) return false;
    out = run_[run_next_++];
    return true;
  }

  // The front token without taking it, or null at the end of the stream.
  const SpannedToken* peek() {
    if (buffer_.empty()) {
      if (run_next_ != run_size_ || fill_run()) return hand_on(1) == 0 ? nullptr : &run_[run_next_];
      Buffered b{};
      if (!source_.next(b.token)) return nullptr;
      buffer_.push_back(b);
    }
    return &buffer_.back().token;
  }

  // The tokens straight from the source that come next, read from it in a run where it gives
  // runs: empty while an expansion or a peeked token is in front of them. `skip` takes them.
  // After the last of them lies a macro use, which ends a scan for plain tokens without a bound.
  std::span<const SpannedToken> run_ahead() {
    if (!buffer_.empty()) return {};
    if (run_next_ == run_size_) fill_run();
    return {run_.get() + run_next_, run_size_ - run_next_};
  }
  // Takes `count` of them: how many, fewer where the source ends among them.
  size_t skip(size_t count) {
    count = hand_on(count);
    run_next_ += count;
    return count;
  }

  // The tokens of expansions (and a peeked one) in front of the stream, the front one last.
  // `drop_front` takes them.
  std::span<const Buffered> buffered() const { return buffer_; }
  void drop_front(size_t count) { buffer_.resize(buffer_.size() - count); }

  // How many macro expansions the token last taken by `next` came out of.
  uint16_t last_depth() const { return last_depth_; }

  // Puts an expansion in front of everything buffered; `tokens` come last to first, as a span
  // replacer yields them.
  void reserve_front(size_t count) { buffer_.reserve(buffer_.size() + count); }
  void push_front(const SpannedToken& token, uint16_t depth) { push_front(token, token.span, depth); }
  // `token` at `span`. Written in place: a token made aside and copied in was read back before its
  // parts had all been stored, which stalled the expansion of every token.
  void push_front(const SpannedToken& token, const kolva_syntax::TokenSpan& span, uint16_t depth) {
    Buffered& front = buffer_.emplace_back();
    front.token = SpannedToken(token, span);
    front.depth = depth;
  }

 private:
  // Reads the next run; false where the source gives none.
  bool fill_run() {
    if (!gives_runs_) return false;
    // Long enough that a line's tokens come in one run: line breaks end the runs anyway.
    constexpr size_t kRun = 128;
    if (!run_) run_ = std::make_unique<SpannedToken[]>(kRun + 1);
    run_size_ = source_.next_run(run_.get(), kRun);
    run_next_ = 0;
    handed_on_ = 0;
    end_run();
    gives_runs_ = run_size_ != 0;
    return gives_runs_;
  }

  void end_run() { run_[run_size_] = SpannedToken(TokenKind::TextMacro, {}); }

  // Hands on the run's next `count` tokens where they are not yet: how many of them there are,
  // fewer where the source ends among them, and there the run ends too.
  size_t hand_on(size_t count) {
    const size_t wanted = run_next_ + count;
    if (wanted > handed_on_) {
      handed_on_ += source_.hand_on(wanted - handed_on_);
      if (handed_on_ < wanted) {
        run_size_ = handed_on_;
        end_run();
        return handed_on_ - run_next_;
      }
    }
    return count;
  }

  // The front of the stream is the back of the vector, so pushing an expansion is appending.
  std::vector<Buffered> buffer_;
  TokenSource& source_;
  std::unique_ptr<SpannedToken[]> run_;
  size_t run_size_ = 0;
  size_t run_next_ = 0;
  size_t handed_on_ = 0;  // of the run's tokens, from its start
  bool gives_runs_ = true;  // until the source gives none
  uint16_t last_depth_ = 0;
};

// The dispatcher: normal mode, or raw collection when a raw flag of the state is set.
Outcome preprocess_helper(TokenIterator& stream, std::vector<SpannedToken>& out, PreprocessorState& state,
                          PreprocessorCache& cache);

// The next token of a directive's argument: block comments skipped, macro uses expanded. `found`
// is false at the end of the stream.
Outcome preprocess_single(TokenIterator& stream, PreprocessorState& state, PreprocessorCache& cache,
                          SpannedToken& out, bool& found);

// As preprocess_single, where the end of the stream leaves the directive spanning `directive`
// incomplete.
Outcome read_directive_argument(TokenIterator& stream, PreprocessorState& state, PreprocessorCache& cache,
                                const kolva_syntax::Span& directive, SpannedToken& out);

// Whether `comment`, with `following` after it, continues a "`define" line: a one-line comment
// whose text ends in a backslash, directly followed by its line break, reads as that backslash.
bool continues_line(const SpannedToken& comment, const SpannedToken* following);

// A VerboseError kind whose only expectation is `expected`.
PreprocessorError verbose_error(const Token& found, Expectation expected, const kolva_syntax::Span& span);

}  // namespace kolva_parser::preprocessor
