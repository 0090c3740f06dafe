/*
 * Builds the fixed-word lookup tables at compile time: the token list is filtered into an array of
 * words, each word is packed and hashed into a slot, and the slot holds its index. Assertions then
 * check what the lookup in the header relies on, and three tables are copied out as constants.
 */
#include "kolva-parser/src/lexer/keywords.hpp"

#include <algorithm>

namespace kolva_parser::fixed_words {

namespace {

constexpr bool is_word_kind(TokenGroup group, std::string_view text) {
  return group == TokenGroup::Keyword || group == TokenGroup::Directive ||
         (group == TokenGroup::Special && text != "1step");
}

constexpr std::array<Word, kCount> collect_words() {
  std::array<Word, kCount> words{};
  size_t n = 0;
#define KOLVA_TOKEN(number, name, group, text) \
  if (is_word_kind(TokenGroup::group, text)) words[n++] = Word{text, TokenKind::name};
#define KOLVA_TEXT_TOKEN(number, name, text, prefix, suffix)
#include "kolva-parser/src/lexer/tokens.def"
#undef KOLVA_TOKEN
#undef KOLVA_TEXT_TOKEN
  // Reached only with too few words; a throw during constant evaluation stops the build, as does
  // writing past the array with too many.
  if (n != kCount) throw "the word table must hold every keyword, directive and name";
  return words;
}

constexpr std::array<Word, kCount> kAllWords = collect_words();

struct Table {
  std::array<uint16_t, kSlots> slots{};
  std::array<Entry, kCount> entries{};
  std::array<uint32_t, 256> lengths{};
  size_t shared_slots = 0;
  size_t longest_word = 0;
};

constexpr Table build_table() {
  Table t;
  // Index 0 is a real entry, so zeroed slots would not read as empty.
  for (auto& s : t.slots) s = kEmpty;
  for (size_t i = 0; i < kAllWords.size(); ++i) {
    const std::string_view text = kAllWords[i].text;
    const Packed bytes = packed(text.data(), text.size());
    // Bit n stands for length n: "`nounconnected_drive" sets bit 20 for the backtick.
    t.lengths[static_cast<unsigned char>(text[0])] |= uint32_t{1} << text.size();
    t.entries[i] = Entry{bytes, middle(text.data(), text.size()), kAllWords[i].kind, static_cast<uint8_t>(text.size())};
    const size_t h = hash(bytes, text.size());
    // A word listed twice also lands here, since equal text hashes alike.
    if (t.slots[h] != kEmpty) ++t.shared_slots;
    t.slots[h] = static_cast<uint16_t>(i);
    t.longest_word = text.size() > t.longest_word ? text.size() : t.longest_word;
  }
  return t;
}

constexpr Table kBuilt = build_table();

static_assert(kBuilt.shared_slots == 0, "two fixed words share a slot: kSpread needs another odd multiplier");
static_assert(kBuilt.longest_word == kLongest);
static_assert(std::all_of(kAllWords.begin(), kAllWords.end(), [](const Word& w) { return w.text.size() >= kShortest; }));

}  // namespace

// Constant-initialized, so usable even by other static initializers.
const std::array<uint32_t, 256> kLengths = kBuilt.lengths;
const std::array<Entry, kCount> kEntries = kBuilt.entries;
const std::array<uint16_t, kSlots> kTable = kBuilt.slots;

}  // namespace kolva_parser::fixed_words
