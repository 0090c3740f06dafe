// The bodies of comments and string literals: once the main scanner has matched an opener, one
// of these scans on to the closer with a small scanner of its own.
#pragma once

#include <cstddef>
#include <string_view>

namespace kolva_parser {

// Where the token ends, and its text (the body between the delimiters) or an error message.
struct CallbackResult {
  size_t end;
  bool ok;
  std::string_view text;     // ok
  std::string_view message;  // !ok: static text
};

// Where the one-line comment whose body starts at `body` ends: its body is all of it, and a
// comment never fails, so only the end comes back.
size_t oneline_comment_end(std::string_view source, size_t body);

// Each takes the source and the offset just after the opener.
// A `pasted` comment (opened by "/``*") also closes at "*``/".
CallbackResult block_comment(std::string_view source, size_t body, bool pasted);
CallbackResult string_literal(std::string_view source, size_t body);
CallbackResult multiline_string_literal(std::string_view source, size_t body);
CallbackResult preprocessor_string_literal(std::string_view source, size_t body);
CallbackResult preprocessor_multiline_string_literal(std::string_view source, size_t body);

// The length of the line terminator at `pos` ("\n", "\r\n", "\r", U+0085, U+2028, U+2029), or 0.
size_t line_terminator(std::string_view source, size_t pos);

}  // namespace kolva_parser
