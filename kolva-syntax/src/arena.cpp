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
  blocks_.push_back(Block{std::make_unique<std::byte[]>(block), block});
  reserved_ += block;
  cursor_ = blocks_.back().data.get();
  limit_ = cursor_ + block;
  std::byte* at = fits(cursor_);
  cursor_ = at + size;
  return at;
}

}  // namespace kolva_syntax
