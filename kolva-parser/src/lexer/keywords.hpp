// The fixed words that compete with the name patterns: keywords and the reserved names that look
// like identifiers, the compiler directives (with their backtick) and the dollar names.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "kolva-parser/src/lexer/tokens.hpp"

namespace kolva_parser {

namespace fixed_words {

struct Word {
  std::string_view text;
  TokenKind kind;
};

inline constexpr size_t kCount = 294;
inline constexpr size_t kLongest = 20;  // "`nounconnected_drive"
// Open addressing over a table many times the word count: a hash of the length and four bytes
// keeps the probe runs short, so a plain identifier costs one or two slot reads.
inline constexpr size_t kSlots = 4096;
inline constexpr uint16_t kEmpty = 0xFFFF;

extern const std::array<Word, kCount> kWords;
extern const std::array<uint16_t, kSlots> kTable;

constexpr size_t hash(const char* p, size_t n) {
  const auto b = [p](size_t i) { return static_cast<size_t>(static_cast<unsigned char>(p[i])); };
  const size_t h = n * 0x2F1 + b(0) * 0x9E5 + b(1) * 0x1B3 + b(n - 1) * 0x3C7 + b(n / 2) * 0x65;
  return (h ^ (h >> 7)) & (kSlots - 1);
}

}  // namespace fixed_words

// The kind whose fixed text is exactly `word` (a word, "`name" or "$name"), if there is one.
// "1step" and the operators are not looked up here. Inline: the scanner asks for every name.
inline std::optional<TokenKind> fixed_word(std::string_view word) {
  using namespace fixed_words;
  const size_t n = word.size();
  if (n < 2 || n > kLongest) return std::nullopt;
  for (size_t h = hash(word.data(), n);; h = (h + 1) & (kSlots - 1)) {
    const uint16_t slot = kTable[h];
    if (slot == kEmpty) return std::nullopt;
    const std::string_view text = kWords[slot].text;
    if (text.size() != n) continue;
    size_t i = 0;
    while (i < n && text[i] == word[i]) ++i;
    if (i == n) return kWords[slot].kind;
  }
}

}  // namespace kolva_parser
