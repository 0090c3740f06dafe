#include "kolva-parser/src/preprocessor/include.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "kolva-parser/src/files.hpp"
#include "kolva-parser/src/lexer/lexer.hpp"
#include "kolva-parser/src/preprocessor/lexed_file.hpp"
#include "kolva-syntax/src/span_places.hpp"
#include "kolva-syntax/src/utf8.hpp"

namespace kolva_parser::preprocessor {

namespace {

constexpr std::string_view kIncludePathLabel = "an include path";

// Reads a whole file: a FIFO or a device to its end too, which the included-text budget bounds.
std::optional<ReadError> read_included_file(const std::string& path, std::string& out) {
  InputFile file;
  if (const int err = file.open(path.c_str())) return read_error_of_errno(err);
  if (const int err = file.read_all(kMaxIncludedBytes, out)) return read_error_of_errno(err);
  if (kolva_syntax::validate_utf8(out)) return ReadError::InvalidData;
  return std::nullopt;
}

bool is_absolute(std::string_view name) { return !name.empty() && name.front() == '/'; }

std::string join(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

// The name written after "`include": a string's text, or the exact characters between "<" and ">".
Outcome read_include_name(TokenIterator& stream, PreprocessorState& state, PreprocessorCache& cache,
                          const Span& directive, std::string_view& name, Span& name_span) {
  SpannedToken t;
  if (auto e = read_directive_argument(stream, state, cache, directive, t)) return e;
  if (t.kind() == TokenKind::StringLiteral) {
    name = t.text();
    name_span = t.span;
    return std::nullopt;
  }
  if (t.kind() != TokenKind::Lt) return verbose_error(t.token(), Expectation::of_label(kIncludePathLabel), t.span);
  const SpannedToken open = t;
  bool found = false;
  for (;;) {
    if (auto e = preprocess_single(stream, state, cache, t, found)) return e;
    if (!found || t.kind() == TokenKind::Newline) {
      return verbose_error(open.token(), Expectation::of_label(kIncludePathLabel), open.span);
    }
    if (t.kind() == TokenKind::Gt) break;
  }
  const Span between{open.span.file(), {open.span.bytes().end, t.span.bytes().start}, nullptr, nullptr};
  auto text = state.get_slice(between);
  // Among the caller's tokens the characters between the brackets may not be known at all.
  if (!text) return verbose_error(open.token(), Expectation::of_label(kIncludePathLabel), open.span);
  name = *text;
  name_span = open.span;
  name_span.bytes.end = std::max(open.span.bytes().end, t.span.bytes().end);
  return std::nullopt;
}

// The tokens of an included file, each taken from what the call may still produce as it is
// handed on: once that is spent the file reads as ended. Contents lexed before in the process
// give their kept tokens again; others are lexed here.
class IncludedSource final : public TokenSource {
 public:
  IncludedSource(const IncludedFile& file, kolva_syntax::SpanPlaces& places, const kolva_syntax::SpanPlace* place,
                 PreprocessorState& state)
      : lexed_(LexedFile::of(file.contents)),
        lexer_(file.contents, places, place),
        state_(state) {
    if (lexed_) reader_.emplace(*lexed_, file.contents, place, places);
  }
  bool next(SpannedToken& out) override { return !cut_short_ && next_one(out) && hand_on(1) == 1; }
  size_t next_run(SpannedToken* out, size_t max) override {
    if (cut_short_) return 0;
    if (!reader_) return lexer_.next_run(out, max);
    const size_t taken = std::min(max, reader_->left());
    reader_->read(out, taken);
    return taken;
  }
  size_t hand_on(size_t count) override {
    if (cut_short_) return 0;
    if (state_.spend_produced(count)) return count;
    // As many as one at a time would have taken before the budget ran out.
    const size_t left = state_.produced_left();
    state_.spend_produced(left);
    cut_short_ = true;
    return left;
  }
  bool cut_short() const { return cut_short_; }

 private:
  bool next_one(SpannedToken& out) {
    if (!reader_) return lexer_.next(out);
    if (reader_->left() == 0) return false;
    reader_->read(&out, 1);
    return true;
  }

  std::shared_ptr<const LexedFile> lexed_;
  std::optional<LexedFile::Reader> reader_;
  Lexer lexer_;
  PreprocessorState& state_;
  bool cut_short_ = false;
};

// The bound one more inclusion would pass, if any. Honest nesting is at most 50 deep; the
// inclusions, bytes and tokens of a whole call are bounded too, since files that include others
// twice over multiply without ever nesting deeper.
std::optional<IncludeLimit> limit_reached(const PreprocessorState& state) {
  if (state.include_depth >= kMaxIncludeDepth) return IncludeLimit::Depth;
  if (state.inclusions >= kMaxInclusions) return IncludeLimit::Inclusions;
  if (state.included_bytes >= kMaxIncludedBytes) return IncludeLimit::IncludedBytes;
  if (state.produced_left() == 0) return IncludeLimit::Tokens;
  return std::nullopt;
}

bool is_blank(TokenKind kind) {
  return kind == TokenKind::Newline || kind == TokenKind::OnelineComment || kind == TokenKind::BlockComment;
}

// The guard around the whole of a file's text: "`ifndef NAME" first, its "`endif" last, neither
// with an "`else" or "`elsif" of its own, and only comments and line breaks outside them.
// Where NAME is defined, the file reads as one skipped conditional: nothing comes of it.
PreprocessorState::IncludeGuard include_guard_of(const IncludedFile& file) {
  kolva_syntax::SpanPlaces places;
  Lexer lexer(file.contents, places, places.place(file.path, nullptr, nullptr));
  enum class At : uint8_t { Start, Name, Inside, After, Unguarded } at = At::Start;
  PreprocessorState::IncludeGuard guard;
  size_t nested = 0;
  for (SpannedToken t; lexer.next(t);) {
    ++guard.tokens;
    const TokenKind kind = t.kind();
    if (at == At::Name) {
      // The condition is the very next token, as a conditional reads it.
      at = kind == TokenKind::SimpleIdentifier ? At::Inside : At::Unguarded;
      if (at == At::Inside) guard.macro = t.text();
      continue;
    }
    if (is_blank(kind) || at == At::Unguarded) continue;
    switch (at) {
      case At::Start: at = kind == TokenKind::DirIfndef ? At::Name : At::Unguarded; break;
      case At::Inside:
        if (kind == TokenKind::DirIfdef || kind == TokenKind::DirIfndef) {
          ++nested;
        } else if (kind == TokenKind::DirEndif) {
          if (nested == 0) at = At::After;
          else --nested;
        } else if ((kind == TokenKind::DirElse || kind == TokenKind::DirElsif) && nested == 0) {
          at = At::Unguarded;
        }
        break;
      default: at = At::Unguarded; break;
    }
  }
  if (at != At::After) guard.macro.clear();
  return guard;
}

// The guard of `file` where including it again gives nothing, as a file whose guard is defined
// does; else null. Works the guard out at the second inclusion, which only a file included twice
// pays for.
const PreprocessorState::IncludeGuard* defined_guard(PreprocessorState& state, const IncludedFile& file) {
  auto [known, first] = state.include_guards().try_emplace(file.path);
  if (first) return nullptr;
  if (!known->second) known->second = include_guard_of(file);
  const PreprocessorState::IncludeGuard& guard = *known->second;
  return !guard.macro.empty() && state.get_macro(guard.macro) != nullptr ? &guard : nullptr;
}

bool exists(const std::string& path) {
  struct stat info;
  return path.find('\0') == std::string::npos && ::stat(path.c_str(), &info) == 0;
}

}  // namespace

std::optional<std::string> get_file_path(const std::vector<std::string_view>& include_paths, std::string_view name) {
  // An absolute name stands for itself, whatever directories the caller gave, or none.
  if (is_absolute(name)) {
    std::string path(name);
    return exists(path) ? std::optional<std::string>(std::move(path)) : std::nullopt;
  }
  for (std::string_view directory : include_paths) {
    std::string path = join(directory, name);
    if (exists(path)) return path;
  }
  return std::nullopt;
}

Outcome retain_include_file(PreprocessorState& state, PreprocessorCache& cache, std::string_view name,
                            const Span& name_span, IncludedFile& out) {
  // A NUL would cut the path short of what was written.
  if (name.find('\0') != std::string_view::npos) return errors::Include{name, name_span, ReadError::InvalidInput};
  auto path = get_file_path(state.include_paths(), name);
  if (!path) return errors::Include{name, name_span, ReadError::NotFound};
  if (auto known = state.find_file(*path)) {
    out = IncludedFile{known->first, known->second};
    return std::nullopt;
  }
  std::string text;
  if (auto failure = read_included_file(*path, text)) return errors::Include{name, name_span, *failure};
  out.path = cache.retain_string(std::string_view(*path));
  out.contents = cache.retain_string(std::move(text));
  state.add_file(out.path, out.contents);
  return std::nullopt;
}

Outcome preprocess_include(TokenIterator& stream, std::vector<SpannedToken>& out, PreprocessorState& state,
                           PreprocessorCache& cache, const Span& directive) {
  const Span* included_from = cache.retain_span(directive);
  if (const std::optional<IncludeLimit> limit = limit_reached(state)) return errors::IncludeDepth{directive, *limit};
  const StackLevel level(state.stack, kStackFrames.include_level);
  if (level.refused()) return errors::IncludeDepth{directive};
  std::string_view name;
  Span name_span;
  if (auto e = read_include_name(stream, state, cache, directive, name, name_span)) return e;
  IncludedFile file;
  if (auto e = retain_include_file(state, cache, name, name_span, file)) return e;
  ++state.inclusions;
  state.included_bytes += file.contents.size();
  // The tokens a skipped file would have read are spent all the same, so that the call's budget
  // runs out where it would.
  if (const PreprocessorState::IncludeGuard* guard = defined_guard(state, file)) {
    if (state.spend_produced(guard->tokens)) return std::nullopt;
    state.spend_produced(state.produced_left());
    return errors::IncludeDepth{directive, IncludeLimit::Tokens};
  }
  ++state.include_depth;
  IncludedSource source(file, cache.places(), cache.places().place(file.path, nullptr, included_from), state);
  TokenIterator nested(source);
  Outcome result = preprocess_helper(nested, out, state, cache);
  --state.include_depth;
  // A file cut short by the budget ends its processing, as too deep an inclusion does.
  if (source.cut_short()) return errors::IncludeDepth{directive, IncludeLimit::Tokens};
  return result;
}

}  // namespace kolva_parser::preprocessor
