// Maps from addresses and from file names to small numbers, for the conversions of spans, which
// look up one parent or file name per place and find most of them known already.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kolva-syntax/src/golden.hpp"

namespace kolva_python {

// A number for each address, open addressed: a look-up is one product and mostly one probe,
// where a map of nodes pays a division, a node's allocation and its miss. The caller keeps what
// the numbers stand for. The null address is never a key.
class AddressMap {
 public:
  // The number kept for `key`, or null.
  const uint32_t* find(const void* key) const {
    if (slots_.empty()) return nullptr;
    for (size_t i = home(key);; i = (i + 1) & mask()) {
      const Slot& slot = slots_[i];
      if (slot.key == key) return &slot.number;
      if (slot.key == nullptr) return nullptr;
    }
  }

  // The number kept for `key`; where there is none, `number` is kept and `made` set.
  uint32_t emplace(const void* key, uint32_t number, bool& made) {
    // At most half full, so that probes stay short.
    if (2 * (size_ + 1) > slots_.size()) grow();
    size_t i = home(key);
    for (; slots_[i].key != nullptr; i = (i + 1) & mask()) {
      if (slots_[i].key == key) {
        made = false;
        return slots_[i].number;
      }
    }
    slots_[i] = Slot{key, number};
    ++size_;
    made = true;
    return number;
  }

 private:
  struct Slot {
    const void* key = nullptr;
    uint32_t number = 0;
  };
  size_t mask() const { return slots_.size() - 1; }
  size_t home(const void* key) const { return kolva_syntax::golden_slot(reinterpret_cast<uintptr_t>(key), 64 - bits_); }
  void grow() {
    std::vector<Slot> old = std::move(slots_);
    bits_ = bits_ == 0 ? 6 : bits_ + 1;
    slots_.assign(size_t{1} << bits_, Slot{});
    for (const Slot& slot : old) {
      if (slot.key == nullptr) continue;
      size_t i = home(slot.key);
      while (slots_[i].key != nullptr) i = (i + 1) & mask();
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;  // a power of two of them, or none
  size_t size_ = 0;
  unsigned bits_ = 0;
};

// Numbers file names in the order they are first met, names of the same text alike. The names of
// one call are views of a few kept strings: the characters' address finds a name met before, and
// only a new address costs hashing the text.
class FileNames {
 public:
  // The number of `name`, and whether it is new.
  uint32_t number(std::string_view name, bool& made) {
    made = false;
    if (!sizes_.empty() && name.data() == last_.data() && name.size() == last_.size()) return last_number_;
    const uint32_t* known = name.data() != nullptr ? by_address_.find(name.data()) : nullptr;
    uint32_t number;
    if (known != nullptr && sizes_[*known] == name.size()) {
      number = *known;
    } else {
      number = by_text_.try_emplace(name, static_cast<uint32_t>(by_text_.size())).first->second;
      made = number == sizes_.size();
      if (made) sizes_.push_back(name.size());
      // A view of a longer name's first characters shares its address: the first name met there
      // keeps it.
      bool fresh;
      if (name.data() != nullptr) by_address_.emplace(name.data(), number, fresh);
    }
    last_ = name;
    last_number_ = number;
    return number;
  }

 private:
  std::unordered_map<std::string_view, uint32_t> by_text_;
  AddressMap by_address_;      // of the first name met at each address
  std::vector<size_t> sizes_;  // of each number's name
  std::string_view last_;
  uint32_t last_number_ = 0;
};

}  // namespace kolva_python
