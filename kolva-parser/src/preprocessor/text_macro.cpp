#include "kolva-parser/src/preprocessor/text_macro.hpp"

namespace kolva_parser::preprocessor {

namespace {

// A macro that expands into itself, directly or through others, would expand for ever: the
// nesting of expansions and the total work of a call are bounded, and running past either ends
// the use with this error.
constexpr std::string_view kNestingLabel = "a macro expansion nested at most 256 deep";
constexpr std::string_view kBudgetLabel = "a macro expansion within the expansion budget";

PreprocessorError runaway(const SpannedToken& use, std::string_view label) {
  return verbose_error(use.token, Expectation::of_label(label), use.span);
}

bool is_number(TokenKind kind) { return kind >= TokenKind::UnsignedNumber && kind <= TokenKind::UnbasedUnsizedLiteral; }

enum class Place { Identifier, String };

// The text one argument token contributes to a pasted identifier or a macro string: its own
// source text, with the delimiters of a string literal inside a macro string.
Outcome token_text(const SpannedToken& t, std::string_view name, Place place, const PreprocessorState& state,
                   std::string& out) {
  const Token& token = t.token;
  auto refuse = [&]() -> Outcome { return errors::InvalidIdentifierFormation{name, t.span}; };
  if (is_number(token.kind)) {
    out.append(token.text);
    return std::nullopt;
  }
  switch (token.kind) {
    case TokenKind::SystemTfIdentifier:
    case TokenKind::SimpleIdentifier:
    case TokenKind::EscapedIdentifier: out.append(token.text); return std::nullopt;
    case TokenKind::StringLiteral:
      if (place == Place::Identifier) return refuse();
      out.append("\"").append(token.text).append("\"");
      return std::nullopt;
    case TokenKind::TripleQuoteStringLiteral:
      if (place == Place::Identifier) return refuse();
      out.append("\"\"\"").append(token.text).append("\"\"\"");
      return std::nullopt;
    case TokenKind::OnelineComment:
    case TokenKind::BlockComment:
    case TokenKind::PreprocessorIdentifier:
    case TokenKind::TextMacro:
    case TokenKind::Newline: return refuse();
    case TokenKind::PreprocessorStringLiteral: out.append("`\"").append(token.text).append("`\""); return std::nullopt;
    case TokenKind::PreprocessorTripleQuoteStringLiteral:
      out.append("`\"\"\"").append(token.text).append("`\"\"\"");
      return std::nullopt;
    case TokenKind::Comma: out.append(","); return std::nullopt;
    case TokenKind::Error: {
      // The bytes of an error token are known only where it stands as written.
      if (t.span.expanded_from != nullptr) return refuse();
      auto bytes = state.get_slice(t.span);
      if (!bytes) return refuse();
      out.append(*bytes);
      return std::nullopt;
    }
    default: out.append(token.as_str()); return std::nullopt;
  }
}

// get_string_substitute: what the tokens of an argument or definition stand for in a macro string.
Outcome string_substitute(std::string_view name, const std::vector<SpannedToken>& tokens,
                          const PreprocessorState& state, std::string& out) {
  if (tokens.empty()) return std::nullopt;
  if (tokens.size() > 1) return errors::InvalidIdentifierFormation{name, tokens.front().span};
  return token_text(tokens.front(), name, Place::String, state, out);
}

// Replaces every occurrence of `pattern`, left to right.
void replace_all(std::string& text, std::string_view pattern, std::string_view replacement) {
  std::string out;
  size_t from = 0;
  for (size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, from)) {
    out.append(text, from, at - from).append(replacement);
    from = at + pattern.size();
  }
  if (from == 0) return;
  out.append(text, from, std::string::npos);
  text = std::move(out);
}


// A pasted identifier: the pieces between "``", each formal among them replaced by its argument.
Outcome paste(const SpannedToken& t, const MacroArguments& arguments, const PreprocessorState& state,
              PreprocessorCache& cache, std::string_view& out) {
  const std::string_view text = t.token.text;
  std::string pasted;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find("``", start);
    const std::string_view piece = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    if (const ArgumentBinding* a = arguments.find(piece)) {
      if (a->tokens->size() > 1) return errors::InvalidIdentifierFormation{piece, a->tokens->front().span};
      if (a->tokens->size() == 1) {
        if (auto e = token_text(a->tokens->front(), piece, Place::Identifier, state, pasted)) return e;
      }
    } else {
      pasted.append(piece);
    }
    if (at == std::string_view::npos) break;
    start = at + 2;
  }
  out = cache.retain_string(std::move(pasted));
  return std::nullopt;
}

Outcome macro_string(const SpannedToken& t, const MacroArguments& arguments,
                     const PreprocessorState& state, PreprocessorCache& cache, Token& out) {
  std::string text;
  if (auto e = get_replacement_string(t.token.text, t.span, state, arguments, text)) return e;
  TokenKind kind = TokenKind::StringLiteral;
  if (t.token.kind == TokenKind::PreprocessorTripleQuoteStringLiteral) {
    // The backslash that continued the macro body onto the next line is not part of the string.
    replace_all(text, "\\\n", "\n");
    kind = TokenKind::TripleQuoteStringLiteral;
  }
  out = Token{kind, cache.retain_string(std::move(text))};
  return std::nullopt;
}

// ---- actual arguments ---------------------------------------------------------------------------

class ArgumentReader {
 public:
  ArgumentReader(TokenIterator& stream, PreprocessorState& state, PreprocessorCache& cache, const Define& define,
                 const SpannedToken& use)
      : stream_(stream), state_(state), cache_(cache), define_(define), use_(use) {}

  // Everything from the "(" to the ")" that closes the arguments.
  Outcome read(std::vector<std::vector<SpannedToken>>& actuals) {
    SpannedToken t;
    do {
      if (!stream_.next(t)) return no_arguments();
    } while (t.token.kind == TokenKind::Newline);
    if (t.token.kind != TokenKind::Paren) return no_arguments();
    // Macro uses inside the arguments are expanded by nested calls, so their nesting is bounded.
    if (state_.macro_nesting == kMaxMacroNesting) return runaway(use_, kNestingLabel);
    ++state_.macro_nesting;
    Outcome result = read_list(t.span, actuals);
    --state_.macro_nesting;
    return result;
  }

 private:
  PreprocessorError no_arguments() const {
    return errors::NoMacroArguments{use_.token.text, define_.span, use_.span};
  }

  Outcome read_list(const Span& paren, std::vector<std::vector<SpannedToken>>& actuals) {
    for (;;) {
      actuals.emplace_back();
      const bool saved = state_.in_macro_arguments;
      state_.in_macro_arguments = true;
      Outcome end = preprocess_helper(stream_, actuals.back(), state_, cache_);
      state_.in_macro_arguments = saved;
      if (!end) return errors::IncompleteDirective{paren};
      if (end->kind() != PreprocessorErrorKind::MacroArgumentEndSignal) return end;
      if (end->get<errors::MacroArgumentEndSignal>()->end_token.kind == TokenKind::EParen) return std::nullopt;
    }
  }

  TokenIterator& stream_;
  PreprocessorState& state_;
  PreprocessorCache& cache_;
  const Define& define_;
  const SpannedToken& use_;
};

// resolve_text_macro_args: the formals in order, each with its actual, or its default when the
// actuals are used up.
Outcome resolve_text_macro_args(const std::vector<std::vector<SpannedToken>>& actuals, const Define& define,
                                const SpannedToken& use, MacroArguments& out) {
  const auto& formals = define.body.formals;
  if (actuals.size() > formals.size()) {
    return errors::TooManyMacroArguments{use.token.text, define.span, use.span, formals.size(), actuals.size()};
  }
  for (size_t i = 0; i < formals.size(); ++i) {
    const FormalArgument& f = formals[i];
    if (i < actuals.size()) {
      out.add({f.name, &actuals[i]});
    } else if (f.default_value) {
      out.add({f.name, &f.default_value->tokens});
    } else {
      return errors::MissingMacroArgument{define.span, use.span, f.name.text};
    }
  }
  return std::nullopt;
}

// ---- expansion spans ----------------------------------------------------------------------------

// Places the expansion of a use at the use's location: each token gets the use's file, range and
// include parent, and an expansion chain that runs from the use's own chain down to the token's
// place in the body.
class SpanReplacer {
 public:
  SpanReplacer(const Span& use, PreprocessorCache& cache) : use_(use), cache_(cache) {
    for (const Span* s = use.expanded_from; s != nullptr; s = s->expanded_from) chain_.push_back(s);
  }

  // The budget units placing `tokens` costs: one per token and one per span it adds to the cache.
  size_t cost(const std::vector<ExpandedToken>& tokens, const std::vector<const Span*>& bases) const {
    size_t cost = 1 + tokens.size();
    if (!chain_.empty()) {
      for (const ExpandedToken& t : tokens) {
        if (bases[t.body_index] != nullptr) cost += chain_.size();
      }
    }
    return cost;
  }

  // `base` is the kept copy of the body token's span; null when it names no file (a caller's
  // define), which adds no link.
  Span span_of(const Span* base) {
    Span out{use_.file, use_.bytes, use_.expanded_from, use_.included_from};
    if (base == nullptr) return out;
    if (chain_.empty()) {
      out.expanded_from = base;
      return out;
    }
    // Tokens of one argument stand in for the same body token: they share its chain.
    if (base != last_base_) {
      const Span* below = base;
      for (auto it = chain_.rbegin(); it != chain_.rend(); ++it) {
        below = cache_.retain_span(Span{(*it)->file, (*it)->bytes, below, (*it)->included_from});
      }
      last_base_ = base;
      last_chain_ = below;
    }
    out.expanded_from = last_chain_;
    return out;
  }

 private:
  const Span& use_;
  PreprocessorCache& cache_;
  std::vector<const Span*> chain_;  // the use's expansion chain, outermost first
  const Span* last_base_ = nullptr;
  const Span* last_chain_ = nullptr;
};

// The kept copies of a body's spans, made once per definition.
const std::vector<const Span*>& kept_spans(const DefineBody& body, PreprocessorCache& cache) {
  if (body.kept_spans.size() != body.tokens.size()) {
    body.kept_spans.clear();
    body.kept_spans.reserve(body.tokens.size());
    for (const SpannedToken& t : body.tokens) {
      body.kept_spans.push_back(t.span.file.empty() ? nullptr : cache.retain_span(t.span));
    }
  }
  return body.kept_spans;
}

Outcome push_expansion(TokenIterator& stream, PreprocessorState& state, PreprocessorCache& cache,
                       const SpannedToken& use, uint16_t depth, const DefineBody& body,
                       const std::vector<ExpandedToken>& tokens) {
  const std::vector<const Span*>& bases = kept_spans(body, cache);
  SpanReplacer replacer(use.span, cache);
  if (!state.spend_expansion(replacer.cost(tokens, bases))) return runaway(use, kBudgetLabel);
  stream.reserve_front(tokens.size());
  for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
    stream.push_front({it->token, replacer.span_of(bases[it->body_index])}, static_cast<uint16_t>(depth + 1));
  }
  return std::nullopt;
}

}  // namespace

void MacroArguments::add(ArgumentBinding binding) {
  bindings_.push_back(binding);
  constexpr size_t kIndexedFrom = 8;
  if (bindings_.size() == kIndexedFrom) {
    for (size_t i = 0; i < bindings_.size(); ++i) index_.emplace(bindings_[i].formal.text, i);
  } else if (bindings_.size() > kIndexedFrom) {
    index_.emplace(binding.formal.text, bindings_.size() - 1);
  }
}

const ArgumentBinding* MacroArguments::find(std::string_view name) const {
  if (!index_.empty()) {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &bindings_[it->second];
  }
  for (const ArgumentBinding& a : bindings_) {
    if (a.formal.text == name) return &a;
  }
  return nullptr;
}

Outcome get_replacement_string(std::string_view text, const Span& string_span, const PreprocessorState& state,
                               const MacroArguments& arguments, std::string& out) {
  out.assign(text);
  Outcome error;
  // Every pattern of the first pass begins with a backtick.
  if (out.find('`') != std::string::npos) {
    std::string pattern;
    std::string replacement;
    state.defines().for_each([&](const Define& d) {
      if (error) return;
      pattern.clear();
      pattern.push_back('`');
      pattern.append(d.name);
      if (out.find(pattern) == std::string::npos) return;
      replacement.clear();
      if (d.body.function_like()) {
        // A function-like macro named in a string is a use without its arguments.
        error = errors::NoMacroArguments{d.name, d.span, string_span};
        return;
      }
      error = string_substitute(d.name, d.body.tokens, state, replacement);
      if (!error) replace_all(out, pattern, replacement);
    });
    if (error) return error;
  }
  // In formal-list order, so that formals whose names overlap give the same text on every run.
  std::string replacement;
  for (const ArgumentBinding& a : arguments.in_order()) {
    if (out.find(a.formal.text) == std::string::npos) continue;
    replacement.clear();
    if (auto e = string_substitute(a.formal.text, *a.tokens, state, replacement)) return e;
    replace_all(out, a.formal.text, replacement);
  }
  return std::nullopt;
}

Outcome replace_macro_tokens(const std::vector<SpannedToken>& body, const MacroArguments& arguments,
                             const PreprocessorState& state, PreprocessorCache& cache,
                             std::vector<ExpandedToken>& out) {
  size_t size = body.size();
  for (const ArgumentBinding& a : arguments.in_order()) size += a.tokens->size();
  out.reserve(size);
  for (uint32_t i = 0; i < body.size(); ++i) {
    const SpannedToken& t = body[i];
    switch (t.token.kind) {
      case TokenKind::SimpleIdentifier:
        if (const ArgumentBinding* a = arguments.find(t.token.text)) {
          for (const SpannedToken& arg : *a->tokens) out.push_back({arg.token, i});
        } else {
          out.push_back({t.token, i});
        }
        break;
      case TokenKind::PreprocessorIdentifier: {
        std::string_view pasted;
        if (auto e = paste(t, arguments, state, cache, pasted)) return e;
        out.push_back({Token{TokenKind::SimpleIdentifier, pasted}, i});
        break;
      }
      case TokenKind::PreprocessorStringLiteral:
      case TokenKind::PreprocessorTripleQuoteStringLiteral: {
        Token string;
        if (auto e = macro_string(t, arguments, state, cache, string)) return e;
        out.push_back({string, i});
        break;
      }
      default: out.push_back({t.token, i}); break;
    }
  }
  return std::nullopt;
}

Outcome preprocess_macro(TokenIterator& stream, PreprocessorState& state, PreprocessorCache& cache,
                         const SpannedToken& use, uint16_t depth) {
  const Define* define = state.get_macro(use.token.text);
  if (define == nullptr) return errors::UndefinedMacro{use.token.text, use.span};
  if (depth >= kMaxMacroNesting) return runaway(use, kNestingLabel);
  std::vector<std::vector<SpannedToken>> actuals;
  MacroArguments arguments;
  if (define->body.function_like()) {
    if (auto e = ArgumentReader(stream, state, cache, *define, use).read(actuals)) return e;
    if (auto e = resolve_text_macro_args(actuals, *define, use, arguments)) return e;
  }
  std::vector<ExpandedToken> expansion;
  if (auto e = replace_macro_tokens(define->body.tokens, arguments, state, cache, expansion)) return e;
  return push_expansion(stream, state, cache, use, depth, define->body, expansion);
}

}  // namespace kolva_parser::preprocessor
