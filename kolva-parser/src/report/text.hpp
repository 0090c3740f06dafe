// Characters as the renderer sees them: UTF-8 decoding that never fails, display widths, and how
// a character of source text is drawn.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kolva_parser::report {

struct Decoded {
  char32_t cp;
  size_t length;  // bytes consumed, at least 1
};

// The character starting at `pos`; a byte that starts no valid sequence is U+FFFD of length 1.
Decoded decode(std::string_view text, size_t pos);

size_t char_count(std::string_view text);

// White space by the Unicode White_Space property.
bool is_white_space(char32_t cp);

// The characters that end a line of a report's source.
bool is_line_terminator(char32_t cp);

// C0 and C1 controls and DEL, which could steer the terminal.
bool is_control(char32_t cp);

// The Bidi_Control characters, which would show the text after them in another order than the one
// it is read in.
bool is_bidi_control(char32_t cp);

// Tabs reach the next multiple of this, counted in characters from the start of the line.
inline constexpr size_t kTabWidth = 4;

// A source line or a text of the report's own is drawn whole up to this many columns and four
// times as many characters (combining marks take no column, but each is written); of a longer
// one only parts are drawn, so that a report stays short however long a token it is about.
inline constexpr size_t kWholeRowColumns = 512;
inline constexpr size_t kWholeRowChars = 4 * kWholeRowColumns;

// The columns one character of a source line takes at character position `col`.
size_t char_width(char32_t cp, size_t col);

// Appends what a source character is drawn as: blanks for white space, a visible picture for a
// control character (one that could otherwise steer the terminal) and U+FFFD for a bidirectional
// control, else the character itself.
void append_drawn(std::string& out, char32_t cp, size_t col);

// A whole text as a source line's characters are drawn, counting columns from its start: for
// every text a report takes from its input (messages, labels, notes, file names), which must no
// more steer the terminal than the source itself. A text too long to draw whole keeps its start
// and its end, with "…" for what lies between.
std::string drawn_text(std::string_view text);

void append_utf8(std::string& out, char32_t cp);

}  // namespace kolva_parser::report
