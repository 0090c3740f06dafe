#include "kolva-syntax/src/arena.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

namespace kolva_syntax {

namespace {
constexpr size_t kFirstBlock = 16 * 1024;
constexpr size_t kLargestBlock = 4 * 1024 * 1024;

size_t round_up(size_t size, size_t to) { return (size + to - 1) / to * to; }
}  // namespace

void advise_huge_pages(const void* data, size_t size) {
  constexpr uintptr_t kPage = 4096;
  const auto start = reinterpret_cast<uintptr_t>(data);
  const uintptr_t first = round_up(start, kPage);
  const uintptr_t last = (start + size) / kPage * kPage;
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

// Blocks come from the heap, so that the allocator can hand the memory of one call to the next;
// large ones are aligned to huge pages and ask for them.
Arena::Block::Block(size_t size) : size_(size) {
  if (size >= kHugePage) {
    data_ = new (std::align_val_t(kHugePage)) std::byte[size];
    advise_huge_pages(data_, size);
  } else {
    data_ = new std::byte[size];
  }
}

Arena::Block::~Block() {
  if (size_ >= kHugePage) {
    ::operator delete[](data_, std::align_val_t(kHugePage));
  } else {
    delete[] data_;
  }
}

void* Arena::allocate_in_new_block(size_t size, size_t align) {
  // Blocks grow with the arena so that large trees need few of them.
  size_t block = std::clamp(reserved_, kFirstBlock, kLargestBlock);
  block = std::max(block, size + align);
  if (spare_.data() != nullptr && spare_.size() >= block) {
    blocks_.push_back(std::move(spare_));
    spare_ = Block{};
  } else {
    blocks_.emplace_back(block);
  }
  block = blocks_.back().size();
  reserved_ += block;
  cursor_ = blocks_.back().data();
  limit_ = cursor_ + block;
  std::byte* at = cursor_ + padding_at(cursor_, align);
  cursor_ = at + size;
  return at;
}

void Arena::release_blocks(const Mark& mark) {
  // The last block given back is kept, so that an alternative failing across a block boundary
  // again and again does not allocate a block each time.
  while (blocks_.size() > mark.block) {
    reserved_ -= blocks_.back().size();
    spare_ = std::move(blocks_.back());
    blocks_.pop_back();
  }
  cursor_ = mark.cursor;
  limit_ = blocks_.empty() ? nullptr : blocks_.back().data() + blocks_.back().size();
}

Arena& Arena::lasting() {
  if (lasting_ == nullptr) lasting_ = std::make_unique<Arena>();
  return *lasting_;
}

void Arena::clear() {
  lasting_.reset();
  blocks_.clear();
  spare_ = Block{};
  cursor_ = nullptr;
  limit_ = nullptr;
  reserved_ = 0;
}

size_t Arena::bytes_used() const {
  size_t used = lasting_ != nullptr ? lasting_->bytes_used() : 0;
  if (blocks_.empty()) return used;
  for (size_t i = 0; i + 1 < blocks_.size(); ++i) used += blocks_[i].size();
  return used + static_cast<size_t>(cursor_ - blocks_.back().data());
}

}  // namespace kolva_syntax
