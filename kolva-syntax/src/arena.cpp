#include "kolva-syntax/src/arena.hpp"

#include <pthread.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace kolva_syntax {

namespace {
constexpr size_t kFirstBlock = 16 * 1024;
constexpr size_t kLargestBlock = 4 * 1024 * 1024;
// From these bytes of an arena on, its new blocks fault in at once.
constexpr size_t kFaultInFrom = 4 * kLargestBlock;

size_t round_up(size_t size, size_t to) { return (size + to - 1) / to * to; }

// Advice applies to whole pages only: those the buffer shares at its ends may hold others' data.
void advise_whole_pages(const void* data, size_t size, int advice) {
  constexpr uintptr_t kPage = 4096;
  const auto start = reinterpret_cast<uintptr_t>(data);
  const uintptr_t first = round_up(start, kPage);
  const uintptr_t last = (start + size) / kPage * kPage;
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, advice);
}

// Whether a call has given all its large blocks back, so that huge pages pay.
std::atomic<bool> huge_pages_freed{false};

// Released large blocks, newest last. Every block is at least a huge page, so a fixed table holds
// as many as the bound allows and nothing is allocated under the lock. The pool also counts the
// blocks arenas hold: when none is held, the call that held them has ended, and the pool keeps no
// more than that call held at once, so that a small call after a large one does not leave the
// large one's memory held.
class BlockPool;
BlockPool& block_pool();

class BlockPool {
 public:
  // A forked child runs only the thread that forked: no other may hold the lock across the fork.
  BlockPool() {
    pthread_atfork([] { block_pool().lock_.lock(); }, [] { block_pool().lock_.unlock(); },
                   [] { block_pool().lock_.unlock(); });
  }

  struct Held {
    std::byte* data;
    size_t size;
  };
  // Blocks the pool lets go of, which the caller frees once the lock is released.
  struct Dropped {
    std::array<Held, kBlockPoolBytes / kHugePage> blocks{};
    size_t count = 0;
  };

  // The smallest held block of at least `size` bytes, the newest of equals, taken out; a null
  // block when none fits, which the caller makes and lends().
  Held take(size_t size) {
    const std::lock_guard<std::mutex> hold(lock_);
    size_t best = count_;
    for (size_t i = count_; i-- > 0;) {
      if (held_[i].size >= size && (best == count_ || held_[i].size < held_[best].size)) best = i;
    }
    return take_locked(best);
  }

  // The largest held block, the newest of equals, taken out; a null block when none is held.
  Held take_largest() {
    const std::lock_guard<std::mutex> hold(lock_);
    size_t best = count_;
    for (size_t i = count_; i-- > 0;) {
      if (best == count_ || held_[i].size > held_[best].size) best = i;
    }
    return take_locked(best);
  }

  // A block made for an arena, or pages of one's own held under the bound.
  void lend(size_t size) {
    const std::lock_guard<std::mutex> hold(lock_);
    lend_locked(size);
  }

  // A block an arena is done with. False when it would take the pool beyond its bound: the caller
  // frees it. The oldest blocks beyond what the ended call held at most go to `dropped`.
  bool keep(std::byte* data, size_t size, Dropped& dropped) {
    const std::lock_guard<std::mutex> hold(lock_);
    const bool kept = size <= kBlockPoolBytes - bytes_;
    if (kept) {
      held_[count_++] = Held{data, size};
      bytes_ += size;
    }
    end_lending_locked(size, dropped);
    return kept;
  }

  // Held pages given back to the system.
  void drop(size_t size, Dropped& dropped) {
    const std::lock_guard<std::mutex> hold(lock_);
    end_lending_locked(size, dropped);
  }

  size_t bytes() {
    const std::lock_guard<std::mutex> hold(lock_);
    return bytes_;
  }

 private:
  void lend_locked(size_t size) {
    lent_ += size;
    peak_ = std::max(peak_, lent_);
  }

  Held take_locked(size_t i) {
    if (i == count_) return Held{nullptr, 0};
    const Held taken = held_[i];
    std::copy(held_.begin() + i + 1, held_.begin() + count_, held_.begin() + i);
    --count_;
    bytes_ -= taken.size;
    lend_locked(taken.size);
    return taken;
  }

  void end_lending_locked(size_t size, Dropped& dropped) {
    lent_ -= size;
    if (lent_ != 0) return;
    huge_pages_freed.store(true, std::memory_order_relaxed);
    size_t oldest = 0;
    for (; oldest < count_ && bytes_ > peak_; ++oldest) {
      dropped.blocks[dropped.count++] = held_[oldest];
      bytes_ -= held_[oldest].size;
    }
    std::copy(held_.begin() + oldest, held_.begin() + count_, held_.begin());
    count_ -= oldest;
    peak_ = 0;
  }

  std::mutex lock_;
  std::array<Held, kBlockPoolBytes / kHugePage> held_{};
  size_t count_ = 0;
  size_t bytes_ = 0;
  size_t lent_ = 0;  // the bytes of the blocks arenas hold
  size_t peak_ = 0;  // the most they held at once since they last held none
};

// Never destroyed, so that an arena that outlives static destruction still finds it; what it
// holds at exit stays reachable from here.
BlockPool& block_pool() {
  static BlockPool* const pool = new BlockPool;
  return *pool;
}
}  // namespace

size_t pooled_block_bytes() { return block_pool().bytes(); }

void advise_huge_pages(const void* data, size_t size) {
  if (huge_pages_freed.load(std::memory_order_relaxed)) advise_whole_pages(data, size, MADV_HUGEPAGE);
}

void give_back_whole_pages(const void* data, size_t size) { advise_whole_pages(data, size, MADV_DONTNEED); }

void fault_in(const void* data, size_t size) { advise_whole_pages(data, size, MADV_POPULATE_WRITE); }

namespace {
// Pooled blocks are mapped, not allocated: freed, they go back to the system at once. From the
// heap they would stay in the allocator's free lists, beyond the pool's bound, once freeing a
// large buffer has raised its threshold for mapping.
std::byte* map_block(size_t size) {
  void* mapped = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto at = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t start = round_up(at, kHugePage);
  if (start > at) ::munmap(mapped, start - at);
  if (start + size < at + size + kHugePage) {
    ::munmap(reinterpret_cast<void*>(start + size), at + size + kHugePage - (start + size));
  }
  return reinterpret_cast<std::byte*>(start);
}

void unmap_block(std::byte* data, size_t size) { ::munmap(data, size); }

void unmap_dropped(const BlockPool::Dropped& dropped) {
  for (size_t i = 0; i < dropped.count; ++i) unmap_block(dropped.blocks[i].data, dropped.blocks[i].size);
}

PooledBlock take_pooled_block(size_t size) {
  const size_t whole = round_up(std::max(size, kHugePage), kHugePage);
  const BlockPool::Held pooled = block_pool().take(whole);
  if (pooled.data != nullptr) {
    // A pooled block may come from a call before huge pages paid.
    advise_huge_pages(pooled.data, pooled.size);
    return PooledBlock{pooled.data, pooled.size};
  }
  std::byte* data = map_block(whole);
  block_pool().lend(whole);
  advise_huge_pages(data, whole);
  return PooledBlock{data, whole};
}
}  // namespace

PooledBlock take_block(size_t size) {
  const PooledBlock block = take_pooled_block(size);
  fault_in(block.data, block.size);
  return block;
}

void give_block(PooledBlock block) {
  BlockPool::Dropped dropped;
  if (!block_pool().keep(block.data, block.size, dropped)) unmap_block(block.data, block.size);
  unmap_dropped(dropped);
}

void hold_pages(size_t size) { block_pool().lend(size); }

void drop_held_pages(size_t size) {
  BlockPool::Dropped dropped;
  block_pool().drop(size, dropped);
  unmap_dropped(dropped);
}

size_t move_pooled_pages(std::byte* to, size_t size, size_t most) {
  const BlockPool::Held block = block_pool().take_largest();
  if (block.data == nullptr) return 0;
  const size_t moved = block.size - std::min(block.size, size) < kHugePage ? block.size : size;
  if (moved > most || ::mremap(block.data, moved, moved, MREMAP_MAYMOVE | MREMAP_FIXED, to) == MAP_FAILED) {
    give_block(PooledBlock{block.data, block.size});
    return 0;
  }
  if (moved < block.size) give_block(PooledBlock{block.data + moved, block.size - moved});
  return moved;
}

// Small blocks come from the heap, whose free lists hand the memory of one call to the next.
// Large ones, which the allocator would unmap, pass through the pool.
Arena::Block::Block(size_t size) : size_(size) {
  if (size < kHugePage) {
    data_ = new std::byte[size];
    return;
  }
  const PooledBlock block = take_pooled_block(size);
  data_ = block.data;
  size_ = block.size;
}

Arena::Block::~Block() {
  if (size_ < kHugePage) {
    delete[] data_;
  } else {
    give_block(PooledBlock{data_, size_});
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
    // The last block is left partly unused: its pages are faulted in at once only where the
    // arena is large enough for that to be a small part of it.
    if (reserved_ >= kFaultInFrom) fault_in(blocks_.back().data(), blocks_.back().size());
  }
  reserved_ += blocks_.back().size();
  go_on_in_last_block(blocks_.back().data());
  std::byte* at = cursor_ + padding_at(cursor_, align);
  cursor_ = at + size;
  return at;
}

void* Arena::allocate_beyond_word(size_t size, size_t align) {
  const size_t taken = whole_words(size);
  const size_t padding = padding_at(cursor_, align);
  if (taken + padding <= static_cast<size_t>(limit_ - cursor_)) {
    std::byte* at = cursor_ + padding;
    cursor_ = at + taken;
    return at;
  }
  return allocate_in_new_block(taken, align);
}

void* Arena::long_list(const std::byte* bytes, size_t size, size_t count) {
  auto* at = static_cast<std::byte*>(allocate(sizeof(uint64_t) + size, alignof(uint64_t)));
  const uint64_t stored = count;
  std::memcpy(at, &stored, sizeof(stored));
  std::memcpy(at + sizeof(stored), bytes, size);
  return at + sizeof(stored);
}

void Arena::release_blocks(const Mark& mark) {
  // The last block given back is kept, so that an alternative failing across a block boundary
  // again and again does not allocate a block each time.
  while (blocks_.size() > mark.block) {
    reserved_ -= blocks_.back().size();
    spare_ = std::move(blocks_.back());
    blocks_.pop_back();
  }
  go_on_in_last_block(mark.cursor);
}

void Arena::go_on_in_last_block(std::byte* cursor) {
  block_count_ = blocks_.size();
  block_start_ = blocks_.empty() ? nullptr : blocks_.back().data();
  limit_ = blocks_.empty() ? nullptr : block_start_ + blocks_.back().size();
  cursor_ = cursor;
}

void Arena::make_lasting() { lasting_ = std::make_unique<Arena>(); }

void Arena::clear() {
  lasting_.reset();
  blocks_.clear();
  sections_.clear();
  spare_ = Block{};
  go_on_in_last_block(nullptr);
  reserved_ = 0;
}

void Arena::adopt(Arena&& other) {
  if (other.lasting_ != nullptr) lasting().adopt(std::move(*other.lasting_));
  for (const Mark& section : other.sections_) sections_.push_back(Mark{section.block + blocks_.size(), section.cursor});
  if (!other.blocks_.empty()) {
    for (Block& block : other.blocks_) blocks_.push_back(std::move(block));
    reserved_ += other.reserved_;
    go_on_in_last_block(other.cursor_);
  }
  other.clear();
}

void Arena::give_back_rest() {
  if (cursor_ != nullptr) give_back_whole_pages(cursor_, static_cast<size_t>(limit_ - cursor_));
}

size_t Arena::bytes_used() const {
  size_t used = lasting_ != nullptr ? lasting_->bytes_used() : 0;
  if (blocks_.empty()) return used;
  for (size_t i = 0; i + 1 < blocks_.size(); ++i) used += blocks_[i].size();
  return used + static_cast<size_t>(cursor_ - blocks_.back().data());
}

}  // namespace kolva_syntax
