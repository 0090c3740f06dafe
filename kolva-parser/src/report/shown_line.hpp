// Which columns of a source line the rows of a report draw, in which cells.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace kolva_parser::report {

// A line's columns as the cells its rows are drawn in, left to right. A line no longer than a row
// drawn whole (kWholeRowColumns) is drawn whole, one cell a column. A longer one is drawn only
// around the marked columns (where the labels' ranges on it start and end), and each stretch left
// out is one cell, drawn as "…": its rows stay short however long the line, yet the labels still
// stand on the characters they cover, and positions are still counted on the whole line.
class ShownLine {
 public:
  // `line` is the line's text, terminator included; `reach` the columns its rows reach, which may
  // lie beyond the text; `marks` the columns to draw with those around them.
  ShownLine(std::string_view line, size_t reach, std::span<const size_t> marks);

  // Cells up to the reach or the end of the text, whichever is further.
  size_t size() const { return cells_.size(); }
  // The cells of the text, trailing white space left out: the source row draws these.
  size_t text_size() const { return text_cells_; }
  // The column a cell draws; for a stretch left out, its first.
  size_t column(size_t cell) const { return cells_[cell].column; }
  bool left_out(size_t cell) const { return cells_[cell].left_out; }
  // The character of a cell of the text that is not left out.
  char32_t character(size_t cell) const { return cells_[cell].cp; }
  size_t width(size_t cell) const;

  // The cell that draws `column`, and the number of cells that draw the columns before it.
  size_t cell(size_t column) const;
  size_t cells_before(size_t column) const;

 private:
  struct Cell {
    size_t column;
    char32_t cp;  // 0 beyond the text and for a stretch left out
    bool left_out;
  };

  void draw_whole(std::string_view text, size_t reach);
  void draw_around(std::string_view text, size_t reach, std::span<const size_t> marks);

  std::vector<Cell> cells_;
  size_t text_cells_ = 0;
  bool whole_ = true;
};

}  // namespace kolva_parser::report
