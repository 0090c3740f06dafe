/*
 * Decodes UTF-8, measures characters in columns and turns input characters into what a report may
 * print. The loops over text advance by the length decode returns, which is at least 1, so they
 * end on malformed input too. char_width and append_drawn have to agree on the columns each
 * character takes, or underlines would drift from the text above them. drawn_text uses both,
 * measuring the whole text in a first pass and drawing it in a second.
 */
#include "kolva-parser/src/report/text.hpp"

#include <algorithm>
#include <cstdint>

namespace kolva_parser::report {

namespace {

struct CodepointRange {
  char32_t lo;
  char32_t hi;
};

#include "kolva-parser/src/report/width_tables.inc"

// The table must be sorted with its ranges apart: only the last range that starts at or before
// `cp` is checked.
template <size_t N>
bool in_table(const CodepointRange (&table)[N], char32_t cp) {
  auto it = std::upper_bound(std::begin(table), std::end(table), cp,
                             [](char32_t c, const CodepointRange& r) { return c < r.lo; });
  return it != std::begin(table) && cp <= std::prev(it)->hi;
}

bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

// `pos` must lie inside the text, as the first byte is read unchecked.
Decoded decode(std::string_view text, size_t pos) {
  constexpr Decoded kBad{0xFFFD, 1};
  const auto b0 = static_cast<unsigned char>(text[pos]);
  if (b0 < 0x80) return {b0, 1};
  size_t length;
  char32_t cp;
  char32_t min;
  // C0 and C1 could only begin overlong forms of ASCII, so two-byte sequences start at C2.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2, cp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3, cp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return kBad;
  }
  if (text.size() - pos < length) return kBad;
  for (size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(text[pos + i]);
    // Only the first byte is given up, and decoding resumes at the next one: E2 82 41 yields
    // U+FFFD twice, then "A".
    if (!continuation(b)) return kBad;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Rejects overlong forms, values past the last code point and surrogates. E0 80 80 decodes to 0,
  // below the three-byte minimum of 0x800.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kBad;
  return {cp, length};
}

size_t char_count(std::string_view text) {
  size_t count = 0;
  for (size_t pos = 0; pos < text.size(); pos += decode(text, pos).length) ++count;
  return count;
}

bool is_white_space(char32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
         cp == 0x3000;
}

bool is_line_terminator(char32_t cp) {
  return cp == '\r' || cp == '\n' || cp == 0x0B || cp == 0x0C || cp == 0x85 || cp == 0x2028 || cp == 0x2029;
}

bool is_control(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

bool is_bidi_control(char32_t cp) { return in_table(kBidiControl, cp); }

size_t char_width(char32_t cp, size_t col) {
  if (cp >= 0x20 && cp < 0x7F) return 1;
  // At position 5 a tab takes (5 / 4 + 1) * 4 - 5 = 3 columns, and at position 4 a full 4.
  if (cp == '\t') return (col / kTabWidth + 1) * kTabWidth - col;
  // Must come before the tables: append_drawn gives each of these one blank or one picture,
  // whatever width a table lists for the character.
  if (is_white_space(cp) || is_control(cp) || is_bidi_control(cp)) return 1;
  if (in_table(kZeroWidth, cp)) return 0;
  return in_table(kWide, cp) ? 2 : 1;
}

void append_drawn(std::string& out, char32_t cp, size_t col) {
  // Tested before the controls, so tabs and line ends become blanks rather than pictures, and no
  // text can break its row.
  if (is_white_space(cp)) {
    out.append(char_width(cp, col), ' ');
  } else if (cp < 0x20) {
    // ESC, 0x1B, becomes U+241B.
    append_utf8(out, 0x2400 + cp);  // the Control Pictures block: ␀ .. ␟
  } else if (cp == 0x7F) {
    append_utf8(out, 0x2421);  // ␡
  } else if (is_control(cp) || is_bidi_control(cp)) {
    append_utf8(out, 0xFFFD);
  } else {
    append_utf8(out, cp);
  }
}

namespace {

struct Extent {
  size_t columns = 0;
  size_t chars = 0;
};

Extent extent_of(std::string_view text) {
  Extent extent;
  for (size_t pos = 0; pos < text.size(); ++extent.chars) {
    const Decoded d = decode(text, pos);
    pos += d.length;
    extent.columns += char_width(d.cp, extent.chars);
  }
  return extent;
}

}  // namespace

std::string drawn_text(std::string_view text) {
  // The totals are needed up front, because whether a character belongs to the kept end depends on
  // what follows it.
  const Extent total = extent_of(text);
  const bool whole = total.columns <= kWholeRowColumns && total.chars <= kWholeRowChars;
  // The start and the end kept of a longer text, with the "…" between them, take a whole row.
  constexpr size_t kEndColumns = kWholeRowColumns / 2;
  constexpr size_t kEndChars = kWholeRowChars / 2;
  std::string out;
  if (whole) out.reserve(text.size());
  bool left_out = false;
  size_t columns = 0;  // of the characters before this one
  for (size_t pos = 0, col = 0; pos < text.size(); ++col) {
    const Decoded d = decode(text, pos);
    pos += d.length;
    const size_t width = char_width(d.cp, col);
    // The strict comparisons leave room for the "…": at most 255 columns of start, 1 for the mark
    // and 256 of end make 512. The characters add up likewise, 1023 + 1 + 1024 = 2048.
    const bool at_start = columns + width < kEndColumns && col + 1 < kEndChars;
    const bool at_end = total.columns - columns <= kEndColumns && total.chars - col <= kEndChars;
    columns += width;
    if (whole || at_start || at_end) {
      // `col` is the position in the full text, so a tab in the kept end has the width it was
      // measured with.
      append_drawn(out, d.cp, col);
    } else if (!left_out) {
      out.append("…");
      left_out = true;
    }
  }
  return out;
}

// Encodes without validating, so `cp` must be a code point that decode could return. U+2026 takes
// the three-byte branch and gives E2 80 A6.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace kolva_parser::report
