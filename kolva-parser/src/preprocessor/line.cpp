/*
 * Reads the three arguments of a line directive in order and records them only once all are valid,
 * so a refused directive leaves the recorded lines as they were. Arguments come through
 * read_directive_argument, which expands macro uses and returns a line break as a token, so a
 * missing argument fails the kind check.
 */
#include "kolva-parser/src/preprocessor/line.hpp"

#include <charconv>

namespace kolva_parser::preprocessor {

namespace {

constexpr std::string_view kLineNumberLabel = "a line number";

// Plain decimal digits that fit in 64 bits; a number with "_" or one too large is refused.
std::optional<uint64_t> line_number(std::string_view text) {
  uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first character that is no digit: "1_000" yields 1 with the end at "_",
  // so the end must be checked too.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

Outcome preprocess_line(TokenIterator& stream, PreprocessorState& state, PreprocessorCache& cache,
                        const Span& directive) {
  SpannedToken number;
  if (auto e = read_directive_argument(stream, state, cache, directive, number)) return e;
  std::optional<uint64_t> line;
  if (number.kind() == TokenKind::UnsignedNumber) line = line_number(number.text());
  if (!line) return verbose_error(number.token(), Expectation::of_label(kLineNumberLabel), number.span);
  SpannedToken file;
  if (auto e = read_directive_argument(stream, state, cache, directive, file)) return e;
  if (file.kind() != TokenKind::StringLiteral) {
    return verbose_error(file.token(), Expectation::of_label("a file name"), file.span);
  }
  SpannedToken level;
  if (auto e = read_directive_argument(stream, state, cache, directive, level)) return e;
  const std::string_view digits = level.text();
  // Compared as text, so "02" is refused although its value is in range.
  const bool valid_level = level.kind() == TokenKind::UnsignedNumber && digits.size() == 1 &&
                           (digits == "0" || digits == "1" || digits == "2");
  if (!valid_level) return verbose_error(level.token(), Expectation::of_label(kLineNumberLabel), level.span);
  state.add_line_directive(file.text(), *line, directive);
  return std::nullopt;
}

}  // namespace kolva_parser::preprocessor
