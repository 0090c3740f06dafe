// The texts a report is drawn from: each file's text with its table of lines, looked up by name.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolva_parser::report {

// One line, its terminator included; offsets count characters, byte offsets bytes.
struct Line {
  size_t offset;
  size_t char_len;
  size_t byte_offset;
  size_t byte_len;

  bool contains(size_t char_offset) const { return char_offset >= offset && char_offset < offset + char_len; }
  size_t end() const { return offset + char_len; }
};

struct LinePosition {
  size_t line;    // index into the table
  size_t column;  // within the line: bytes for byte_line, characters for char_line
};

class Source {
 public:
  explicit Source(std::string text);

  const std::vector<Line>& lines() const { return lines_; }
  size_t char_len() const { return char_len_; }
  size_t byte_len() const { return text_.size(); }
  std::string_view line_text(const Line& line) const;

  // The line holding a position; the end of the text lies on the last line, beyond it nothing.
  std::optional<LinePosition> byte_line(size_t byte_offset) const;
  std::optional<LinePosition> char_line(size_t char_offset) const;

  // Character counts of `line` up to byte column `column`: those that start before it (a
  // character the column cuts counts), and those that end at or before it (it does not).
  size_t chars_starting_before(const Line& line, size_t column) const;
  size_t chars_ending_by(const Line& line, size_t column) const;

 private:
  std::string text_;
  std::vector<Line> lines_;
  size_t char_len_ = 0;
};

class SourceMap {
 public:
  // A later text of the same name replaces the earlier one.
  void add(std::string name, std::string text);
  const Source* find(std::string_view name) const;

 private:
  std::map<std::string, Source, std::less<>> sources_;
};

}  // namespace kolva_parser::report
