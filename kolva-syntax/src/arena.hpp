// The per-call arena that holds tree records: bump allocation, freed all at once, and given
// back to a mark when what was built after it is dropped. Blocks are not zeroed: every record is
// initialised where it is made.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "kolva-syntax/src/word.hpp"

namespace kolva_syntax {

// A list member of a record, in one packed word (kolva-syntax/src/word.hpp): the items' address
// and their count above it. Most records hold a list, and most of those are empty: the empty list
// is the zero word. A count the top bits cannot hold lies in the word before the items, the top
// bits then all set. The items live in the arena.
template <class T>
class List {
 public:
  // The count from which it lies before the items.
  static constexpr size_t kLongCount = UINT16_MAX;

  constexpr List() = default;
  // `size` items at `items`; from kLongCount items on, the word before them must hold the count,
  // as Arena::list lays them out.
  List(const T* items, size_t size)
      : word_(size == 0 ? 0
                        : packed_word(static_cast<uint16_t>(std::min(size, kLongCount)),
                                      static_cast<uint64_t>(reinterpret_cast<uintptr_t>(items)))) {}

  const T* begin() const { return reinterpret_cast<const T*>(static_cast<uintptr_t>(word_ & kPayloadMask)); }
  const T* end() const { return begin() + size(); }
  size_t size() const {
    const auto count = static_cast<size_t>(word_ >> kPayloadBits);
    if (count != kLongCount) [[likely]] return count;
    uint64_t long_count;
    std::memcpy(&long_count, reinterpret_cast<const std::byte*>(begin()) - sizeof(uint64_t), sizeof(uint64_t));
    return static_cast<size_t>(long_count);
  }
  bool empty() const { return word_ == 0; }
  const T& operator[](size_t i) const { return begin()[i]; }

 private:
  friend class Arena;
  explicit List(uint64_t word) : word_(word) {}

  uint64_t word_ = 0;
};

// Large buffers ask for huge pages, where the system offers them: hundreds of megabytes then cost
// hundreds of page faults, not a hundred thousand. Applies to the whole pages of the buffer, and
// only once a call has given its large blocks back: a process's first huge pages come from the
// system's long-free memory, which a virtual machine's host may have to supply anew at many times
// the cost of small pages, while later calls find those the earlier ones freed.
void advise_huge_pages(const void* data, size_t size);
inline constexpr size_t kHugePage = size_t{2} << 20;

// Gives the whole pages of a buffer back to the system, keeping the buffer: they read as zeros
// from then on, and writing there faults them in again.
void give_back_whole_pages(const void* data, size_t size);

// Arenas give their blocks of a huge page or more to one process-wide pool, which holds at most
// this many bytes, and take from it before asking the allocator: the next call then reuses pages
// already faulted in instead of having the kernel clear fresh ones. What does not fit is freed,
// and once no arena holds a block and no pages are held (hold_pages), so is what the last call
// did not hold at once.
// What a process keeps from one call for the next, all told: the pool's blocks, and the tokens of
// included files the preprocessor keeps for their next inclusion (preprocessor/lexed_file).
inline constexpr size_t kKeptBetweenCalls = size_t{64} << 20;
inline constexpr size_t kKeptIncludedTokens = size_t{8} << 20;
inline constexpr size_t kBlockPoolBytes = kKeptBetweenCalls - kKeptIncludedTokens;
// The bytes the pool holds now.
size_t pooled_block_bytes();

// A block of the pool: whole huge pages, aligned to one.
struct PooledBlock {
  std::byte* data = nullptr;
  size_t size = 0;
};
// A block of at least `size` bytes for anyone who keeps large buffers from one call to the next
// under the pool's one bound: the smallest the pool holds that fits, else a fresh one, whose
// pages are faulted in at once. Every block taken must be given back.
PooledBlock take_block(size_t size);
// Gives back a block of take_block: the pool keeps it while that stays within its bound, else it
// is freed.
void give_block(PooledBlock block);

// Pages of a mapping of one's own that outlive a call (a tree's entries) under the same bound:
// held as taken blocks are, so that what the pool keeps once nothing is held is at most what was
// held at once. A mapping of a huge page or more held so goes back with give_block, or is counted
// given back to the system with drop_held_pages.
void hold_pages(size_t size);
void drop_held_pages(size_t size);
// Moves the pages of the largest pooled block to `to`, in a mapping of the caller's, held from
// then on: `size` bytes of it, or all of a block whose rest would be less than a huge page, and
// not more than `most`. The bytes moved: none where the pool holds no block that fits or the
// system does not move them.
size_t move_pooled_pages(std::byte* to, size_t size, size_t most);
// Faults in the whole pages of a buffer in one call, not one fault for each page as writing
// reaches them; pages already there cost next to nothing. An older kernel refuses the request:
// the pages then fault in as they are used.
void fault_in(const void* data, size_t size);

template <class From, class T>
inline constexpr bool converts_to = !std::is_same_v<std::remove_cvref_t<From>, T> && std::is_convertible_v<From, T>;

class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  Arena(Arena&&) noexcept = default;
  Arena& operator=(Arena&&) noexcept = default;

  // Every allocation takes whole words, so that the cursor always stands on a word and a record
  // aligned to at most a word, as every record is, needs no padding.
  static constexpr size_t kWord = alignof(uint64_t);

  // A bump of the cursor, inline since every record is one; a new block, or an alignment beyond
  // a word, is a call of its own.
  void* allocate(size_t size, size_t align) {
    if (align > kWord) [[unlikely]] return allocate_beyond_word(size, align);
    const size_t taken = whole_words(size);
    if (taken <= static_cast<size_t>(limit_ - cursor_)) [[likely]] {
      std::byte* at = cursor_;
      cursor_ = at + taken;
      return at;
    }
    return allocate_in_new_block(taken, kWord);
  }

  // Records are never destroyed one by one, so they must not need it.
  template <class T, class... Args>
  T* make(Args&&... args) {
    static_assert(std::is_trivially_destructible_v<T>);
    void* at = allocate(sizeof(T), alignof(T));
    // A value that converts to the record (a token's span to a Span) is converted, not spread.
    if constexpr (sizeof...(Args) == 1 && (converts_to<Args, T> && ...)) {
      return new (at) T(static_cast<T>(std::forward<Args>(args))...);
    } else {
      return new (at) T{std::forward<Args>(args)...};
    }
  }

  template <class T>
  List<T> list(const std::vector<T>& items) {
    return list(items.data(), items.size());
  }

  template <class T>
  List<T> list(const T* items, size_t size) {
    return list_from_bytes<T>(reinterpret_cast<const std::byte*>(items), size);
  }

  // An arena of its own that this one's releases never reach: a record made there stays valid
  // however often what was built around it is given back, so readings of the same input can
  // share it. It goes with this arena. Inline, for the reading of every new name; making it is
  // a call of its own.
  Arena& lasting() {
    if (lasting_ == nullptr) [[unlikely]] make_lasting();
    return *lasting_;
  }

  // A list of `size` values of T whose bytes lie at `bytes`, which need not be aligned for T.
  template <class T>
  List<T> list_from_bytes(const std::byte* bytes, size_t size) {
    static_assert(std::is_trivially_copyable_v<T>);
    static_assert(alignof(T) <= alignof(uint64_t), "the count before a long list's items must leave them aligned");
    if (size == 0) return List<T>{};
    if (size >= List<T>::kLongCount) [[unlikely]] {
      return List<T>{static_cast<const T*>(long_list(bytes, sizeof(T) * size, size)), size};
    }
    void* out = allocate(sizeof(T) * size, alignof(T));
    std::memcpy(out, bytes, sizeof(T) * size);
    return List<T>(packed_word(static_cast<uint16_t>(size), reinterpret_cast<uintptr_t>(out)));
  }

  // Whether `record` lies in the block allocation goes on in, below the cursor: made here, and
  // neither a constant nor a record of the lasting arena.
  bool in_current_block(const void* record) const {
    const auto* at = static_cast<const std::byte*>(record);
    return at >= block_start_ && at < cursor_;
  }

  size_t bytes_reserved() const { return reserved_ + (lasting_ != nullptr ? lasting_->bytes_reserved() : 0); }
  // The bytes handed out and still held, blocks' unused tails not counted.
  size_t bytes_used() const;

  // A position in the arena: what is allocated after it can be given back.
  struct Mark {
    size_t block;
    std::byte* cursor;
    bool operator<(const Mark& other) const {
      return block != other.block ? block < other.block : cursor < other.cursor;
    }
  };
  Mark mark() const { return Mark{block_count_, cursor_}; }
  // Gives back what was allocated after `mark`, which must not be in use. Within the current
  // block the space is reused; the tail of an earlier block is not.
  void release(const Mark& mark) {
    if (mark.block == block_count_) [[likely]] {
      cursor_ = mark.cursor;
    } else {
      release_blocks(mark);
    }
  }
  // Gives back everything.
  void clear();

  // Starts the next section of what the arena holds, where the cursor stands. A reader starts
  // one where what it makes from then on refers to nothing made before, records of the lasting
  // arena aside (ParserInput::start_section): once a reader of the records is done with every
  // section before one, the bytes before that section's start hold nothing it still needs.
  void start_section() { sections_.push_back(mark()); }
  size_t sections() const { return sections_.size(); }
  // Where section `section` begins.
  const Mark& section(size_t section) const { return sections_[section]; }
  // Calls `visit` with the bytes allocated from mark `from` to the later mark `to`, a span for
  // each block they lie in, in the order the blocks were taken.
  template <class Visit>
  void visit_bytes(const Mark& from, const Mark& to, Visit visit) const {
    // A mark stands in the last block taken before it, or at the start of the first one taken
    // after it when there was none.
    size_t block = from.cursor == nullptr ? from.block : from.block - 1;
    std::byte* at = from.cursor;
    const size_t last = to.cursor == nullptr ? to.block : to.block - 1;
    for (; block < last && block < blocks_.size(); ++block, at = nullptr) {
      std::byte* start = at != nullptr ? at : blocks_[block].data();
      visit(std::span<std::byte>(start, blocks_[block].data() + blocks_[block].size()));
    }
    if (to.cursor != nullptr && block == last && block < blocks_.size()) {
      std::byte* start = at != nullptr ? at : blocks_[block].data();
      if (to.cursor > start) visit(std::span<std::byte>(start, to.cursor));
    }
  }

  // Gives the pages of the current block past the cursor back to the system: allocation there
  // faults them in again.
  void give_back_rest();

  // Takes over the blocks of `other` and of its lasting arena, leaving it empty, so that what was
  // made there lives as long as this arena; its sections follow this arena's. Allocation goes on
  // in the last block taken over; a mark taken before gives them back with everything else after
  // it.
  void adopt(Arena&& other);

 private:
  // One block of memory; large ones lie on whole huge pages and pass through the pool.
  class Block {
   public:
    Block() = default;
    // At least `size` bytes: a pooled block may be larger.
    explicit Block(size_t size);
    Block(Block&& other) noexcept : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    Block& operator=(Block&& other) noexcept {
      std::swap(data_, other.data_);
      std::swap(size_, other.size_);
      return *this;
    }
    ~Block();
    std::byte* data() const { return data_; }
    size_t size() const { return size_; }

   private:
    std::byte* data_ = nullptr;
    size_t size_ = 0;
  };
  // The bytes from `at` to the next multiple of `align`, a power of two.
  static size_t padding_at(const std::byte* at, size_t align) {
    return (size_t{0} - reinterpret_cast<uintptr_t>(at)) & (align - 1);
  }
  static constexpr size_t whole_words(size_t size) { return (size + kWord - 1) & ~(kWord - 1); }
  // `size` bytes aligned to `align`, a power of two beyond a word: the padding is whole words.
  [[gnu::noinline]] void* allocate_beyond_word(size_t size, size_t align);
  // `size` whole words at `align` in a new block, whose start is aligned to at least a word.
  [[gnu::noinline]] void* allocate_in_new_block(size_t size, size_t align);
  [[gnu::noinline, gnu::cold]] void make_lasting();
  // The `count` items of a list too long for its word, `size` bytes copied from `bytes`, after the
  // word that holds their count.
  [[gnu::noinline]] void* long_list(const std::byte* bytes, size_t size, size_t count);
  [[gnu::noinline]] void release_blocks(const Mark& mark);
  // Allocation goes on in the last block, at `cursor`, or nowhere without one.
  void go_on_in_last_block(std::byte* cursor);

  std::vector<Block> blocks_;
  // blocks_.size(), which every mark and release reads: kept as a count, it is one load.
  size_t block_count_ = 0;
  Block spare_;
  std::byte* cursor_ = nullptr;
  std::byte* limit_ = nullptr;
  // The beginning of the last block, null without one: in_current_block is asked of every choice
  // that joins a chain.
  std::byte* block_start_ = nullptr;
  size_t reserved_ = 0;
  std::vector<Mark> sections_;
  std::unique_ptr<Arena> lasting_;
};

}  // namespace kolva_syntax
