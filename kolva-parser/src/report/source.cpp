/*
 * Splits a text into lines and answers position queries on them in bytes and in characters. The
 * constructor decodes the text once to fill the line table; lookups search that table by either
 * offset, and the column counts decode a single line again. The table has at least one line even
 * for empty text, which the lookup needs because it indexes without a check.
 */
#include "kolva-parser/src/report/source.hpp"

#include <algorithm>

#include "kolva-parser/src/report/text.hpp"

namespace kolva_parser::report {

namespace {

template <class Key>
std::optional<LinePosition> line_at(const std::vector<Line>& lines, size_t total, size_t at, Key key) {
  if (at > total) return std::nullopt;
  auto it = std::upper_bound(lines.begin(), lines.end(), at, [&](size_t v, const Line& l) { return v < key(l); });
  const size_t index = it == lines.begin() ? 0 : static_cast<size_t>(it - lines.begin()) - 1;
  return LinePosition{index, at - key(lines[index])};
}

}  // namespace

Source::Source(std::string text) : text_(std::move(text)) {
  Line current{0, 0, 0, 0};
  size_t pos = 0;
  while (pos < text_.size()) {
    const Decoded d = decode(text_, pos);
    pos += d.length;
    ++current.char_len;
    current.byte_len += d.length;
    if (!is_line_terminator(d.cp)) continue;
    // CR and LF together end one line but count as two characters; otherwise the LF would become a
    // line of its own.
    if (d.cp == '\r' && pos < text_.size() && text_[pos] == '\n') {
      ++pos;
      ++current.char_len;
      ++current.byte_len;
    }
    lines_.push_back(current);
    current = Line{current.offset + current.char_len, 0, pos, 0};
  }
  if (current.byte_len > 0 || lines_.empty()) lines_.push_back(current);
  char_len_ = current.offset + current.char_len;
}

std::string_view Source::line_text(const Line& line) const {
  return std::string_view(text_).substr(line.byte_offset, line.byte_len);
}

std::optional<LinePosition> Source::byte_line(size_t byte_offset) const {
  return line_at(lines_, text_.size(), byte_offset, [](const Line& l) { return l.byte_offset; });
}

std::optional<LinePosition> Source::char_line(size_t char_offset) const {
  return line_at(lines_, char_len_, char_offset, [](const Line& l) { return l.offset; });
}

size_t Source::chars_starting_before(const Line& line, size_t column) const {
  const std::string_view text = line_text(line);
  size_t count = 0;
  for (size_t pos = 0; pos < text.size() && pos < column; pos += decode(text, pos).length) ++count;
  return count;
}

// For a two-byte character at the start of the line and column 1, this gives 0 where
// chars_starting_before gives 1.
size_t Source::chars_ending_by(const Line& line, size_t column) const {
  const std::string_view text = line_text(line);
  size_t count = 0;
  for (size_t pos = 0; pos < text.size();) {
    pos += decode(text, pos).length;
    if (pos > column) break;
    ++count;
  }
  return count;
}

void SourceMap::add(std::string name, std::string text) {
  sources_.insert_or_assign(std::move(name), Source(std::move(text)));
}

const Source* SourceMap::find(std::string_view name) const {
  auto it = sources_.find(name);
  return it == sources_.end() ? nullptr : &it->second;
}

}  // namespace kolva_parser::report
