/*
 * Draws a diagnostic report as text: a heading, then a framed excerpt for each source file that
 * has labels, with underlines, arrows and messages under its lines, then the notes. The labels'
 * byte ranges are first turned into character ranges and gathered by file; each group then goes to
 * a writer that appends to one shared body string. The writer walks the lines in ascending order,
 * finds the labels standing on each, lays the line out as cells and emits a source row plus two
 * rows per listed label. Labels are passed around as pointers into the group, which must not
 * change meanwhile.
 */
#include "kolva-parser/src/report/render.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>
#include <tuple>
#include <unordered_map>

#include "kolva-parser/src/report/shown_line.hpp"
#include "kolva-parser/src/report/text.hpp"

namespace kolva_parser::report {

namespace {

// Each of these glyphs is three bytes long in UTF-8 but is laid out as one column, so widths are
// counted in glyphs and never taken from size().
constexpr std::string_view kHbar = "─";
constexpr std::string_view kVbar = "│";
constexpr std::string_view kVbarGap = "┆";
constexpr std::string_view kUpArrow = "▲";
constexpr std::string_view kRightArrow = "▶";
constexpr std::string_view kLeftTop = "╭";
constexpr std::string_view kLeftBottom = "╰";
constexpr std::string_view kMiddleBottom = "┴";
constexpr std::string_view kRightBottom = "╯";
constexpr std::string_view kLeftCross = "├";
constexpr std::string_view kUnderbar = "┬";
constexpr std::string_view kUnderline = "─";
constexpr std::string_view kLeftOut = "…";

constexpr Colour kMarginColour = Colour::palette(246);
constexpr Colour kSkippedMarginColour = Colour::palette(240);
constexpr Colour kUnimportantColour = Colour::palette(249);
constexpr Colour kNoteColour = Colour::palette(115);

class Painter {
 public:
  explicit Painter(bool on) : on_(on) {}

  // Gives each piece its own escape sequence and reset, so no colour carries over into what is
  // appended next. With colouring off, or for a colour of kind None, the piece goes out unchanged
  // and the layout stays the same.
  void put(std::string& out, Colour colour, std::string_view piece) const {
    if (!on_ || colour.kind == Colour::Kind::None) {
      out.append(piece);
      return;
    }
    // The longer form with a three-digit code, such as 246, takes 11 characters and a terminating
    // NUL, so it fits.
    char code[16];
    if (colour.kind == Colour::Kind::Basic) {
      std::snprintf(code, sizeof code, "\x1b[%um", unsigned{colour.code});
    } else {
      std::snprintf(code, sizeof code, "\x1b[38;5;%um", unsigned{colour.code});
    }
    out.append(code).append(piece).append("\x1b[0m");
  }

 private:
  bool on_;
};

// A label placed in its file: a range of character offsets.
struct LabelInfo {
  const Label* label;
  size_t start;
  size_t end;
  bool multi;

  size_t len() const { return end - start; }
  // The last character covered, or the start for an empty range: 3..8 gives 7 and 5..5 gives 5. An
  // end of 0 is tested first, as subtracting 1 from it would wrap around.
  size_t last_offset() const { return std::max(end == 0 ? 0 : end - 1, start); }
  // The end is exclusive, so an empty label contains no offset and gets an arrow but no underline.
  bool contains(size_t offset) const { return offset >= start && offset < end; }
  Colour colour() const { return label->colour; }
};

// The placed labels of one file in report order, with the smallest start and largest end among
// them as character offsets. `file` views a string in the report and `source` is the pointer the
// source map gave, so both must outlive the group.
struct Group {
  std::string_view file;
  const Source* source;
  size_t start;
  size_t end;
  std::vector<LabelInfo> labels;
};

// A label as it stands on one line: its column there, and whether its message is drawn there.
struct LineLabel {
  // Counted in characters from the start of the line; drawing code turns it into a cell with
  // ShownLine::cell first.
  size_t col;
  const LabelInfo* info;
  bool multi;
  bool draw_msg;
};

struct LineRange {
  size_t first;
  size_t end;  // one past the last line
};

// Divides by ten until one digit is left, so 0 and 9 give 1 and 120 gives 3.
size_t digits(size_t n) {
  size_t count = 1;
  while (n >= 10) n /= 10, ++count;
  return count;
}

// The quoted form of a text, with quotes, backslashes and control characters escaped.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (size_t pos = 0; pos < text.size();) {
    const Decoded d = decode(text, pos);
    pos += d.length;
    // Each case with a short escape ends in `continue`, which goes on to the next character of the
    // text, so nothing is written twice by the code after the switch.
    switch (d.cp) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      case 0: out += "\\0"; continue;
      default: break;
    }
    if (is_control(d.cp) || is_bidi_control(d.cp)) {
      char escape[16];
      std::snprintf(escape, sizeof escape, "\\u{%x}", unsigned{d.cp});
      out += escape;
    } else {
      append_utf8(out, d.cp);
    }
  }
  return out + "\"";
}

// Converts a label's byte range to characters; none when it does not lie within the text.
std::optional<LabelInfo> place(const Label& label, const Source& source) {
  const kolva_syntax::ByteRange bytes = label.location.bytes;
  // A reversed range or one reaching past the text is refused. source_groups then drops that label
  // without adding to fetch_errors, and the file's other labels are still drawn.
  if (bytes.start > bytes.end || bytes.end > source.byte_len()) return std::nullopt;
  const auto first = source.byte_line(bytes.start);
  if (!first) return std::nullopt;
  const Line& first_line = source.lines()[first->line];
  const size_t start = first_line.offset + source.chars_ending_by(first_line, first->column);
  // Must come before the end is looked up: for an empty range at byte 0, `bytes.end - 1` would
  // wrap around.
  if (bytes.start == bytes.end) return LabelInfo{&label, start, start, false};
  // Looks up the last byte covered, not the end, so a range that stops exactly where the next line
  // begins still counts as single-line.
  const auto last = source.byte_line(bytes.end - 1);
  const Line& last_line = source.lines()[last->line];
  // The start counts characters that have ended, the end counts those that have begun, so a range
  // cutting through a multi-byte character widens to all of it. With a two-byte character at the
  // start of a line, bytes 1..2 of that line give characters 0..1.
  const size_t end = last_line.offset + source.chars_starting_before(last_line, last->column + 1);
  return LabelInfo{&label, start, end, first->line != last->line};
}

// Opens a group at the first placed label of each file, so groups and the labels inside them keep
// report order. A label whose source is not found adds its own entry to fetch_errors, even if an
// earlier label named the same file.
std::vector<Group> source_groups(const Report& report, const SourceMap& sources, Rendering& rendering) {
  std::vector<Group> groups;
  // Maps to indexes, not pointers, because `groups` may reallocate as it grows. The keys view
  // strings held by the report.
  std::unordered_map<std::string_view, size_t> group_of;
  for (const Label& label : report.labels) {
    const std::string& file = label.location.file;
    const Source* source = sources.find(file);
    if (source == nullptr) {
      rendering.fetch_errors.push_back("Unable to fetch source '" + drawn_text(file) +
                                       "': " + quoted("Failed to fetch source '" + file + "'") + "\n");
      continue;
    }
    const std::optional<LabelInfo> info = place(label, *source);
    if (!info) continue;
    const auto [at, made] = group_of.try_emplace(file, groups.size());
    if (made) {
      groups.push_back(Group{file, source, info->start, info->end, {*info}});
    } else {
      Group& group = groups[at->second];
      group.start = std::min(group.start, info->start);
      group.end = std::max(group.end, info->end);
      group.labels.push_back(*info);
    }
  }
  return groups;
}

// Uses the last character covered, not the end: a group 12..20 asks for the line of character 19,
// so a range ending with a line break does not pull in the next line. If a lookup finds no line,
// the range opens at the first line or closes after the last.
LineRange line_range(const Group& group) {
  const Source& source = *group.source;
  const auto first = source.char_line(group.start);
  const auto last = source.char_line(std::max(group.end == 0 ? 0 : group.end - 1, group.start));
  return LineRange{first ? first->line : 0, last ? last->line + 1 : source.lines().size()};
}

// The "line:column" of a position, both from 1, or "?:?" beyond the end of the text.
std::string line_reference(const Source& source, std::optional<LinePosition> at, bool column_in_bytes) {
  if (!at) return "?:?";
  const Line& line = source.lines()[at->line];
  const size_t column = column_in_bytes ? source.chars_ending_by(line, at->column) : at->column;
  return std::to_string(at->line + 1) + ":" + std::to_string(column + 1);
}

// Where a group's labels stand, line by line, so that drawing a line looks only at the labels on
// it: the single-line labels under each line they lie on, and the multi-line labels under the
// lines of their first and last characters. Each list is sorted by line, then in the order the
// labels are drawn in.
struct LineEvents {
  struct Event {
    size_t line;
    size_t label;  // into the group's labels, or into the multi-line labels
    bool operator<(const Event& other) const { return std::tie(line, label) < std::tie(other.line, other.label); }
  };
  std::vector<Event> single;
  std::vector<Event> multi;
};

// The events of one line, taken in order as the lines are drawn.
class EventCursor {
 public:
  explicit EventCursor(const std::vector<LineEvents::Event>& events) : events_(events) {}
  // Skips events of earlier lines and returns the run for this one, which is contiguous because
  // the events are sorted. Ask for lines in ascending order and once each: the cursor has then
  // passed the run, and a second call for the same line returns an empty span. The span views the
  // event vector, which must outlive it.
  std::span<const LineEvents::Event> at(size_t line) {
    while (next_ < events_.size() && events_[next_].line < line) ++next_;
    const size_t first = next_;
    while (next_ < events_.size() && events_[next_].line == line) ++next_;
    return std::span<const LineEvents::Event>(events_).subspan(first, next_ - first);
  }

 private:
  const std::vector<LineEvents::Event>& events_;
  size_t next_ = 0;
};

// Draws the groups of one report; all groups share the width of the line-number margin.
class GroupWriter {
 public:
  // Sorting the multi-line labels longest first fixes their gutter cells from left to right, so a
  // label that encloses another runs outside it. Equal lengths keep their order in the group.
  GroupWriter(const Group& group, size_t margin_width, const Painter& painter, std::string& out)
      : group_(group), source_(*group.source), width_(margin_width), painter_(painter), out_(out) {
    for (const LabelInfo& info : group.labels) {
      if (info.multi) multi_.push_back(&info);
    }
    std::stable_sort(multi_.begin(), multi_.end(), [](const LabelInfo* a, const LabelInfo* b) { return a->len() > b->len(); });
    multi_index_.assign(group.labels.size(), kNone);
    // Subtracting the start of the labels array turns a pointer back into the label's index, so
    // multi_position needs no search. This holds only for pointers into this group's own vector.
    for (size_t i = 0; i < multi_.size(); ++i) multi_index_[static_cast<size_t>(multi_[i] - group.labels.data())] = i;
    no_rows_.assign(multi_.size(), 0);
  }

  // The first group opens the frame with a corner; later ones join the bar that render draws
  // between groups.
  void write_header(bool first, const Report& report) {
    out_.append(width_ + 2, ' ');
    painter_.put(out_, kMarginColour, first ? kLeftTop : kLeftCross);
    painter_.put(out_, kMarginColour, kHbar);
    painter_.put(out_, kMarginColour, "[");
    std::string reference;
    // In the report's own file the header shows the report's position, which is in bytes. Other
    // files show the start of their first label in report order, not the topmost one, and that is
    // already in characters.
    if (group_.file == report.location.file) {
      reference = line_reference(source_, source_.byte_line(report.location.bytes.start), true);
    } else {
      reference = line_reference(source_, source_.char_line(group_.labels.front().start), false);
    }
    out_.append(" ").append(drawn_text(group_.file)).append(":").append(reference).append(" ");
    painter_.put(out_, kMarginColour, "]");
    out_.append("\n");
    out_.append(width_ + 2, ' ');
    painter_.put(out_, kMarginColour, kVbar);
    out_.append("\n");
  }

  void write_lines() {
    const LineRange range = line_range(group_);
    const LineEvents events = line_events();
    EventCursor singles(events.single);
    EventCursor multis(events.multi);
    MultiLineSpans open(multi_);
    bool is_ellipsis = false;
    for (size_t idx = range.first; idx < range.end && idx < source_.lines().size(); ++idx) {
      const Line& line = source_.lines()[idx];
      const std::span<const LineEvents::Event> multi_here = multis.at(idx);
      const std::span<const LineEvents::Event> single_here = singles.at(idx);
      const std::optional<LineLabel> margin_label = margin_label_of(line, multi_here);
      std::vector<LineLabel> line_labels = line_labels_of(line, margin_label, multi_here, single_here);
      if (line_labels.empty() && !margin_label) {
        // At the first line of an unlabelled run inside a multi-line label, control falls through
        // with is_ellipsis set, so the source row comes out as a dotted gutter without text. Later
        // lines of the run take the other branch and write nothing.
        if (!is_ellipsis && open.cover(line.offset)) {
          is_ellipsis = true;
        } else {
          if (!is_ellipsis) {
            // Outside multi-line labels the run is marked by one bare bar, without number or
            // gutter.
            write_margin(idx, false, false, false, std::nullopt, no_rows_, std::nullopt);
            out_.append("\n");
          }
          is_ellipsis = true;
          continue;
        }
      } else {
        is_ellipsis = false;
      }
      // Positions after this sort are the row numbers that prepare stores, so it has to come
      // first. Lower `order` goes first, then the smaller column. The starts are swapped between
      // the two tuples, so on a tie the later start wins: of 2..10 and 4..8, both at column 6, the
      // second gets the upper row.
      std::stable_sort(line_labels.begin(), line_labels.end(), [](const LineLabel& a, const LineLabel& b) {
        return std::make_tuple(a.info->label->order, a.col, b.info->start) <
               std::make_tuple(b.info->label->order, b.col, a.info->start);
      });
      LineContext context{line, idx, is_ellipsis, shown_line(line, line_labels), line_labels, margin_label, {}, 0, {}, {}};
      // Fills the row numbers, arrow length and per-cell chains that the writing calls below read.
      prepare(context);
      write_source_row(context);
      for (size_t row = 0; row < line_labels.size(); ++row) {
        write_underline_row(context, row);
        write_message_row(context, row);
      }
    }
  }

  // An empty margin row goes before each note. Numbers appear only when there are several notes,
  // and continuation lines are indented by the prefix and its ": ", which makes 8 columns for
  // "Note 1".
  void write_notes(const std::vector<std::string>& notes) {
    for (size_t i = 0; i < notes.size(); ++i) {
      write_plain_margin();
      out_.append("\n");
      const std::string prefix = notes.size() > 1 ? "Note " + std::to_string(i + 1) : "Note";
      bool first = true;
      for (std::string_view line : note_lines(notes[i])) {
        write_plain_margin();
        if (first) {
          painter_.put(out_, kNoteColour, prefix);
          out_.append(": ").append(drawn_text(line)).append("\n");
        } else {
          out_.append(prefix.size() + 2, ' ').append(drawn_text(line)).append("\n");
        }
        first = false;
      }
    }
  }

 private:
  // Marks the end of a chain in next_at_column, a cell without arrows, and a label that has no
  // place in multi_.
  static constexpr size_t kNone = static_cast<size_t>(-1);

  // Refers to the line, the sorted labels and the margin label without copying them, so it is
  // valid only within one pass of the loop in write_lines, and the labels must not be reordered
  // once it is prepared.
  struct LineContext {
    const Line& line;
    size_t idx;
    bool is_ellipsis;
    ShownLine shown;  // the rows below index its cells, not its columns
    const std::vector<LineLabel>& labels;
    const std::optional<LineLabel>& margin_label;
    // The row of each multi-line label among `labels`, 0 for one not there.
    std::vector<size_t> multi_rows;
    size_t arrow_len;
    // The labels whose arrows leave from each cell, in row order: the first of each cell still to
    // come, and the next after each label.
    std::vector<size_t> first_at_column;
    std::vector<size_t> next_at_column;
  };

  // Whether any multi-line label covers a position, for positions that only grow.
  class MultiLineSpans {
   public:
    explicit MultiLineSpans(const std::vector<const LabelInfo*>& labels) {
      for (const LabelInfo* l : labels) {
        starts_.push_back(l->start);
        ends_.push_back(l->end);
      }
      std::sort(starts_.begin(), starts_.end());
      std::sort(ends_.begin(), ends_.end());
    }
    // Counts the labels begun and the labels ended by this offset; one is open when more have
    // begun. For 0..10 and 5..20, offset 12 gives 2 against 1 and is covered, while 20 gives 2
    // against 2 and is not. Starts and ends can be sorted apart because only the counts matter.
    bool cover(size_t offset) {
      while (started_ < starts_.size() && starts_[started_] <= offset) ++started_;
      while (ended_ < ends_.size() && ends_[ended_] <= offset) ++ended_;
      return started_ > ended_;
    }

   private:
    std::vector<size_t> starts_;
    std::vector<size_t> ends_;
    size_t started_ = 0;
    size_t ended_ = 0;
  };

  LineEvents line_events() const {
    LineEvents events;
    const std::vector<Line>& lines = source_.lines();
    for (size_t i = 0; i < group_.labels.size(); ++i) {
      const LabelInfo& info = group_.labels[i];
      if (info.multi) continue;
      const auto at = source_.char_line(info.start);
      if (!at) continue;
      // An empty label where one line ends and the next begins lies on both.
      for (size_t line = at->line == 0 ? 0 : at->line - 1; line <= at->line; ++line) {
        if (info.start >= lines[line].offset && info.end <= lines[line].end()) events.single.push_back({line, i});
      }
    }
    for (size_t i = 0; i < multi_.size(); ++i) {
      // A label gets events only for its first and last lines. On the lines between, write_gutter
      // finds it by its range.
      for (size_t offset : {multi_[i]->start, multi_[i]->last_offset()}) {
        if (const auto at = source_.char_line(offset)) events.multi.push_back({at->line, i});
      }
    }
    std::sort(events.single.begin(), events.single.end());
    std::sort(events.multi.begin(), events.multi.end());
    return events;
  }

  // Lines of a note, split at line feeds; a carriage return before one and a final empty line drop.
  static std::vector<std::string_view> note_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
      const size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
      lines.push_back(line);
      if (end == std::string_view::npos) break;
      text.remove_prefix(end + 1);
    }
    return lines;
  }

  // Picks the one multi-line label whose arrow runs along the source row itself, from the gutter
  // to the text. The others get arrows in the rows beneath.
  std::optional<LineLabel> margin_label_of(const Line& line, std::span<const LineEvents::Event> multi_here) const {
    std::optional<LineLabel> best;
    for (const LineEvents::Event& event : multi_here) {
      const LabelInfo* label = multi_[event.label];
      std::optional<LineLabel> here;
      if (line.contains(label->start)) {
        here = LineLabel{label->start - line.offset, label, true, false};
      } else if (line.contains(label->last_offset())) {
        here = LineLabel{label->last_offset() - line.offset, label, true, true};
      }
      // The smallest column wins, and on equal columns the label that starts later, since the two
      // starts are swapped between the tuples.
      if (here && (!best || std::make_tuple(here->col, best->info->start) < std::make_tuple(best->col, here->info->start)))
        best = here;
    }
    return best;
  }

  std::vector<LineLabel> line_labels_of(const Line& line, const std::optional<LineLabel>& margin_label,
                                        std::span<const LineEvents::Event> multi_here,
                                        std::span<const LineEvents::Event> single_here) const {
    std::vector<LineLabel> labels;
    for (const LineEvents::Event& event : multi_here) {
      const LabelInfo* label = multi_[event.label];
      // The margin label is left out where it starts, as the gutter already draws its arrow there.
      // Where it ends it is still listed, because its message needs a row.
      const bool is_margin = margin_label && margin_label->info == label;
      if (line.contains(label->start) && !is_margin) {
        labels.push_back(LineLabel{label->start - line.offset, label, true, false});
      } else if (line.contains(label->last_offset())) {
        labels.push_back(LineLabel{label->last_offset() - line.offset, label, true, true});
      }
    }
    for (const LineEvents::Event& event : single_here) {
      const LabelInfo& info = group_.labels[event.label];
      // The arrow leaves from the middle of the range.
      const size_t col = std::max((info.start + info.end) / 2, info.start) - line.offset;
      labels.push_back(LineLabel{col, &info, false, true});
    }
    return labels;
  }

  // Compares addresses, so two labels with equal ranges are still told apart.
  static bool is_margin(const std::optional<LineLabel>& margin_label, const LabelInfo* info) {
    return margin_label && margin_label->info == info;
  }

  size_t multi_position(const LabelInfo* info) const {
    return multi_index_[static_cast<size_t>(info - group_.labels.data())];
  }

  // What every row of a line shares: the rows of its multi-line labels, the length of its arrows,
  // and which labels leave from each column.
  void prepare(LineContext& context) const {
    // A label that is not listed keeps row 0. For a margin label that starts on this line, this
    // makes its bar show from the first row beneath the source row.
    context.multi_rows.assign(multi_.size(), 0);
    std::vector<bool> placed(multi_.size(), false);
    for (size_t row = 0; row < context.labels.size(); ++row) {
      if (!context.labels[row].multi) continue;
      const size_t position = multi_position(context.labels[row].info);
      if (!placed[position]) context.multi_rows[position] = row, placed[position] = true;
    }
    // arrow_reach returns at least 2, so the subtraction cannot wrap. The last column reached
    // becomes a cell index, and adding 1 makes it a count.
    context.arrow_len = context.shown.cell(arrow_reach(context.line, context.labels) - 1) + 1;
    size_t cells = context.arrow_len;
    // Each label's cell is used as an index below, so the table has to cover it even if it lay
    // past the arrows.
    for (const LineLabel& l : context.labels) cells = std::max(cells, context.shown.cell(l.col) + 1);
    context.first_at_column.assign(cells, kNone);
    context.next_at_column.assign(context.labels.size(), kNone);
    // Going backwards and putting each label at the head of its cell's chain leaves the chains in
    // ascending row order, which vbar_at needs. With rows 0 and 2 leaving from cell 5,
    // first_at_column[5] is 0, next_at_column[0] is 2 and next_at_column[2] is kNone. The margin
    // label is skipped because its arrow leaves through the gutter.
    for (size_t j = context.labels.size(); j-- > 0;) {
      const LineLabel& l = context.labels[j];
      if (is_margin(context.margin_label, l.info)) continue;
      const size_t cell = context.shown.cell(l.col);
      context.next_at_column[j] = context.first_at_column[cell];
      context.first_at_column[cell] = j;
    }
  }

  void write_plain_margin() { write_margin(0, false, false, true, std::make_pair(size_t{0}, false), no_rows_, std::nullopt); }

  // The line-number margin, then the gutter where multi-line labels run.
  void write_margin(size_t idx, bool is_line, bool is_ellipsis, bool draw_labels,
                    std::optional<std::pair<size_t, bool>> report_row, const std::vector<size_t>& multi_rows,
                    const std::optional<LineLabel>& margin_label) {
    out_.append(" ");
    if (is_line && !is_ellipsis) {
      const std::string number = std::to_string(idx + 1);
      // `width_` must be at least the length of the number, or this would wrap around. render
      // ensures it by measuring the end of the line range in each group, which equals the largest
      // number printed: index 9 is shown as 10, two digits.
      std::string piece(width_ - number.size(), ' ');
      piece.append(number).append(" ").append(kVbar);
      painter_.put(out_, kMarginColour, piece);
    } else {
      std::string piece(width_ + 1, ' ');
      piece.append(is_ellipsis ? kVbarGap : kVbar);
      painter_.put(out_, kSkippedMarginColour, piece);
    }
    out_.append(" ");
    // `report_row` is empty for the source row; beneath it, it holds the row number and whether
    // this is the message row.
    if (draw_labels && !multi_.empty()) {
      write_gutter(source_.lines()[idx], is_line, is_ellipsis, report_row, multi_rows, margin_label);
    }
  }

  // One cell per multi-line label, longest first, and one more. A cell shows the bar of its own
  // label, a corner where that label turns towards its message, or the run of the rightmost label
  // before it that turns on this row.
  void write_gutter(const Line& line, bool is_line, bool is_ellipsis, std::optional<std::pair<size_t, bool>> report_row,
                    const std::vector<size_t>& multi_rows, const std::optional<LineLabel>& margin_label) {
    const size_t count = multi_.size();
    const LabelInfo* run = nullptr;  // the last label so far whose run crosses this row
    std::optional<std::pair<const LineLabel*, bool>> margin_ptr;
    for (size_t col = 0; col <= count; ++col) {
      std::optional<std::pair<const LabelInfo*, bool>> corner;
      const LabelInfo* vbar = nullptr;
      const LabelInfo* multi_label = col < count ? multi_[col] : nullptr;
      // Only labels touching this line are looked at; the cells of the others stay blank or are
      // crossed by a run.
      if (multi_label != nullptr && multi_label->start <= line.end() && multi_label->end > line.offset) {
        const LabelInfo* label = multi_label;
        const LineLabel* margin = is_margin(margin_label, label) ? &*margin_label : nullptr;
        const bool is_start = line.contains(label->start);
        const bool is_end = line.contains(label->last_offset());
        // Set only once the loop reaches the label's own cell, so its arrow begins there and the
        // cells to its left are not part of it.
        if (margin != nullptr && is_line) {
          margin_ptr = std::make_pair(margin, is_start);
        } else if (!is_start && (!is_end || is_line)) {
          // The label passes through this row: it began on an earlier line and either ends later
          // or ends here, with its bar still reaching the source row.
          vbar = label;
        } else if (report_row) {
          const auto [row, is_arrow] = *report_row;
          const size_t label_row = multi_rows[col];
          // This is the row where the label turns. On the message row it gets a corner and starts
          // the run to its right; on the underline row above, only a label that ends here still
          // shows a bar. A margin label that starts on this line has already turned, so it keeps a
          // plain bar.
          if (row == label_row) {
            if (margin != nullptr) vbar = margin->info;
            if (margin == nullptr || !is_start) {
              if (is_arrow) {
                run = label;
                corner = std::make_pair(label, is_start);
              } else if (!is_start && vbar == nullptr) {
                vbar = label;
              }
            }
          } else if (is_start != (row < label_row)) {
            // A label that starts here has its bar below its own row, one that ends here above it.
            // With label row 1, a start is drawn from row 2 on and an end in row 0.
            vbar = label;
          }
        }
      }
      const LabelInfo* hbar = run;
      if (margin_ptr && is_line) {
        const bool is_col = multi_label == margin_ptr->first->info;
        const bool is_limit = col + 1 == count;
        if (!is_col && !is_limit && hbar == nullptr) hbar = margin_ptr->first->info;
      }
      // On the source row, the margin label's run is left to the last branches of
      // write_gutter_cell, so the bars of other labels are drawn in front of it.
      if (hbar != nullptr && is_margin(margin_label, hbar) && is_line) hbar = nullptr;
      write_gutter_cell(col, is_line, is_ellipsis, corner, hbar, vbar, margin_ptr, multi_label);
    }
  }

  // The order of the branches is the order of precedence: corner, run, bar, margin arrow, blank.
  // Each branch writes exactly two columns, which keeps the text to the right aligned.
  void write_gutter_cell(size_t col, bool is_line, bool is_ellipsis, std::optional<std::pair<const LabelInfo*, bool>> corner,
                         const LabelInfo* hbar, const LabelInfo* vbar,
                         std::optional<std::pair<const LineLabel*, bool>> margin_ptr, const LabelInfo* multi_label) {
    if (corner) {
      const Colour colour = corner->first->colour();
      painter_.put(out_, colour, corner->second ? kLeftTop : kLeftBottom);
      painter_.put(out_, colour, kHbar);
    } else if (hbar != nullptr) {
      painter_.put(out_, hbar->colour(), kHbar);
      painter_.put(out_, hbar->colour(), kHbar);
    } else if (vbar != nullptr) {
      painter_.put(out_, vbar->colour(), is_ellipsis ? kVbarGap : kVbar);
      out_.append(" ");
    } else if (margin_ptr && is_line) {
      const Colour colour = margin_ptr->first->info->colour();
      const bool is_col = multi_label == margin_ptr->first->info;
      const bool is_limit = col == multi_.size();
      // With two multi-line labels and the longer one starting here as margin label, the cells are
      // a corner with a dash, two dashes, then the arrowhead and a space. Where the label ends, a
      // cross replaces the corner because the bar comes from above.
      painter_.put(out_, colour, is_limit ? kRightArrow : is_col ? (margin_ptr->second ? kLeftTop : kLeftCross) : kHbar);
      painter_.put(out_, colour, is_limit ? std::string_view(" ") : kHbar);
    } else {
      out_.append("  ");
    }
  }

  // The label whose colour each cell of the text takes: the highest priority, then the shortest
  // range, then the first considered. Labels are taken best first, and each colours only the
  // characters no better label took.
  std::vector<const LabelInfo*> highlights(const LineContext& context) const {
    const size_t offset = context.line.offset;
    const size_t shown = context.shown.text_size();
    std::vector<const LabelInfo*> considered;
    if (context.margin_label) considered.push_back(context.margin_label->info);
    for (const LabelInfo* l : multi_) {
      if (l->start < offset + shown && l->end > offset) considered.push_back(l);
    }
    // A multi-line label can be listed more than once. The repeat finds its cells already taken
    // and changes nothing.
    for (const LineLabel& l : context.labels) considered.push_back(l.info);
    std::stable_sort(considered.begin(), considered.end(), [](const LabelInfo* a, const LabelInfo* b) {
      return std::make_pair(-a->label->priority, a->len()) < std::make_pair(-b->label->priority, b->len());
    });
    std::vector<const LabelInfo*> best(shown, nullptr);
    // The next cell not yet coloured at or after each cell, with paths halved on the way.
    std::vector<size_t> next(shown + 1);
    // The extra entry at `shown` is never coloured, so it always points to itself and ends the
    // search.
    for (size_t i = 0; i <= shown; ++i) next[i] = i;
    auto uncoloured = [&next](size_t cell) {
      while (next[cell] != cell) cell = next[cell] = next[next[cell]];
      return cell;
    };
    for (const LabelInfo* l : considered) {
      const size_t from = l->start > offset ? std::min(context.shown.cells_before(l->start - offset), shown) : 0;
      const size_t to = l->end > offset ? std::min(context.shown.cells_before(l->end - offset), shown) : 0;
      // Taken cells are jumped over instead of tested one by one. After a better label took cells
      // 2 to 5, a label over 0 to 7 colours 0 and 1, jumps to 6 and finishes with 6 and 7.
      for (size_t cell = uncoloured(from); cell < to; cell = uncoloured(cell)) {
        best[cell] = l;
        next[cell] = cell + 1;
      }
    }
    return best;
  }

  // Picks the single-line label to underline a cell with: highest priority, then shortest range,
  // then the first listed, since only a strictly better one replaces it. Multi-line labels are
  // shown by arrows alone.
  const LineLabel* underline(const LineContext& context, size_t cell) const {
    const size_t offset = context.line.offset + context.shown.column(cell);
    const LineLabel* best = nullptr;
    for (const LineLabel& l : context.labels) {
      if (l.multi || !l.info->contains(offset)) continue;
      if (best == nullptr || std::make_pair(-l.info->label->priority, l.info->len()) <
                                 std::make_pair(-best->info->label->priority, best->info->len()))
        best = &l;
    }
    return best;
  }

  // The first label listed at or after `row` whose arrow leaves from `cell`. Rows are asked for in
  // order, so each cell forgets the labels of the rows before.
  const LineLabel* vbar_at(LineContext& context, size_t cell, size_t row) const {
    // A reference on purpose: moving it on drops the labels of finished rows for good, so their
    // bars stop beneath their messages and a whole chain is walked only once per line.
    size_t& first = context.first_at_column[cell];
    while (first != kNone && first < row) first = context.next_at_column[first];
    return first != kNone ? &context.labels[first] : nullptr;
  }

  // Columns up to the end of the furthest label, and two more.
  static size_t arrow_reach(const Line& line, const std::vector<LineLabel>& labels) {
    size_t len = 0;
    for (const LineLabel& l : labels) {
      if (l.multi) {
        // A multi-line label takes its arrow past the whole line, however short the part it covers
        // here.
        len = line.char_len;
      } else {
        len = std::max(len, l.info->end >= line.offset ? l.info->end - line.offset : 0);
      }
    }
    return len + 2;
  }

  // The line as its rows draw it: a long one around where the range on it of each label that
  // touches it starts and ends.
  ShownLine shown_line(const Line& line, const std::vector<LineLabel>& labels) const {
    std::vector<size_t> marks;
    // Turns a label's range into columns on this line. A label that runs in from an earlier line
    // is marked at column 0, and one that runs on is marked at the line's end.
    auto mark = [&](const LabelInfo& l) {
      marks.push_back(std::clamp(l.start, line.offset, line.end()) - line.offset);
      marks.push_back(std::clamp(l.end, line.offset, line.end()) - line.offset);
    };
    for (const LabelInfo* l : multi_) {
      if (l->start <= line.end() && l->end >= line.offset) mark(*l);
    }
    for (const LineLabel& l : labels) mark(*l.info);
    return ShownLine(source_.line_text(line), arrow_reach(line, labels), marks);
  }

  // For an ellipsis row only the margin and gutter are drawn, and the text is left out.
  void write_source_row(const LineContext& context) {
    write_margin(context.idx, true, context.is_ellipsis, true, std::nullopt, context.multi_rows, context.margin_label);
    if (!context.is_ellipsis) {
      const std::vector<const LabelInfo*> colours = highlights(context);
      std::string drawn;
      for (size_t cell = 0; cell < context.shown.text_size(); ++cell) {
        const Colour colour = colours[cell] != nullptr ? colours[cell]->colour() : kUnimportantColour;
        if (context.shown.left_out(cell)) {
          painter_.put(out_, colour, kLeftOut);
          continue;
        }
        const char32_t c = context.shown.character(cell);
        const size_t col = context.shown.column(cell);
        // White space is drawn as plain spaces, as many as its width at this column. A tab's width
        // depends on where it stands, so the column has to be passed along.
        if (is_white_space(c)) {
          for (size_t i = char_width(c, col); i > 0; --i) painter_.put(out_, colour, " ");
        } else {
          drawn.clear();
          append_drawn(drawn, c, col);
          painter_.put(out_, colour, drawn);
        }
      }
    }
    out_.append("\n");
  }

  // The first of these rows carries the underlines of all single-line labels on the line. Later
  // ones only extend the bars of labels whose messages are still to come.
  void write_underline_row(LineContext& context, size_t row) {
    write_margin(context.idx, false, context.is_ellipsis, true, std::make_pair(row, false), context.multi_rows,
                 context.margin_label);
    for (size_t cell = 0; cell < context.arrow_len; ++cell) {
      const size_t width = context.shown.width(cell);
      const LineLabel* vbar = vbar_at(context, cell, row);
      const LineLabel* under = row == 0 ? underline(context, cell) : nullptr;
      std::string_view head = " ";
      std::string_view tail = " ";
      Colour colour;
      // Where an arrow leaves, its label's colour wins over that of the underline. An underlined
      // cell gets a joint, a multi-line arrow ends in an upward tip on the first row, and anything
      // else is a bar.
      if (vbar != nullptr) {
        colour = vbar->info->colour();
        if (under != nullptr) {
          head = kUnderbar, tail = kUnderline;
        } else if (vbar->multi && row == 0) {
          head = kUpArrow;
        } else {
          head = kVbar;
        }
      } else if (under != nullptr) {
        colour = under->info->colour();
        head = tail = kUnderline;
      }
      // A cell can be wider than one column, as for a wide character. The head is drawn once and
      // the tail fills the rest; a cell of width 0 draws nothing.
      for (size_t i = 0; i < width; ++i) painter_.put(out_, colour, i == 0 ? head : tail);
    }
    out_.append("\n");
  }

  void write_message_row(LineContext& context, size_t row) {
    write_margin(context.idx, false, context.is_ellipsis, true, std::make_pair(row, true), context.multi_rows,
                 context.margin_label);
    const LineLabel& label = context.labels[row];
    const Colour colour = label.info->colour();
    const size_t label_cell = context.shown.cell(label.col);
    for (size_t cell = 0; cell < context.arrow_len; ++cell) {
      const size_t width = context.shown.width(cell);
      // A single-line label runs from its arrow to the right, towards the message. A multi-line
      // label comes from the gutter on the left, up to and including its cell; if its message is
      // drawn here, the run goes on to the right.
      const bool is_hbar = ((cell > label_cell) != label.multi) || (label.draw_msg && cell > label_cell);
      std::string_view head = " ";
      std::string_view tail = " ";
      Colour head_colour;
      Colour tail_colour;
      const LineLabel* vbar = nullptr;
      if (cell == label_cell && !is_margin(context.margin_label, label.info)) {
        // The joint shows where the run goes: right only for a single-line label, left only where
        // a multi-line label starts, and both ways where it ends. The margin label has no joint,
        // so its run passes straight through.
        head = label.multi ? (label.draw_msg ? kMiddleBottom : kRightBottom) : kLeftBottom;
        tail = kHbar;
        head_colour = tail_colour = colour;
      } else if ((vbar = vbar_at(context, cell, row)) != nullptr) {
        // The run is drawn over the arrows it crosses. Outside the run, the arrows of later rows
        // go on downwards.
        if (is_hbar) {
          head = tail = kHbar;
          head_colour = tail_colour = colour;
        } else {
          head = kVbar;
          head_colour = vbar->info->colour();
          tail_colour = colour;
        }
      } else if (is_hbar) {
        head = tail = kHbar;
        head_colour = tail_colour = colour;
      }
      if (width > 0) painter_.put(out_, head_colour, head);
      for (size_t i = 1; i < width; ++i) painter_.put(out_, tail_colour, tail);
    }
    // A multi-line label has draw_msg set only on its last line, so its message appears once.
    if (label.draw_msg) out_.append(" ").append(drawn_text(label.info->label->message));
    out_.append("\n");
  }

  const Group& group_;
  const Source& source_;
  size_t width_;
  const Painter& painter_;
  std::string& out_;
  std::vector<const LabelInfo*> multi_;  // longest first
  std::vector<size_t> multi_index_;      // each label's place in multi_, or kNone
  std::vector<size_t> no_rows_;          // multi_rows for rows of no line
};

}  // namespace

// Fills the heading, the body and any fetch errors. The body stays empty if no label could be
// placed.
Rendering render(const Report& report, const SourceMap& sources, bool colour) {
  const Painter painter(colour);
  Rendering rendering;
  painter.put(rendering.heading, report.kind.colour(),
              std::string("[") + drawn_text(report.code) + "] " + drawn_text(report.kind.name()) + ":");
  rendering.heading.append(" ").append(drawn_text(report.message)).append("\n");

  const std::vector<Group> groups = source_groups(report, sources, rendering);
  size_t width = 0;
  // Taken over all groups before any is written, so that the margin bars of different files line
  // up.
  for (const Group& group : groups) width = std::max(width, digits(line_range(group).end));

  std::string& out = rendering.body;
  for (size_t g = 0; g < groups.size(); ++g) {
    GroupWriter writer(groups[g], width, painter, out);
    writer.write_header(g == 0, report);
    writer.write_lines();
    // Notes belong to the report, not to a file, so the last group's writer adds them just before
    // the frame is closed.
    if (g + 1 == groups.size()) {
      writer.write_notes(report.notes);
      std::string last;
      // The closing rule spans the leading space, the number column and the space after it, so the
      // corner falls under the margin bar: 4 dashes for a width of 2.
      for (size_t i = 0; i < width + 2; ++i) last.append(kHbar);
      painter.put(out, kMarginColour, last.append(kRightBottom));
    } else {
      out.append(width + 2, ' ');
      painter.put(out, kMarginColour, kVbar);
    }
    out.append("\n");
  }
  return rendering;
}

}  // namespace kolva_parser::report
