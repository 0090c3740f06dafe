// Strict UTF-8 validation with the position and length of the first bad sequence.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kolva_syntax {

struct Utf8Error {
  size_t valid_up_to;
  // Length of the invalid sequence, or 0 when the text ends inside a sequence that was valid so far.
  size_t error_len;

  // "invalid utf-8 sequence of N bytes from index I" or "incomplete utf-8 byte sequence from index I".
  std::string message() const;
};

std::optional<Utf8Error> validate_utf8(std::string_view text);

}  // namespace kolva_syntax
