#include "kolva-parser/src/preprocessor/define.hpp"

#include <algorithm>
#include <iterator>
#include <unordered_map>

#include "kolva-parser/src/lexer/keywords.hpp"

namespace kolva_parser::preprocessor {

namespace {

constexpr std::string_view kMacroNameLabel = "a preprocessor macro name";

// Where a token was written: for a token out of an expansion, its place in the innermost body.
Span written_at(const kolva_syntax::TokenSpan& span) {
  const Span* s = span.expanded_from();
  if (s == nullptr) return span;
  while (s->expanded_from != nullptr) s = s->expanded_from;
  return *s;
}

// A "(" opens a formal list only where it follows the macro name with nothing between; after a
// blank it begins the body of an object-like macro. White space always ends an escaped name, so
// there a "(" after the blank still opens the list.
bool opens_formal_list(const SpannedToken& name, const SpannedToken* next) {
  if (next == nullptr || next->kind() != TokenKind::Paren) return false;
  if (name.kind() == TokenKind::EscapedIdentifier) return true;
  const Span n = written_at(name.span);
  const Span paren = written_at(next->span);
  return n.file == paren.file && paren.bytes.start == n.bytes.end;
}

// One token of a "`define" header, with whether it is the last one of its directive line. A
// backslash before a line break continues the line: the break comes back, not as a line end. A
// one-line comment that ends in a backslash continues it the same way, as other tools read it.
Outcome get_define_token(TokenIterator& stream, const Span& report, SpannedToken& out, bool& line_end) {
  if (!stream.next(out)) return errors::IncompleteDirective{report};
  const SpannedToken* following = stream.peek();
  if (continues_line(out, following)) {
    stream.next(out);
    line_end = false;
    return std::nullopt;
  }
  if (out.kind() == TokenKind::Bslash) {
    if (following != nullptr && following->kind() == TokenKind::Newline) {
      stream.next(out);
      line_end = false;
    } else {
      line_end = following == nullptr;
    }
    return std::nullopt;
  }
  line_end = out.kind() == TokenKind::Newline || following == nullptr ||
             following->kind() == TokenKind::Newline;
  return std::nullopt;
}

// Raw collection with the given flags, restored afterwards whatever the result, into the tokens of
// the call's define reading, cleared first.
Outcome collect(TokenIterator& stream, PreprocessorState& state, PreprocessorCache& cache, bool in_macro_arguments) {
  const bool saved_define = state.in_define;
  const bool saved_arguments = state.in_macro_arguments;
  state.in_define = true;
  if (in_macro_arguments) state.in_macro_arguments = true;
  std::vector<SpannedToken>& out = state.define_reading().tokens;
  out.clear();
  Outcome result = preprocess_helper(stream, out, state, cache);
  state.in_define = saved_define;
  state.in_macro_arguments = saved_arguments;
  return result;
}

class FormalListReader {
 public:
  FormalListReader(TokenIterator& stream, PreprocessorState& state, PreprocessorCache& cache,
                   std::string_view macro, const SpannedToken& paren)
      : stream_(stream), state_(state), cache_(cache), macro_(macro), paren_(paren) {}

  // The formals up to the closing parenthesis; the "(" has been taken.
  Outcome read(std::vector<FormalArgument>& formals) {
    for (;;) {
      SpannedToken name;
      if (auto e = expect_formal(name)) return e;
      const std::string_view text = macro_name_text(name);
      if (const std::optional<size_t> earlier = note_formal(formals, text)) {
        return errors::DuplicateMacroParameter{macro_, text, name.span, formals[*earlier].name.span};
      }
      const SpannedToken* next = stream_.peek();
      if (next == nullptr) return incomplete();
      SpannedToken after;
      if (next->kind() == TokenKind::Eq) {
        if (auto e = read_default(name, formals, after)) return e;
      } else {
        if (auto e = plain_formal(name, formals, after)) return e;
      }
      if (auto e = skip_continuations(after)) return e;
      if (after.kind() == TokenKind::EParen) return std::nullopt;
      if (after.kind() != TokenKind::Comma) return errors::InvalidDefineArgument{after.token(), after.span};
    }
  }

 private:
  PreprocessorError incomplete() const { return errors::IncompleteDefine{paren_.token(), paren_.span}; }

  // The index of an earlier formal named `text`, the name of the next one. Most macros have a
  // few formals, which a scan compares; the index by name begins at the ninth, so that a long
  // list costs no scan of squares.
  std::optional<size_t> note_formal(const std::vector<FormalArgument>& formals, std::string_view text) {
    constexpr size_t kScanned = 8;
    const size_t next = formals.size();
    if (next < kScanned) {
      for (size_t i = 0; i < next; ++i) {
        if (formals[i].name.text == text) return i;
      }
      return std::nullopt;
    }
    if (seen_.empty()) {
      for (size_t i = 0; i < next; ++i) seen_.emplace(formals[i].name.text, i);
    }
    auto [earlier, fresh] = seen_.try_emplace(text, next);
    if (!fresh) return earlier->second;
    return std::nullopt;
  }

  // Where a formal is expected: one line break (after "(" or after a default's ",") is passed over.
  Outcome expect_formal(SpannedToken& name) {
    bool line_end = false;
    if (get_define_token(stream_, paren_.span, name, line_end)) return incomplete();
    if (name.kind() == TokenKind::Newline && get_define_token(stream_, paren_.span, name, line_end)) {
      return incomplete();
    }
    // An escaped identifier names a macro but no formal.
    if (name.kind() != TokenKind::SimpleIdentifier && !is_reserved_name(name.kind())) {
      return errors::InvalidDefineParameter{name.token(), name.span};
    }
    return std::nullopt;
  }

  // "=" and the default value, up to the "," or ")" at bracket depth 0 that `after` receives.
  Outcome read_default(const SpannedToken& name, std::vector<FormalArgument>& formals, SpannedToken& after) {
    SpannedToken eq;
    stream_.next(eq);
    Outcome end = collect(stream_, state_, cache_, true);
    if (!end) return incomplete();
    switch (end->kind()) {
      case PreprocessorErrorKind::MacroArgumentEndSignal: {
        const auto& signal = *end->get<errors::MacroArgumentEndSignal>();
        after = SpannedToken{signal.end_token, cache_.token_span(signal.end_span), cache_.places()};
        formals.push_back(
            FormalArgument{{macro_name_text(name), name.span}, FormalArgument::Default{eq.span, state_.define_reading().tokens}});
        return std::nullopt;
      }
      case PreprocessorErrorKind::EndOfLineSignal:
      case PreprocessorErrorKind::IncompleteDirective: return incomplete();
      default: return end;
    }
  }

  // A formal without default, then the token after it. It may follow formals with defaults.
  Outcome plain_formal(const SpannedToken& name, std::vector<FormalArgument>& formals, SpannedToken& after) {
    formals.push_back(FormalArgument{{macro_name_text(name), name.span}, std::nullopt});
    bool line_end = false;
    if (auto e = get_define_token(stream_, paren_.span, after, line_end)) return e;
    if (line_end && after.kind() != TokenKind::EParen) return errors::IncompleteDefine{after.token(), after.span};
    return std::nullopt;
  }

  // The break of a backslash-continued line between a formal and its "," or ")".
  Outcome skip_continuations(SpannedToken& after) {
    while (after.kind() == TokenKind::Newline) {
      bool line_end = false;
      if (auto e = get_define_token(stream_, paren_.span, after, line_end)) return e;
      if (line_end && after.kind() != TokenKind::EParen) return errors::IncompleteDefine{after.token(), after.span};
    }
    return std::nullopt;
  }

  TokenIterator& stream_;
  PreprocessorState& state_;
  PreprocessorCache& cache_;
  std::string_view macro_;
  const SpannedToken& paren_;
  std::unordered_map<std::string_view, size_t> seen_;  // formal name -> its index, from the ninth
};

// The names of the compiler directives, which no macro may take (`define define).
bool names_directive(std::string_view name) {
  char directive[fixed_words::kLongest];
  if (name.size() >= sizeof directive) return false;
  directive[0] = '`';
  std::copy(name.begin(), name.end(), directive + 1);
  const std::optional<TokenKind> kind = fixed_word({directive, name.size() + 1});
  return kind && token_group(*kind) == TokenGroup::Directive;
}

// A body keeps the line breaks of the lines it continues only where it holds a directive: there
// each line ends the directive on it, as it would at the use, so that `define DEFIF(A, C) with
// `ifndef A, `define C and `endif on lines of their own defines C as empty. Elsewhere they would
// only be dropped again.
void keep_line_ends_for_directives(std::vector<SpannedToken>& body) {
  const bool directives = std::any_of(body.begin(), body.end(), [](const SpannedToken& t) {
    return token_group(t.kind()) == TokenGroup::Directive;
  });
  if (directives) return;
  std::erase_if(body, [](const SpannedToken& t) { return t.kind() == TokenKind::Newline; });
}

}  // namespace

Outcome preprocess_define(TokenIterator& stream, PreprocessorState& state, PreprocessorCache& cache,
                          const Span& directive) {
  SpannedToken name;
  if (!stream.next(name)) return errors::IncompleteDirective{directive};
  const std::string_view macro = macro_name_text(name);
  // Two directive names, else and include, are keywords too.
  if (names_directive(macro)) return errors::InvalidDefineParameter{name.token(), name.span};
  if (!is_macro_name(name.kind())) return verbose_error(name.token(), Expectation::of_label(kMacroNameLabel), name.span);
  // The old definition goes before anything else is read, so a redefinition that then fails
  // leaves the name undefined.
  if (auto previous = state.get_define_decl(macro)) {
    state.err(errors::RedefinedMacro{macro, name.span, *previous});
    state.undefine(macro);
  }
  PreprocessorState::DefineReading& reading = state.define_reading();
  std::vector<FormalArgument> formals;
  const bool function_like = opens_formal_list(name, stream.peek());
  if (function_like) {
    SpannedToken paren;
    stream.next(paren);
    reading.formals.clear();
    if (auto e = FormalListReader(stream, state, cache, macro, paren).read(reading.formals)) return e;
    formals.assign(std::make_move_iterator(reading.formals.begin()), std::make_move_iterator(reading.formals.end()));
  }
  if (Outcome end = collect(stream, state, cache, false); end && end->kind() != PreprocessorErrorKind::EndOfLineSignal) {
    return end;
  }
  keep_line_ends_for_directives(reading.tokens);
  std::vector<SpannedToken> body = reading.tokens;
  state.define(macro, name.span,
               function_like ? DefineBody::function(std::move(formals), std::move(body)) : DefineBody::text(std::move(body)));
  return std::nullopt;
}

Outcome preprocess_undefine(TokenIterator& stream, PreprocessorState& state, const Span& directive) {
  SpannedToken name;
  if (!stream.next(name)) return errors::IncompleteDirective{directive};
  if (!is_macro_name(name.kind())) return verbose_error(name.token(), Expectation::of_label(kMacroNameLabel), name.span);
  const std::string_view macro = macro_name_text(name);
  if (!state.undefine(macro)) state.err(errors::NotPreviouslyDefinedMacro{macro, name.span});
  return std::nullopt;
}

}  // namespace kolva_parser::preprocessor
