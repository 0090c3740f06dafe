// The fixed words that compete with the name patterns: keywords and the reserved names that look
// like identifiers, the compiler directives (with their backtick) and the dollar names.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>

#include "kolva-parser/src/lexer/tokens.hpp"

namespace kolva_parser {

namespace fixed_words {

struct Word {
  std::string_view text;
  TokenKind kind;
};

inline constexpr size_t kCount = 294;
inline constexpr size_t kShortest = 2;
inline constexpr size_t kLongest = 20;  // "`nounconnected_drive"
// A table many times the word count, so that a plain identifier nearly always reads an empty slot.
inline constexpr unsigned kSlotBits = 12;
inline constexpr size_t kSlots = size_t{1} << kSlotBits;
inline constexpr uint16_t kEmpty = 0xFFFF;

// A word's bytes as two numbers, little-endian: the first eight and the last eight, which overlap
// for 9 to 15 bytes; a word of up to eight bytes lies all in the first, and the second is 0. Two
// words of one length up to 16 bytes are equal when their numbers are, so comparing a name with a
// fixed word is two comparisons, and the hash reads the same numbers.
struct Packed {
  uint64_t head = 0;
  uint64_t tail = 0;
  bool operator==(const Packed&) const = default;
};
inline constexpr size_t kPackedWhole = 16;  // longer words compare their middle bytes as well

static_assert(std::endian::native == std::endian::little, "the packed words are read little-endian");

template <class T>
T load(const char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Reads only the word's own bytes, `n` of them from 2 on: the two halves of each load overlap in
// the middle for lengths between the load sizes.
constexpr Packed packed(const char* p, size_t n) {
  if (std::is_constant_evaluated()) {
    Packed w;
    for (size_t i = 0; i < n && i < 8; ++i) w.head |= uint64_t{static_cast<unsigned char>(p[i])} << 8 * i;
    for (size_t i = 0; n > 8 && i < 8; ++i) w.tail |= uint64_t{static_cast<unsigned char>(p[n - 8 + i])} << 8 * i;
    return w;
  }
  if (n >= 8) return Packed{load<uint64_t>(p), n > 8 ? load<uint64_t>(p + n - 8) : 0};
  if (n >= 4) return Packed{load<uint32_t>(p) | uint64_t{load<uint32_t>(p + n - 4)} << 8 * (n - 4), 0};
  return Packed{load<uint16_t>(p) | uint64_t{load<uint16_t>(p + n - 2)} << 8 * (n - 2), 0};
}

// Spreads the fixed words with no two in one slot (keywords.cpp checks it), so that a lookup
// reads one slot and compares one word at most.
inline constexpr uint64_t kSpread = 0xAE97E3B604BE4779u;

constexpr size_t hash(const Packed& w, size_t n) {
  return static_cast<size_t>(((w.head + w.tail * 3) ^ n) * kSpread >> (64 - kSlotBits));
}

// Bytes 8 to 15 of a word longer than 16 bytes: with the packed ends, the whole of it.
constexpr uint64_t middle(const char* p, size_t n) {
  if (n <= kPackedWhole) return 0;
  return packed(p + 8, 8).head;
}

// A fixed word as the lookup reads it.
struct Entry {
  Packed bytes;
  uint64_t middle;
  TokenKind kind;
  uint8_t size;
};

// For each first byte, the lengths of the fixed words that begin with it, a bit for each: most
// names are no fixed word's length for their first byte, and need no hash.
extern const std::array<uint32_t, 256> kLengths;
static_assert(kLongest < 32);

extern const std::array<Entry, kCount> kEntries;
extern const std::array<uint16_t, kSlots> kTable;

}  // namespace fixed_words

// The kind whose fixed text is exactly `word` (a word, "`name" or "$name"), or Error where there
// is none. "1step" and the operators are not looked up here. Inline: the scanner asks for every
// name.
inline TokenKind fixed_word_kind(std::string_view word) {
  using namespace fixed_words;
  const size_t n = word.size();
  if (n < kShortest || n > kLongest || (kLengths[static_cast<unsigned char>(word[0])] >> n & 1) == 0) {
    return TokenKind::Error;
  }
  const Packed bytes = packed(word.data(), n);
  const uint16_t slot = kTable[hash(bytes, n)];
  if (slot == kEmpty) return TokenKind::Error;
  const Entry& entry = kEntries[slot];
  if (entry.size != n || entry.bytes != bytes || entry.middle != middle(word.data(), n)) return TokenKind::Error;
  return entry.kind;
}

// The same, if there is one.
inline std::optional<TokenKind> fixed_word(std::string_view word) {
  const TokenKind kind = fixed_word_kind(word);
  if (kind == TokenKind::Error) return std::nullopt;
  return kind;
}

}  // namespace kolva_parser
