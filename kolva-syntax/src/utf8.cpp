/*
 * Walks the text once, skipping ASCII runs in blocks and checking each longer sequence by its lead
 * byte's width, its second byte's range and then its remaining bytes. It stops at the first bad
 * sequence, whose start becomes valid_up_to; no error means the whole text, even an empty one, is
 * valid.
 */
#include "kolva-syntax/src/utf8.hpp"

#include <cstdint>
#include <cstring>

namespace kolva_syntax {

std::string Utf8Error::message() const {
  if (error_len == 0) return "incomplete utf-8 byte sequence from index " + std::to_string(valid_up_to);
  return "invalid utf-8 sequence of " + std::to_string(error_len) + " bytes from index " + std::to_string(valid_up_to);
}

namespace {

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The range allowed for the second byte of a sequence, which excludes overlong forms, surrogates
// and code points past U+10FFFF.
bool second_ok(unsigned char first, unsigned char second) {
  switch (first) {
    // After E0 a second byte below A0 would encode less than U+0800, for which two bytes suffice.
    case 0xE0: return second >= 0xA0 && second <= 0xBF;
    case 0xED: return second >= 0x80 && second <= 0x9F;
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return continuation(second);
  }
}

size_t sequence_width(unsigned char first) {
  if (first < 0x80) return 1;
  if (first >= 0xC2 && first <= 0xDF) return 2;
  if (first >= 0xE0 && first <= 0xEF) return 3;
  if (first >= 0xF0 && first <= 0xF4) return 4;
  return 0;
}

// Past the ASCII bytes from `i`, sixteen at a time: source text is nearly all ASCII.
size_t past_ascii(const unsigned char* s, size_t i, size_t n) {
  constexpr uint64_t kHighBits = 0x8080808080808080u;
  for (; i + 16 <= n; i += 16) {
    uint64_t low, high;
    std::memcpy(&low, s + i, 8);
    std::memcpy(&high, s + i + 8, 8);
    // The high bit may sit in any of the sixteen bytes, so the byte loop below finds which.
    if (((low | high) & kHighBits) != 0) break;
  }
  while (i < n && s[i] < 0x80) ++i;
  return i;
}

}  // namespace

std::optional<Utf8Error> validate_utf8(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    if (s[i] < 0x80) {
      i = past_ascii(s, i, n);
      continue;
    }
    const size_t width = sequence_width(s[i]);
    if (width == 0) return Utf8Error{i, 1};
    if (i + 1 >= n) return Utf8Error{i, 0};
    if (!second_ok(s[i], s[i + 1])) return Utf8Error{i, 1};
    for (size_t k = 2; k < width; ++k) {
      if (i + k >= n) return Utf8Error{i, 0};
      // For E2 82 41 the third byte fails at k = 2, so the two bytes before it are reported.
      if (!continuation(s[i + k])) return Utf8Error{i, k};
    }
    i += width;
  }
  return std::nullopt;
}

}  // namespace kolva_syntax
