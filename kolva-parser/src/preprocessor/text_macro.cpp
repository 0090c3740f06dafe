#include "kolva-parser/src/preprocessor/text_macro.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "kolva-parser/src/lexer/keywords.hpp"

namespace kolva_parser::preprocessor {

namespace {

// A macro that expands into itself, directly or through others, would expand for ever: the
// nesting of expansions and the total work of a call are bounded, and running past either ends
// the use with this error.
constexpr std::string_view kNestingLabel = "a macro expansion nested at most 256 deep";
constexpr std::string_view kBudgetLabel = "a macro expansion within the expansion budget";

PreprocessorError runaway(const SpannedToken& use, std::string_view label) {
  return verbose_error(use.token(), Expectation::of_label(label), use.span);
}

bool is_number(TokenKind kind) { return kind >= TokenKind::UnsignedNumber && kind <= TokenKind::UnbasedUnsizedLiteral; }

// By byte: whether a simple identifier may start with it (bit 0) and go on with it (bit 1). Pasted
// texts are scanned a character at a time, twice over where they read as more than one name.
constexpr std::array<uint8_t, 256> kIdentifierBytes = [] {
  std::array<uint8_t, 256> bytes{};
  for (int c = 0; c < 256; ++c) {
    const bool starts = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    bytes[c] = static_cast<uint8_t>((starts ? 3 : 0) | ((c >= '0' && c <= '9') || c == '$' ? 2 : 0));
  }
  return bytes;
}();

bool is_identifier_start(char c) { return (kIdentifierBytes[static_cast<unsigned char>(c)] & 1) != 0; }
bool is_identifier_continuation(char c) { return (kIdentifierBytes[static_cast<unsigned char>(c)] & 2) != 0; }

bool is_simple_identifier(std::string_view text) {
  if (text.empty() || !is_identifier_start(text.front())) return false;
  for (char c : text) {
    if (!is_identifier_continuation(c)) return false;
  }
  return true;
}

// The text one argument token contributes to a pasted identifier or a macro string: its own
// source text, a string literal's with its delimiters. What a paste of it gives is what the joined
// text lexes to (x``a with "b" gives x and "b").
Outcome token_text(const SpannedToken& t, std::string_view name, const PreprocessorState& state, std::string& out) {
  const Token& token = t.token();
  auto refuse = [&]() -> Outcome { return errors::InvalidIdentifierFormation{name, t.span}; };
  if (is_number(token.kind)) {
    out.append(token.text());
    return std::nullopt;
  }
  switch (token.kind) {
    case TokenKind::SystemTfIdentifier:
    case TokenKind::SimpleIdentifier:
    case TokenKind::EscapedIdentifier: out.append(token.text()); return std::nullopt;
    case TokenKind::StringLiteral: out.append("\"").append(token.text()).append("\""); return std::nullopt;
    case TokenKind::TripleQuoteStringLiteral:
      out.append("\"\"\"").append(token.text()).append("\"\"\"");
      return std::nullopt;
    case TokenKind::OnelineComment:
    case TokenKind::BlockComment:
    case TokenKind::PreprocessorIdentifier:
    case TokenKind::TextMacro:
    case TokenKind::Newline: return refuse();
    case TokenKind::PreprocessorStringLiteral: out.append("`\"").append(token.text()).append("`\""); return std::nullopt;
    case TokenKind::PreprocessorTripleQuoteStringLiteral:
      out.append("`\"\"\"").append(token.text()).append("`\"\"\"");
      return std::nullopt;
    case TokenKind::Comma: out.append(","); return std::nullopt;
    case TokenKind::Error: {
      // The bytes of an error token are known only where it stands as written.
      if (t.span.expanded_from() != nullptr) return refuse();
      auto bytes = state.get_slice(t.span);
      if (!bytes) return refuse();
      out.append(*bytes);
      return std::nullopt;
    }
    default: out.append(token.as_str()); return std::nullopt;
  }
}

// Whether two expansion chains lead through the same places.
bool same_chain(const Span* a, const Span* b) {
  for (; a != b; a = a->expanded_from, b = b->expanded_from) {
    if (a == nullptr || b == nullptr || a->file != b->file || a->bytes.start != b->bytes.start ||
        a->bytes.end != b->bytes.end) {
      return false;
    }
  }
  return true;
}

// Whether `second` was written directly after `first`, with nothing between them.
bool touches(const Span& first, const Span& second) {
  return first.file == second.file && first.bytes.end == second.bytes.start &&
         same_chain(first.expanded_from, second.expanded_from);
}

// The text an argument stands for: the texts of its tokens, joined directly where the tokens touch
// and by one blank where they do not, so that "dst.aw" stays "dst.aw" and "left side" keeps its blank.
Outcome argument_text(std::string_view name, std::span<const SpannedToken> tokens, const PreprocessorState& state,
                      std::string& out) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (i > 0 && !touches(tokens[i - 1].span, tokens[i].span)) out.push_back(' ');
    if (auto e = token_text(tokens[i], name, state, out)) return e;
  }
  return std::nullopt;
}

// What a definition named in a macro string stands for there: at most one token.
Outcome definition_text(const Define& define, const PreprocessorState& state, std::string& out) {
  const std::vector<SpannedToken>& tokens = define.body.tokens;
  if (tokens.empty()) return std::nullopt;
  if (tokens.size() > 1) return errors::InvalidIdentifierFormation{define.name, tokens.front().span};
  return token_text(tokens.front(), define.name, state, out);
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

// Inside a macro string a formal's name stands for its argument only as a whole word: where no
// identifier character is next to it.
bool stands_alone(std::string_view text, size_t at, size_t size) {
  const size_t end = at + size;
  return (at == 0 || !is_identifier_continuation(text[at - 1])) &&
         (end == text.size() || !is_identifier_continuation(text[end]));
}

size_t find_word(std::string_view text, std::string_view word) {
  for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    if (stands_alone(text, at, word.size())) return at;
  }
  return std::string_view::npos;
}

// Replaces every occurrence of `word` that stands alone, left to right.
void replace_words(std::string& text, std::string_view word, std::string_view replacement) {
  std::string out;
  size_t from = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    if (at < from || !stands_alone(text, at, word.size())) continue;
    out.append(text, from, at - from).append(replacement);
    from = at + word.size();
  }
  if (from == 0) return;
  out.append(text, from, std::string::npos);
  text = std::move(out);
}

// The end of the macro name that begins at `start` of a macro string: an escaped name runs to
// white space, a simple one while identifier characters follow.
size_t macro_name_end(std::string_view text, size_t start) {
  size_t end = start;
  if (end < text.size() && text[end] == '\\') {
    while (end < text.size() && std::string_view(" \t\n\r\f\v").find(text[end]) == std::string_view::npos) ++end;
  } else {
    while (end < text.size() && is_identifier_continuation(text[end])) ++end;
  }
  return end;
}

// Replaces each macro use of a macro string, a backtick and the name of a definition, by the text
// of that definition. The backticks of a "``" only delimit, and names of no definition stay.
Outcome replace_macro_uses(std::string& text, const Span& string_span, const PreprocessorState& state) {
  std::string out;
  size_t from = 0;
  for (size_t at = text.find('`'); at != std::string::npos; at = text.find('`', at + 1)) {
    if (at + 1 < text.size() && text[at + 1] == '`') {
      ++at;
      continue;
    }
    const size_t end = macro_name_end(text, at + 1);
    const Define* d = state.get_macro(std::string_view(text).substr(at + 1, end - at - 1));
    if (d == nullptr) continue;
    // A function-like macro named in a string is a use without its arguments.
    if (d->body.function_like()) return errors::NoMacroArguments{d->name, d->span, string_span};
    out.append(text, from, at - from);
    if (auto e = definition_text(*d, state, out)) return e;
    from = end;
  }
  if (from == 0) return std::nullopt;
  out.append(text, from, std::string::npos);
  text = std::move(out);
  return std::nullopt;
}

using PastePiece = ExpansionMemo::PastePiece;

// The pieces between the "``" of each pasted identifier of a body and the formals they name,
// worked out at the body's first expansion.
const ExpansionMemo& pieces_pasted(const DefineBody& body, const MacroArguments& arguments) {
  ExpansionMemo& memo = body.memo;
  if (memo.pieces_from.size() == body.tokens.size() + 1) return memo;
  memo.paste_pieces.clear();
  memo.pieces_from.clear();
  memo.pieces_from.reserve(body.tokens.size() + 1);
  for (const SpannedToken& t : body.tokens) {
    memo.pieces_from.push_back(static_cast<uint32_t>(memo.paste_pieces.size()));
    if (t.kind() != TokenKind::PreprocessorIdentifier) continue;
    const std::string_view text = t.text();
    for (size_t start = 0;;) {
      const size_t at = text.find("``", start);
      const size_t end = at == std::string_view::npos ? text.size() : at;
      const ArgumentBinding* a = arguments.find(text.substr(start, end - start));
      memo.paste_pieces.push_back(PastePiece{
          static_cast<uint32_t>(start), static_cast<uint32_t>(end - start),
          a == nullptr ? ExpansionMemo::kNamesNoFormal : static_cast<uint32_t>(a - arguments.in_order().data())});
      if (at == std::string_view::npos) break;
      start = at + 2;
    }
  }
  memo.pieces_from.push_back(static_cast<uint32_t>(memo.paste_pieces.size()));
  return memo;
}

// The text a pasted identifier stands for: its pieces, each formal among them replaced by the
// text of its argument.
Outcome pasted_text(const SpannedToken& t, std::span<const PastePiece> pieces, const MacroArguments& arguments,
                    const PreprocessorState& state, errors::InvalidIdentifierFormation& blame, std::string& out) {
  const std::string_view text = t.text();
  bool blamed = false;
  for (const PastePiece& p : pieces) {
    const std::string_view piece = text.substr(p.start, p.size);
    if (p.formal == ExpansionMemo::kNamesNoFormal) {
      out.append(piece);
      continue;
    }
    const ArgumentBinding& a = arguments.in_order()[p.formal];
    if (!blamed) blame = {piece, a.tokens.empty() ? t.span : a.tokens.front().span};
    blamed = true;
    if (auto e = arguments.append_pasted(a, state, out)) return e;
  }
  return std::nullopt;
}

// A token that expansion makes, as it lies in the expansion until it is placed.
SpannedToken made(const Token& token, PreprocessorCache& cache) {
  return SpannedToken{token, kolva_syntax::TokenSpan{}, cache.places()};
}

// A paste joins the texts on both sides of its "``", so what the lexer cut off in front of it
// belongs to the joined text: the name of a macro use (`m_``T) or the size and apostrophe of a
// based number (1'b``v). The tokens already given for them are taken back; `first` becomes the
// body index of the earliest one.
std::string paste_prefix(const std::vector<SpannedToken>& body, uint32_t index, std::vector<ExpandedToken>& out,
                         uint32_t& first) {
  first = index;
  const auto written_before = [&](uint32_t i, TokenKind kind) {
    return i > 0 && body[i - 1].kind() == kind && touches(body[i - 1].span, body[i].span) && !out.empty() &&
           out.back().body_index == i - 1 && out.back().token.kind() == kind;
  };
  std::string prefix;
  const std::string_view text = body[index].text();
  if (text.starts_with("``")) {
    if (!written_before(index, TokenKind::TextMacro)) return prefix;
    prefix.append("`").append(out.back().token.text());
    out.pop_back();
    first = index - 1;
    return prefix;
  }
  if (!written_before(index, TokenKind::Apost)) return prefix;
  out.pop_back();
  first = index - 1;
  prefix = "'";
  if (written_before(first, TokenKind::UnsignedNumber)) {
    prefix.insert(0, out.back().token.text());
    out.pop_back();
    first = first - 1;
  }
  return prefix;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\f'; }

// The end of the name or period that starts at `at`, for a text of names and periods between
// blanks (dst.aw_id, "slv . w_strb"), as a dotted argument pasted makes; 0 where another token
// starts there.
size_t path_part_end(std::string_view text, size_t at) {
  if (text[at] == '.') {
    const size_t end = at + 1;
    return end == text.size() || is_blank(text[end]) || is_identifier_start(text[end]) ? end : 0;
  }
  if (!is_identifier_start(text[at])) return 0;
  size_t end = at + 1;
  while (end < text.size() && is_identifier_continuation(text[end])) ++end;
  return end == text.size() || is_blank(text[end]) || text[end] == '.' ? end : 0;
}


// The tokens the lexer gives for a joined text of the two shapes pastes mostly make, read without
// it: a macro use (`m_uvm_``T) or names and periods. False, giving nothing, for another shape.
bool read_as_lexed(std::string_view joined, bool touches_number, uint32_t first, PreprocessorCache& cache,
                   std::vector<ExpandedToken>& out) {
  if (joined.starts_with('`') && is_simple_identifier(joined.substr(1))) {
    const std::optional<TokenKind> directive = fixed_word(joined);
    out.push_back({made(directive ? Token{*directive} : Token{TokenKind::TextMacro, joined.substr(1)}, cache), first});
    return true;
  }
  const size_t given = out.size();
  for (size_t at = 0; at < joined.size();) {
    if (is_blank(joined[at])) {
      ++at;
      continue;
    }
    const size_t end = path_part_end(joined, at);
    if (end == 0) {
      out.resize(given);
      return false;
    }
    const std::string_view part = joined.substr(at, end - at);
    if (part == ".") {
      out.push_back({made(Token{TokenKind::Period}, cache), first});
    } else {
      const std::optional<TokenKind> word = fixed_word(part);
      // Only a name at the very start can touch the number before the paste.
      const Token name = word ? Token{*word} : Token{TokenKind::SimpleIdentifier, part, at == 0 && touches_number};
      out.push_back({made(name, cache), first});
    }
    at = end;
  }
  return true;
}

// A pasted identifier, with what it completes in front of it. The joined text gives the tokens it
// gives in a file: an identifier (the common case, taken at once), a number, a macro use, or
// several tokens, such as the path a dotted argument makes; each stands at the paste's first token.
Outcome paste(const std::vector<SpannedToken>& body, uint32_t index, std::span<const PastePiece> pieces,
              const MacroArguments& arguments, const PreprocessorState& state, PreprocessorCache& cache,
              std::vector<ExpandedToken>& out) {
  const SpannedToken& t = body[index];
  // What a failed reading is reported at: the first formal pasted, or the identifier itself.
  errors::InvalidIdentifierFormation blame{t.text(), t.span};
  uint32_t first = index;
  std::string pasted = paste_prefix(body, index, out, first);
  if (auto e = pasted_text(t, pieces, arguments, state, blame, pasted)) return e;
  const std::string_view joined = cache.retain_string(std::move(pasted));
  // A paste that follows a number it touches (1n``s) gives a name that touches it.
  const bool touches_number = first == index && t.token().touches_number();
  if (is_simple_identifier(joined)) {
    // always``s with _comb is the keyword always_comb, as the text is in a file.
    const std::optional<TokenKind> word = fixed_word(joined);
    const Token name = word ? Token{*word} : Token{TokenKind::SimpleIdentifier, joined, touches_number};
    out.push_back({made(name, cache), first});
    return std::nullopt;
  }
  if (read_as_lexed(joined, touches_number, first, cache, out)) return std::nullopt;
  Lexer lexer(joined, cache.places(), nullptr);
  for (SpannedToken r; lexer.next(r);) {
    switch (r.kind()) {
      case TokenKind::Error:
      case TokenKind::OnelineComment:
      case TokenKind::BlockComment:
      case TokenKind::Newline: return blame;
      case TokenKind::SimpleIdentifier:
        // Only the joined text's first name can touch the number before the paste.
        out.push_back({made(Token{r.kind(), r.text(), r.span.start == 0 ? touches_number : r.touches_number()}, cache), first});
        break;
      default: out.push_back({SpannedToken(r, kolva_syntax::TokenSpan{}), first}); break;
    }
  }
  return std::nullopt;
}

Outcome macro_string(const SpannedToken& t, const MacroArguments& arguments,
                     const PreprocessorState& state, PreprocessorCache& cache, Token& out) {
  std::string text;
  if (auto e = get_replacement_string(t.text(), t.span, state, arguments, text)) return e;
  TokenKind kind = TokenKind::StringLiteral;
  if (t.kind() == TokenKind::PreprocessorTripleQuoteStringLiteral) {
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

  // Everything from the "(" to the ")" that closes the arguments, into `buffers.actuals`.
  Outcome read(MacroUseBuffers& buffers) {
    SpannedToken t;
    do {
      if (!stream_.next(t)) return no_arguments();
    } while (t.kind() == TokenKind::Newline);
    if (t.kind() != TokenKind::Paren) return no_arguments();
    // Macro uses inside the arguments are expanded by nested calls, so their nesting is bounded.
    if (state_.macro_nesting == kMaxMacroNesting) return runaway(use_, kNestingLabel);
    ++state_.macro_nesting;
    Outcome result = read_list(t.span, buffers);
    --state_.macro_nesting;
    return result;
  }

 private:
  PreprocessorError no_arguments() const {
    return errors::NoMacroArguments{use_.text(), define_.span, use_.span};
  }

  Outcome read_list(const Span& paren, MacroUseBuffers& buffers) {
    for (;;) {
      const bool saved = state_.in_macro_arguments;
      state_.in_macro_arguments = true;
      Outcome end = preprocess_helper(stream_, buffers.actuals, state_, cache_);
      state_.in_macro_arguments = saved;
      buffers.actual_ends.push_back(buffers.actuals.size());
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

// The tokens of the actual argument `i` of those read.
std::span<const SpannedToken> actual(const MacroUseBuffers& buffers, size_t i) {
  const size_t begin = i == 0 ? 0 : buffers.actual_ends[i - 1];
  return std::span<const SpannedToken>(buffers.actuals).subspan(begin, buffers.actual_ends[i] - begin);
}

// resolve_text_macro_args: the tokens each formal stands for, in formal-list order: its actual, or
// its default where the actual is written empty or left out. A formal without default may be
// written empty but not left out.
Outcome resolve_text_macro_args(const MacroUseBuffers& buffers, const Define& define, const SpannedToken& use,
                                MacroArguments& out) {
  const auto& formals = define.body.formals;
  const size_t given = buffers.actual_ends.size();
  if (given > formals.size()) {
    return errors::TooManyMacroArguments{use.text(), define.span, use.span, formals.size(), given};
  }
  for (size_t i = 0; i < formals.size(); ++i) {
    const FormalArgument& f = formals[i];
    const bool left_out = i >= given;
    const std::span<const SpannedToken> written = left_out ? std::span<const SpannedToken>() : actual(buffers, i);
    if ((left_out || written.empty()) && f.default_value) {
      out.add({f.name, f.default_value->tokens});
    } else if (!left_out) {
      out.add({f.name, written});
    } else {
      return errors::MissingMacroArgument{define.span, use.span, f.name.text};
    }
  }
  return std::nullopt;
}

class NoTokens final : public TokenSource {
 public:
  bool next(SpannedToken&) override { return false; }
};

bool holds_macro_use(std::span<const SpannedToken> tokens) {
  return std::any_of(tokens.begin(), tokens.end(), [](const SpannedToken& t) { return t.kind() == TokenKind::TextMacro; });
}

// The tokens of a default that a use takes, its macro uses expanded as those of an actual argument
// were when it was read. `depth` counts the expansions the use itself came out of.
Outcome expand_default(std::span<const SpannedToken> tokens, PreprocessorState& state, PreprocessorCache& cache,
                       uint16_t depth, std::vector<SpannedToken>& out) {
  NoTokens none;
  TokenIterator stream(none);
  stream.reserve_front(tokens.size());
  for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) stream.push_front(*it, static_cast<uint16_t>(depth + 1));
  for (SpannedToken t; stream.next(t);) {
    if (t.kind() != TokenKind::TextMacro) {
      out.push_back(t);
    } else if (auto e = preprocess_macro(stream, state, cache, t, stream.last_depth())) {
      return e;
    }
  }
  return std::nullopt;
}

// Pairs the formals with what they stand for; `expanded` keeps the defaults whose macro uses were
// expanded for this use. Its lists move as it grows, but their tokens stay where the bindings see
// them.
Outcome bind_arguments(const MacroUseBuffers& buffers, const Define& define, const SpannedToken& use, uint16_t depth,
                       PreprocessorState& state, PreprocessorCache& cache,
                       std::vector<std::vector<SpannedToken>>& expanded, MacroArguments& out) {
  if (auto e = resolve_text_macro_args(buffers, define, use, out)) return e;
  const auto& formals = define.body.formals;
  for (size_t i = 0; i < formals.size(); ++i) {
    const std::span<const SpannedToken> taken = out.in_order()[i].tokens;
    const bool is_default = formals[i].default_value && taken.data() == formals[i].default_value->tokens.data();
    if (is_default && holds_macro_use(taken)) {
      if (auto e = expand_default(taken, state, cache, depth, expanded.emplace_back())) return e;
      out.rebind(i, expanded.back());
    }
  }
  return std::nullopt;
}

// ---- expansion spans ----------------------------------------------------------------------------

// The kept copies of a body's spans, made once per definition.
const std::vector<const Span*>& kept_spans(const DefineBody& body, PreprocessorCache& cache) {
  std::vector<const Span*>& kept = body.memo.kept_spans;
  if (kept.size() != body.tokens.size()) {
    kept.clear();
    kept.reserve(body.tokens.size());
    for (const SpannedToken& t : body.tokens) kept.push_back(t.span.file().empty() ? nullptr : cache.retain_span(t.span));
  }
  return kept;
}

// The places of a body's tokens expanded at uses of `use`'s place, as far as they are known.
std::vector<const kolva_syntax::SpanPlace*>& placed_at(const DefineBody& body, const kolva_syntax::SpanPlace* use) {
  std::vector<const kolva_syntax::SpanPlace*>& places = body.memo.placed[use];
  if (places.size() != body.tokens.size()) places.assign(body.tokens.size(), nullptr);
  return places;
}

// Places the expansion of a use at the use's location: each token gets the use's file, range and
// include parent, and an expansion chain that runs from the use's own chain down to the token's
// place in the body. Chains are kept with the body for each use chain, so tokens of every later
// expansion of the same macros in the same nesting share them; the place a body token takes at a
// use's place is kept with the body too, so that later uses there find it at once.
class SpanReplacer {
 public:
  SpanReplacer(const kolva_syntax::TokenSpan& use, const DefineBody& body, PreprocessorCache& cache,
               std::vector<const Span*>& chain)
      : use_(use), body_(body), cache_(cache), bases_(kept_spans(body, cache)), places_(placed_at(body, use.place)),
        chain_(chain) {
    chain_.clear();
    for (const Span* s = use.expanded_from(); s != nullptr; s = s->expanded_from) chain_.push_back(s);
  }

  // The budget placing `tokens` costs: one per token and one per span it adds to the cache. A
  // body token already placed at this use's place has its chain.
  size_t cost(const std::vector<ExpandedToken>& tokens) {
    size_t cost = 1 + tokens.size();
    if (chain_.empty()) return cost;
    const Span* last = nullptr;
    for (const ExpandedToken& t : tokens) {
      const Span* base = bases_[t.body_index];
      if (base == nullptr || base == last) continue;
      last = base;
      if (places_[t.body_index] == nullptr && chains()[t.body_index] == nullptr) cost += chain_.size();
    }
    return cost;
  }

  // The span of a token that stands in for body token `index`. A body token whose span names no
  // file (a caller's define) adds no link: the token lies at the use.
  kolva_syntax::TokenSpan span_of(uint32_t index) {
    const kolva_syntax::SpanPlace*& place = places_[index];
    if (place == nullptr) {
      // A place is made once for each body token at each use place, and its chain is new to it.
      place = bases_[index] == nullptr ? use_.place
                                       : cache_.places().new_place(use_.file(), chain_to(index), use_.included_from(),
                                                                   use_.place->base);
    }
    return kolva_syntax::TokenSpan{place, use_.start, use_.end};
  }

 private:
  // The kept chains from the use's chain to the body's tokens, as far as they are known.
  std::vector<const Span*>& chains() {
    if (chains_ == nullptr) {
      chains_ = &body_.memo.chained[use_.expanded_from()];
      if (chains_->size() != body_.tokens.size()) chains_->assign(body_.tokens.size(), nullptr);
    }
    return *chains_;
  }

  const Span* chain_to(uint32_t index) {
    if (chain_.empty()) return bases_[index];
    const Span*& kept = chains()[index];
    if (kept == nullptr) {
      const Span* below = bases_[index];
      for (auto it = chain_.rbegin(); it != chain_.rend(); ++it) {
        below = cache_.retain_span(Span{(*it)->file, (*it)->bytes, below, (*it)->included_from});
      }
      kept = below;
    }
    return kept;
  }

  const kolva_syntax::TokenSpan use_;
  const DefineBody& body_;
  PreprocessorCache& cache_;
  const std::vector<const Span*>& bases_;
  std::vector<const kolva_syntax::SpanPlace*>& places_;
  std::vector<const Span*>& chain_;
  std::vector<const Span*>* chains_ = nullptr;
};

Outcome push_expansion(TokenIterator& stream, PreprocessorState& state, PreprocessorCache& cache,
                       const SpannedToken& use, uint16_t depth, const DefineBody& body, MacroUseBuffers& buffers) {
  const std::vector<ExpandedToken>& tokens = buffers.expansion;
  SpanReplacer replacer(use.span, body, cache, buffers.chain);
  if (!state.spend_produced(replacer.cost(tokens))) return runaway(use, kBudgetLabel);
  stream.reserve_front(tokens.size());
  for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
    stream.push_front(it->token, replacer.span_of(it->body_index), static_cast<uint16_t>(depth + 1));
  }
  return std::nullopt;
}

// The formal each token of a function-like body names, worked out at its first expansion.
const std::vector<uint32_t>& formals_named(const DefineBody& body, const MacroArguments& arguments) {
  std::vector<uint32_t>& named = body.memo.formal_of;
  if (named.size() == body.tokens.size()) return named;
  named.clear();
  named.reserve(body.tokens.size());
  for (const SpannedToken& t : body.tokens) {
    const ArgumentBinding* a = is_macro_name(t.kind()) ? arguments.find(macro_name_text(t)) : nullptr;
    named.push_back(a == nullptr ? ExpansionMemo::kNamesNoFormal : static_cast<uint32_t>(a - arguments.in_order().data()));
  }
  return named;
}

// The buffers of one use at its level of nesting, cleared for it.
class UseLevel {
 public:
  explicit UseLevel(PreprocessorState& state) : state_(state) {
    auto& levels = state.macro_use_buffers();
    if (levels.size() == state.macro_use_level) levels.push_back(std::make_unique<MacroUseBuffers>());
    buffers_ = levels[state.macro_use_level++].get();
    buffers_->actuals.clear();
    buffers_->actual_ends.clear();
    buffers_->expansion.clear();
  }
  ~UseLevel() { --state_.macro_use_level; }
  UseLevel(const UseLevel&) = delete;
  UseLevel& operator=(const UseLevel&) = delete;

  MacroUseBuffers& buffers() { return *buffers_; }

 private:
  PreprocessorState& state_;
  MacroUseBuffers* buffers_;
};

}  // namespace

MacroArguments::MacroArguments(MacroUseBuffers& buffers) : buffers_(buffers) {
  buffers_.bindings.clear();
  buffers_.pasted.clear();
  buffers_.pasted_at.clear();
}

void MacroArguments::add(ArgumentBinding binding) {
  std::vector<ArgumentBinding>& bindings = buffers_.bindings;
  bindings.push_back(binding);
  constexpr size_t kIndexedFrom = 8;
  if (bindings.size() == kIndexedFrom) {
    for (size_t i = 0; i < bindings.size(); ++i) index_.emplace(bindings[i].formal.text, i);
  } else if (bindings.size() > kIndexedFrom) {
    index_.emplace(binding.formal.text, bindings.size() - 1);
  }
}

const ArgumentBinding* MacroArguments::find(std::string_view name) const {
  const std::vector<ArgumentBinding>& bindings = buffers_.bindings;
  if (!index_.empty()) {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &bindings[it->second];
  }
  for (const ArgumentBinding& a : bindings) {
    if (a.formal.text == name) return &a;
  }
  return nullptr;
}

Outcome MacroArguments::append_pasted(const ArgumentBinding& a, const PreprocessorState& state, std::string& out) const {
  constexpr std::pair<size_t, size_t> kNotYet{SIZE_MAX, 0};
  std::vector<std::pair<size_t, size_t>>& at = buffers_.pasted_at;
  if (at.size() != buffers_.bindings.size()) at.assign(buffers_.bindings.size(), kNotYet);
  std::pair<size_t, size_t>& kept = at[static_cast<size_t>(&a - buffers_.bindings.data())];
  if (kept == kNotYet) {
    const size_t start = buffers_.pasted.size();
    if (auto e = argument_text(a.formal.text, a.tokens, state, buffers_.pasted)) return e;
    kept = {start, buffers_.pasted.size() - start};
  }
  out.append(buffers_.pasted, kept.first, kept.second);
  return std::nullopt;
}

Outcome get_replacement_string(std::string_view text, const Span& string_span, const PreprocessorState& state,
                               const MacroArguments& arguments, std::string& out) {
  out.assign(text);
  // The macro string's escaped quote is the escaped quote of the string literal it becomes.
  replace_all(out, "`\\`\"", "\\\"");
  if (auto e = replace_macro_uses(out, string_span, state)) return e;
  // In formal-list order, so that formals whose names overlap give the same text on every run.
  std::string replacement;
  for (const ArgumentBinding& a : arguments.in_order()) {
    if (find_word(out, a.formal.text) == std::string::npos) continue;
    replacement.clear();
    if (auto e = argument_text(a.formal.text, a.tokens, state, replacement)) return e;
    replace_words(out, a.formal.text, replacement);
  }
  // A "``" only delimits a name inside the string.
  replace_all(out, "``", "");
  return std::nullopt;
}

Outcome replace_macro_tokens(const DefineBody& body, const MacroArguments& arguments, const PreprocessorState& state,
                             PreprocessorCache& cache, std::vector<ExpandedToken>& out) {
  const std::vector<SpannedToken>& tokens = body.tokens;
  const std::vector<ArgumentBinding>& bindings = arguments.in_order();
  size_t size = tokens.size();
  for (const ArgumentBinding& a : bindings) size += a.tokens.size();
  out.reserve(size);
  const uint32_t* named = bindings.empty() ? nullptr : formals_named(body, arguments).data();
  for (uint32_t i = 0; i < tokens.size(); ++i) {
    const SpannedToken& t = tokens[i];
    if (named != nullptr && named[i] != ExpansionMemo::kNamesNoFormal) {
      for (const SpannedToken& arg : bindings[named[i]].tokens) out.push_back({arg, i});
      continue;
    }
    switch (t.kind()) {
      case TokenKind::PreprocessorIdentifier: {
        const ExpansionMemo& memo = pieces_pasted(body, arguments);
        const std::span<const PastePiece> pieces(memo.paste_pieces.data() + memo.pieces_from[i],
                                                 memo.pieces_from[i + 1] - memo.pieces_from[i]);
        if (auto e = paste(tokens, i, pieces, arguments, state, cache, out)) return e;
        break;
      }
      case TokenKind::PreprocessorStringLiteral:
      case TokenKind::PreprocessorTripleQuoteStringLiteral: {
        Token string;
        if (auto e = macro_string(t, arguments, state, cache, string)) return e;
        out.push_back({made(string, cache), i});
        break;
      }
      default: out.push_back({t, i}); break;
    }
  }
  return std::nullopt;
}

Outcome preprocess_macro(TokenIterator& stream, PreprocessorState& state, PreprocessorCache& cache,
                         const SpannedToken& use, uint16_t depth) {
  const Define* define = state.get_macro(use.text());
  if (define == nullptr) return errors::UndefinedMacro{use.text(), use.span};
  if (depth >= kMaxMacroNesting) return runaway(use, kNestingLabel);
  UseLevel level(state);
  MacroUseBuffers& buffers = level.buffers();
  std::vector<std::vector<SpannedToken>> expanded_defaults;
  MacroArguments arguments(buffers);
  if (define->body.function_like()) {
    // Reading the arguments and expanding the defaults nest further uses inside this one.
    const StackLevel stack_level(state.stack, kStackFrames.macro_level);
    if (stack_level.refused()) return runaway(use, kTooDeeplyNestedLabel);
    if (auto e = ArgumentReader(stream, state, cache, *define, use).read(buffers)) return e;
    if (auto e = bind_arguments(buffers, *define, use, depth, state, cache, expanded_defaults, arguments)) return e;
  }
  if (auto e = replace_macro_tokens(define->body, arguments, state, cache, buffers.expansion)) return e;
  return push_expansion(stream, state, cache, use, depth, define->body, buffers);
}

}  // namespace kolva_parser::preprocessor
