/*
 * Turns one source line into the cells that a report's rows draw. The constructor strips the
 * line's terminator and trailing white space, then either gives each remaining character a cell
 * or, for a long line, keeps only the surroundings of the marked columns with one cell for each
 * gap. Both ways leave the cells in ascending column order, which the search from a column back to
 * its cell relies on. Cells past the text hold no character and are one column wide, so labels can
 * reach beyond the end of the line.
 */
#include "kolva-parser/src/report/shown_line.hpp"

#include <algorithm>

#include "kolva-parser/src/report/text.hpp"

namespace kolva_parser::report {

namespace {

// Drawn before and after each mark of a long line.
constexpr size_t kAroundColumns = 40;
// Zero-width characters add no columns, so the characters kept on each side of a mark are capped
// as well, at 160.
constexpr size_t kAroundChars = 4 * kAroundColumns;

// `end` must be above 0, or the subtraction wraps; both callers test for empty text first.
size_t char_start_before(std::string_view text, size_t end) {
  size_t start = end - 1;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  return start;
}

std::string_view without_terminator(std::string_view line) {
  // The pair is tested first because the code below removes a single character, which would leave
  // the CR behind.
  if (line.ends_with("\r\n")) return line.substr(0, line.size() - 2);
  if (line.empty()) return line;
  const size_t start = char_start_before(line, line.size());
  return is_line_terminator(decode(line, start).cp) ? line.substr(0, start) : line;
}

std::string_view trim_end(std::string_view text) {
  size_t end = text.size();
  while (end > 0) {
    const size_t start = char_start_before(text, end);
    if (!is_white_space(decode(text, start).cp)) break;
    end = start;
  }
  return text.substr(0, end);
}

// Whether a line's text, trailing white space included, is longer than a row drawn whole; read
// only as far as it takes to tell.
bool is_long(std::string_view body) {
  size_t columns = 0;
  size_t chars = 0;
  for (size_t pos = 0; pos < body.size(); ++chars) {
    // Tested while a character is still waiting, so a line of exactly kWholeRowChars characters is
    // not long and one more makes it so.
    if (chars == kWholeRowChars) return true;
    const Decoded d = decode(body, pos);
    pos += d.length;
    columns += char_width(d.cp, chars);
    if (columns > kWholeRowColumns) return true;
  }
  return false;
}

// The characters of a text near some columns, decoded in one pass over it as far as the last.
class Nearby {
 public:
  // `marks` are sorted.
  Nearby(std::string_view text, const std::vector<size_t>& marks) {
    std::vector<std::pair<size_t, size_t>> ranges;
    for (size_t m : marks) {
      const size_t first = m > kAroundChars ? m - kAroundChars : 0;
      // Ranges that overlap or touch are merged, which keeps the pieces sorted and apart. Marks
      // 100 and 300 give 0 to 260 and 140 to 460, merged into 0 to 460.
      if (!ranges.empty() && first <= ranges.back().second) {
        ranges.back().second = m + kAroundChars;
      } else {
        ranges.emplace_back(first, m + kAroundChars);
      }
    }
    auto range = ranges.begin();
    for (size_t pos = 0, column = 0; pos < text.size(); ++column) {
      const Decoded d = decode(text, pos);
      pos += d.length;
      while (range != ranges.end() && range->second <= column) ++range;
      // Nothing after the last range is asked for, so the rest of a very long line is not decoded.
      if (range == ranges.end()) break;
      if (column < range->first) continue;
      if (pieces_.empty() || pieces_.back().first != range->first) pieces_.push_back(Piece{range->first, {}});
      pieces_.back().cps.push_back(d.cp);
    }
  }

  // The character at `column` of the text, which lies near a mark.
  char32_t at(size_t column) const {
    // Finds the first piece that starts beyond `column`; the one before it holds the character.
    // There is no bounds check, so the column must lie in a range built from the marks.
    const auto it = std::upper_bound(pieces_.begin(), pieces_.end(), column,
                                     [](size_t c, const Piece& p) { return c < p.first; });
    return std::prev(it)->cps[column - std::prev(it)->first];
  }

 private:
  struct Piece {
    size_t first;
    std::vector<char32_t> cps;
  };
  std::vector<Piece> pieces_;
};

}  // namespace

ShownLine::ShownLine(std::string_view line, size_t reach, std::span<const size_t> marks) {
  const std::string_view body = without_terminator(line);
  const std::string_view text = trim_end(body);
  if (is_long(body)) {
    draw_around(text, reach, marks);
  } else {
    draw_whole(text, reach);
  }
}

size_t ShownLine::width(size_t cell) const {
  const Cell& c = cells_[cell];
  // A tab's width depends on its column in the whole line, not on its cell, so tabs keep their
  // width after a gap.
  return cell < text_cells_ && !c.left_out ? char_width(c.cp, c.column) : 1;
}

size_t ShownLine::cells_before(size_t column) const {
  // In a line drawn whole the cell index is the column, so no search is needed.
  if (whole_) return std::min(column, cells_.size());
  return static_cast<size_t>(std::lower_bound(cells_.begin(), cells_.end(), column,
                                              [](const Cell& c, size_t col) { return c.column < col; }) -
                             cells_.begin());
}

size_t ShownLine::cell(size_t column) const {
  // The last cell that starts at or before `column` draws it, which also finds the gap a left-out
  // column falls in. If cell 0 is a gap from column 0 and cell 1 draws column 60, column 30 has
  // one cell before 31 and gives cell 0.
  const size_t before = cells_before(column + 1);
  return before == 0 ? 0 : before - 1;
}

void ShownLine::draw_whole(std::string_view text, size_t reach) {
  for (size_t pos = 0; pos < text.size();) {
    const Decoded d = decode(text, pos);
    pos += d.length;
    cells_.push_back(Cell{cells_.size(), d.cp, false});
  }
  // Taken before the padding up to `reach`, so the blank cells do not count as text.
  text_cells_ = cells_.size();
  while (cells_.size() < reach) cells_.push_back(Cell{cells_.size(), 0, false});
}

// Each mark keeps the columns before and after it, as many as fit in kAroundColumns each way.
void ShownLine::draw_around(std::string_view text, size_t reach, std::span<const size_t> marks) {
  whole_ = false;
  const size_t text_chars = char_count(text);
  const size_t end = std::max(reach, text_chars);
  std::vector<size_t> sorted;
  for (const size_t mark : marks) sorted.push_back(std::min(mark, end));
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  const Nearby nearby(text, sorted);
  auto width_at = [&](size_t column) { return column < text_chars ? char_width(nearby.at(column), column) : 1; };

  std::vector<std::pair<size_t, size_t>> kept;
  for (const size_t m : sorted) {
    size_t first = m;
    for (size_t columns = 0; first > 0 && m - first < kAroundChars; --first) {
      columns += width_at(first - 1);
      // Leaves before `first` moves, so a character that would pass the limit is not kept: after
      // 39 columns, one of width 2 ends the walk.
      if (columns > kAroundColumns) break;
    }
    size_t last = m;
    for (size_t columns = 0; last < end && last - m < kAroundChars; ++last) {
      columns += width_at(last);
      if (columns > kAroundColumns) break;
    }
    kept.emplace_back(first, last);
  }
  std::sort(kept.begin(), kept.end());

  size_t next = 0;  // the first column not yet drawn
  for (const auto& [first, last] : kept) {
    if (first > next) cells_.push_back(Cell{next, 0, true});
    // Windows of close marks can overlap, and starting at `next` draws each column once. Windows
    // 60 to 140 and 100 to 180 draw 60 to 139, then 140 to 179.
    for (size_t column = std::max(first, next); column < last; ++column) {
      cells_.push_back(Cell{column, column < text_chars ? nearby.at(column) : 0, false});
    }
    next = std::max(next, last);
  }
  if (next < end) cells_.push_back(Cell{next, 0, true});
  // A gap that starts inside the text counts as text even when it runs past the end.
  text_cells_ = static_cast<size_t>(
      std::find_if(cells_.begin(), cells_.end(), [&](const Cell& c) { return c.column >= text_chars; }) - cells_.begin());
}

}  // namespace kolva_parser::report
