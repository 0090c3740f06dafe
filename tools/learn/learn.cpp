// Writes the tables of what the parser learns at first use (kolva-parser/src/parser/learnt.hpp),
// as the objects of this build learn it: every listed learner's value, and the level frame.
//
//     kolva_learn OUTPUT
//
// A key that two learners share (two productions of one name in different files) is left out, so
// that each learns for itself. The file is written only where it changed, so that a change of the
// core that learns the same compiles nothing again.
#include <bit>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "kolva-parser/src/parser/learnt.hpp"
#include "kolva-parser/src/parser/level_frame.hpp"
#include "kolva-parser/src/parser/parser_input.hpp"
#include "kolva-syntax/src/golden.hpp"

namespace {

using namespace kolva_parser;

// Each learner's function by its key, less the keys that two learners share.
std::map<uint64_t, Learnt (*)()> learners_by_key() {
  std::map<uint64_t, Learnt (*)()> by_key;
  std::set<uint64_t> shared;
  for (const Learner& learner : learners()) {
    const auto [held, fresh] = by_key.emplace(learner.key, learner.learn);
    if (!fresh && held->second != learner.learn) shared.insert(learner.key);
  }
  for (const uint64_t key : shared) by_key.erase(key);
  if (!shared.empty()) std::printf("kolva_learn: %zu keys shared by two learners are learnt at first use\n", shared.size());
  return by_key;
}

std::string string_literal(std::string_view text) {
  std::string literal = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      literal += '\\';
      literal += c;
    } else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\%03o", static_cast<unsigned char>(c));
      literal += escaped;
    } else {
      literal += c;
    }
  }
  return literal + "\"";
}

// The constant of `e`, or nothing for a token with a text, which the tables do not write.
std::optional<std::string> expectation_constant(const Expectation& e) {
  switch (e.kind) {
    case Expectation::Kind::Token:
      if (!e.token.text().empty()) return std::nullopt;
      return "learnt_token(TokenKind{" + std::to_string(static_cast<unsigned>(e.token.kind)) + "})";
    case Expectation::Kind::Label: return "learnt_label(" + string_literal(e.label) + ")";
    case Expectation::Kind::EOI: return "learnt_end_of_input()";
  }
  return std::nullopt;
}

// Constants in the order first written, each once.
class Distinct {
 public:
  // The index of `value`, written where it was not yet.
  size_t add(const std::string& value) {
    const auto [held, fresh] = index_.emplace(value, values_.size());
    if (fresh) values_.push_back(value);
    return held->second;
  }
  const std::vector<std::string>& values() const { return values_; }

 private:
  std::vector<std::string> values_;
  std::map<std::string, size_t> index_;
};

// The constant of an aggregate of `members`: {a, b, ...}.
std::string braced(std::initializer_list<std::string> members) {
  std::string text = "{";
  for (const std::string& member : members) {
    if (text.size() > 1) text += ", ";
    text += member;
  }
  return text + "}";
}

std::string hex(uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llxull", static_cast<unsigned long long>(value));
  return text;
}

// An array of constants, as many a line as fit in 100 columns.
void write_array(std::ostringstream& out, const char* head, const std::vector<std::string>& values) {
  out << head;
  size_t column = 100;
  for (const std::string& value : values) {
    if (column + value.size() + 2 > 100) {
      out << "\n   ";
      column = 3;
    }
    out << " " << value << ",";
    column += value.size() + 2;
  }
  // An array holds at least one value: a value-initialised one stands for none.
  if (values.empty()) out << "\n    {},";
  out << "\n};\n\n";
}

// The values learnt, and the slots that name them by key.
class Tables {
 public:
  void add(uint64_t key, const FirstSet& set) {
    std::string words;
    for (size_t i = 0; i < FirstSet::kWords; ++i) words += (i != 0 ? ", " : "") + hex(set.word(i));
    slots_.push_back({key, sets_.add("FirstSet::of_words({" + words + "})"), "FirstSet"});
  }
  // A failure that expects a token with a text is left out.
  void add(uint64_t key, const FailureAtStart& failure) {
    const std::optional<std::string> expected = run_of(failure.expected);
    const std::optional<std::string> noted = run_of(failure.noted);
    if (!expected || !noted) return;
    const std::string value = braced({*expected, *noted, failure.notes ? "true" : "false"});
    slots_.push_back({key, failures_.add(value), "FailureAtStart"});
  }

  void add(uint64_t key, const AlternativeMasks& masks) {
    const size_t width = static_cast<size_t>(std::countr_zero(masks.mask_bytes));
    std::string joined;
    for (const uint64_t mask : masks.masks) joined += std::to_string(mask) + ",";
    const auto [held, fresh] = mask_runs_[width].emplace(joined, masks_[width].size());
    if (fresh) {
      for (const uint64_t mask : masks.masks) masks_[width].push_back(std::to_string(mask));
    }
    slots_.push_back({key, held->second, kMaskKinds[width]});
  }

  std::string source(size_t level_frame) const {
    unsigned bits = 0;
    // At most three slots in four taken, so that a look-up mostly finds its key at once.
    while ((size_t{3} << bits) < 4 * slots_.size()) ++bits;
    const size_t count = size_t{1} << bits;
    std::vector<std::string> slots(count, "{}");
    std::vector<bool> taken(count, false);
    for (const Slot& slot : slots_) {
      size_t i = kolva_syntax::golden_slot(slot.key, 64 - bits);
      while (taken[i]) i = (i + 1) & (count - 1);
      taken[i] = true;
      slots[i] = braced({hex(slot.key), std::to_string(slot.index), std::string("LearntKind::") + slot.kind});
    }
    std::ostringstream out;
    out << "// What the parser learns at first use, learnt by tools/learn from the objects of this build.\n"
        << "#include \"kolva-parser/src/parser/learnt.hpp\"\n"
        << "#include \"kolva-parser/src/parser/parser_input.hpp\"\n\n"
        << "namespace kolva_parser {\n\nnamespace {\n\n";
    write_array(out, "constexpr FirstSet kSets[] = {", sets_.values());
    write_array(out, "constexpr Expectation kExpectations[] = {", expectations_.values());
    write_array(out, "constexpr uint16_t kLists[] = {", lists_);
    write_array(out, "constexpr LearntFailure kFailures[] = {", failures_.values());
    for (size_t width = 0; width < 4; ++width) {
      const std::string head = "constexpr uint" + std::to_string(8 << width) + "_t kMasks" + std::to_string(8 << width) + "[] = {";
      write_array(out, head.c_str(), masks_[width]);
    }
    write_array(out, "constexpr LearntSlot kSlots[] = {", slots);
    out << "}  // namespace\n\n"
        << "const LearntTables kLearntTables{kSlots, " << 64 - bits << ", kSets, kFailures, kLists, kExpectations,\n"
        << "                                 {kMasks8, kMasks16, kMasks32, kMasks64}, " << level_frame << "};\n\n"
        << "}  // namespace kolva_parser\n";
    return out.str();
  }

  size_t sets() const { return sets_.values().size(); }
  size_t failures() const { return failures_.values().size(); }

 private:
  struct Slot {
    uint64_t key;
    size_t index;
    const char* kind;
  };

  // The run of kLists that holds the indices of `list`'s expectations: an equal list written
  // before is shared.
  std::optional<std::string> run_of(const std::vector<Expectation>& list) {
    std::vector<size_t> indices;
    std::string joined;
    for (const Expectation& e : list) {
      const std::optional<std::string> constant = expectation_constant(e);
      if (!constant) return std::nullopt;
      indices.push_back(expectations_.add(*constant));
      joined += std::to_string(indices.back()) + ",";
    }
    const auto [held, fresh] = runs_.emplace(joined, lists_.size());
    if (fresh) {
      for (const size_t index : indices) lists_.push_back(std::to_string(index));
    }
    return braced({std::to_string(held->second), std::to_string(list.size())});
  }

  Distinct sets_;
  Distinct failures_;
  Distinct expectations_;
  std::vector<std::string> lists_;
  std::map<std::string, size_t> runs_;
  // The masks of each width, 8 to 64 bits, and where each run of them begins.
  static constexpr const char* kMaskKinds[] = {"Masks8", "Masks16", "Masks32", "Masks64"};
  std::vector<std::string> masks_[4];
  std::map<std::string, size_t> mask_runs_[4];
  std::vector<Slot> slots_;
};

// Writes `text` to `path` unless the file holds it already.
bool write_if_changed(const char* path, const std::string& text) {
  std::ifstream held(path, std::ios::binary);
  if (held) {
    std::ostringstream content;
    content << held.rdbuf();
    if (content.str() == text) return true;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kolva_learn OUTPUT\n");
    return 2;
  }
  Tables tables;
  for (const auto& [key, learn] : learners_by_key()) {
    std::visit([&tables, key](const auto& value) { tables.add(key, value); }, learn().value);
  }
  const size_t frame = measure_level_frame();
  if (!write_if_changed(argv[1], tables.source(frame))) {
    std::fprintf(stderr, "kolva_learn: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("kolva_learn: %zu first sets, %zu failures at the start, a level frame of %zu bytes\n", tables.sets(),
              tables.failures(), frame);
  return 0;
}
