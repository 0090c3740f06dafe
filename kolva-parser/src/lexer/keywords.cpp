#include "kolva-parser/src/lexer/keywords.hpp"

#include <array>
#include <cstdint>
#include <cstring>

namespace kolva_parser {

namespace {

struct Word {
  std::string_view text;
  TokenKind kind;
};

constexpr bool is_word_kind(TokenGroup group, std::string_view text) {
  return group == TokenGroup::Keyword || group == TokenGroup::Directive ||
         (group == TokenGroup::Special && text != "1step");
}

constexpr std::array kWords = [] {
  std::array<Word, 294> words{};
  size_t n = 0;
#define KOLVA_TOKEN(number, name, group, text) \
  if (is_word_kind(TokenGroup::group, text)) words[n++] = Word{text, TokenKind::name};
#define KOLVA_TEXT_TOKEN(number, name, text, prefix, suffix)
#include "kolva-parser/src/lexer/tokens.def"
#undef KOLVA_TOKEN
#undef KOLVA_TEXT_TOKEN
  if (n != words.size()) throw "the word table must hold every keyword, directive and name";
  return words;
}();

constexpr size_t kMaxWord = [] {
  size_t longest = 0;
  for (const Word& w : kWords) longest = w.text.size() > longest ? w.text.size() : longest;
  return longest;
}();

// Open addressing over a table eight times the word count: a hash of the length and four bytes
// keeps the probe runs short, so a plain identifier costs one or two slot reads.
constexpr size_t kSlots = 4096;
constexpr uint16_t kEmpty = 0xFFFF;

constexpr size_t hash(const char* p, size_t n) {
  const auto b = [p](size_t i) { return static_cast<size_t>(static_cast<unsigned char>(p[i])); };
  const size_t h = n * 0x2F1 + b(0) * 0x9E5 + b(1) * 0x1B3 + b(n - 1) * 0x3C7 + b(n / 2) * 0x65;
  return (h ^ (h >> 7)) & (kSlots - 1);
}

struct Table {
  std::array<uint16_t, kSlots> slots{};
  size_t longest_probe = 0;
};

constexpr Table kTable = [] {
  Table t;
  for (auto& s : t.slots) s = kEmpty;
  for (size_t i = 0; i < kWords.size(); ++i) {
    size_t h = hash(kWords[i].text.data(), kWords[i].text.size());
    size_t probe = 1;
    while (t.slots[h] != kEmpty) {
      h = (h + 1) & (kSlots - 1);
      ++probe;
    }
    t.slots[h] = static_cast<uint16_t>(i);
    t.longest_probe = probe > t.longest_probe ? probe : t.longest_probe;
  }
  return t;
}();

static_assert(kTable.longest_probe <= 4, "the word hash spreads the fixed words badly");

}  // namespace

std::optional<TokenKind> fixed_word(std::string_view word) {
  if (word.size() < 2 || word.size() > kMaxWord) return std::nullopt;
  for (size_t h = hash(word.data(), word.size());; h = (h + 1) & (kSlots - 1)) {
    const uint16_t slot = kTable.slots[h];
    if (slot == kEmpty) return std::nullopt;
    const Word& w = kWords[slot];
    if (w.text.size() == word.size() && std::memcmp(w.text.data(), word.data(), word.size()) == 0) return w.kind;
  }
}

}  // namespace kolva_parser
