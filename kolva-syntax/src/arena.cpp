#include "kolva-syntax/src/arena.hpp"

#include <algorithm>
#include <cstdint>

namespace kolva_syntax {

namespace {
constexpr size_t kFirstBlock = 16 * 1024;
constexpr size_t kLargestBlock = 4 * 1024 * 1024;
}  // namespace

void* Arena::allocate(size_t size, size_t align) {
  auto fits = [&](std::byte* at) {
    auto p = reinterpret_cast<uintptr_t>(at);
    uintptr_t aligned = (p + align - 1) & ~(uintptr_t(align) - 1);
    return aligned + size <= reinterpret_cast<uintptr_t>(limit_) ? reinterpret_cast<std::byte*>(aligned) : nullptr;
  };
  if (cursor_ != nullptr) {
    if (std::byte* at = fits(cursor_)) {
      cursor_ = at + size;
      return at;
    }
  }
  // Blocks grow with the arena so that large trees need few of them.
  size_t block = std::clamp(reserved_, kFirstBlock, kLargestBlock);
  block = std::max(block, size + align);
  if (spare_.data != nullptr && spare_.size >= block) {
    blocks_.push_back(std::move(spare_));
    spare_ = Block{};
  } else {
    blocks_.push_back(Block{std::make_unique_for_overwrite<std::byte[]>(block), block});
  }
  block = blocks_.back().size;
  reserved_ += block;
  cursor_ = blocks_.back().data.get();
  limit_ = cursor_ + block;
  std::byte* at = fits(cursor_);
  cursor_ = at + size;
  return at;
}

void Arena::release(const Mark& mark) {
  // The last block given back is kept, so that an alternative failing across a block boundary
  // again and again does not allocate a block each time.
  while (blocks_.size() > mark.block) {
    reserved_ -= blocks_.back().size;
    spare_ = std::move(blocks_.back());
    blocks_.pop_back();
  }
  cursor_ = mark.cursor;
  limit_ = blocks_.empty() ? nullptr : blocks_.back().data.get() + blocks_.back().size;
}

void Arena::clear() {
  blocks_.clear();
  spare_ = Block{};
  cursor_ = nullptr;
  limit_ = nullptr;
  reserved_ = 0;
}

size_t Arena::bytes_used() const {
  if (blocks_.empty()) return 0;
  size_t used = 0;
  for (size_t i = 0; i + 1 < blocks_.size(); ++i) used += blocks_[i].size;
  return used + static_cast<size_t>(cursor_ - blocks_.back().data.get());
}

}  // namespace kolva_syntax
