// The arena's large blocks pass from one arena to the next through the process-wide pool, which
// never holds more than its bound, whichever threads make and drop arenas; an arena takes over
// another's blocks, and gives the pages of some back. Every allocation takes whole words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <thread>
#include <utility>
#include <vector>

#include "kolva-syntax/src/arena.hpp"

namespace kolva_syntax {
namespace {

// Above a huge page and not a size the arena's own growth makes, so only this test's block fits.
constexpr size_t kLarge = kHugePage + 12345;

// The ways an arena holds a block when it goes: in use, in its lasting part, or as the spare
// kept after a release across blocks.
void* in_use(Arena& arena) { return arena.allocate(kLarge, 8); }
void* in_lasting_part(Arena& arena) { return arena.lasting().allocate(kLarge, 8); }
void* as_spare(Arena& arena) {
  const Arena::Mark before = arena.mark();
  void* block = arena.allocate(kLarge, 8);
  arena.release(before);
  return block;
}

// Holds every block the pool has, so that a test starts from an empty pool whatever ran before
// it in this process; the blocks go back when the test ends.
class EmptyPool : public testing::Test {
 protected:
  void SetUp() override {
    while (pooled_block_bytes() > 0) holders_.emplace_back().allocate(kHugePage - 8, 8);
  }

 private:
  std::vector<Arena> holders_;
};

struct Holding {
  const char* name;
  void* (*hold)(Arena&);
};

class GivenBack : public EmptyPool, public testing::WithParamInterface<Holding> {};

TEST_P(GivenBack, IsTheBlockTheNextArenaGets) {
  auto first = std::make_unique<Arena>();
  void* block = GetParam().hold(*first);
  EXPECT_EQ(pooled_block_bytes(), 0u);
  first.reset();
  ASSERT_GT(pooled_block_bytes(), kLarge);
  Arena next;
  EXPECT_EQ(next.allocate(kLarge, 8), block);
  EXPECT_EQ(pooled_block_bytes(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Arena, GivenBack,
                         testing::Values(Holding{"InUse", in_use}, Holding{"InLastingPart", in_lasting_part},
                                         Holding{"AsSpare", as_spare}),
                         [](const testing::TestParamInfo<Holding>& info) { return info.param.name; });

using BlockPool = EmptyPool;

TEST_F(BlockPool, HoldsNoMoreThanItsBound) {
  constexpr size_t kBlock = 4 << 20;
  std::vector<Arena> arenas(2 * kBlockPoolBytes / kBlock);
  for (Arena& arena : arenas) arena.allocate(kBlock, 8);
  const size_t block = arenas.front().bytes_reserved();
  arenas.clear();
  EXPECT_LE(pooled_block_bytes(), kBlockPoolBytes);
  // Filled up: the blocks beyond it were freed because they did not fit.
  EXPECT_LT(kBlockPoolBytes - pooled_block_bytes(), block);
}

// Whoever keeps buffers between calls takes and gives blocks under the same bound as arenas: a
// block is whole huge pages, and the one given back is the next taken that it fits.
TEST_F(BlockPool, TakesAndGivesBlocksUnderTheOneBound) {
  const PooledBlock block = take_block(kHugePage + 1);
  EXPECT_EQ(block.size, 2 * kHugePage);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block.data) % kHugePage, 0u);
  std::memset(block.data, 1, block.size);
  give_block(block);
  EXPECT_EQ(pooled_block_bytes(), block.size);
  {
    Arena arena;
    EXPECT_EQ(arena.allocate(kHugePage, 8), block.data);
  }
  std::vector<PooledBlock> taken(kBlockPoolBytes / kHugePage + 2);
  for (PooledBlock& each : taken) each = take_block(kHugePage);
  for (const PooledBlock& each : taken) give_block(each);
  EXPECT_EQ(pooled_block_bytes(), kBlockPoolBytes);
}

TEST_F(BlockPool, ABlockBeyondTheBoundIsFreedAtOnce) {
  {
    Arena arena;
    arena.allocate(kBlockPoolBytes + 1, 8);
  }
  EXPECT_EQ(pooled_block_bytes(), 0u);
}

// Once no arena holds a block, a call has ended: the pool keeps no more than that call held at
// once, the newest blocks first, whatever an earlier, larger call left.
TEST(BlockPoolAfterACall, HoldsNoMoreThanTheCallHeldAtOnce) {
  constexpr size_t kBlock = 4 << 20;
  {
    Arena large;
    for (int i = 0; i < 6; ++i) large.allocate(kBlock, 8);
  }
  EXPECT_GE(pooled_block_bytes(), 6 * kBlock);
  void* reused;
  {
    Arena small;
    reused = small.allocate(kBlock, 8);
  }
  EXPECT_LT(pooled_block_bytes(), 2 * kBlock);
  Arena next;
  EXPECT_EQ(next.allocate(kBlock, 8), reused);
}

// An arena that takes over another's blocks keeps what was made there, goes on allocating, and a
// mark taken before gives the blocks back with the rest.
TEST(AdoptedArena, HoldsTheRecordsUntilAnEarlierMarkIsReleased) {
  Arena arena;
  arena.make<int>(1);
  const size_t reserved = arena.bytes_reserved();
  const Arena::Mark before = arena.mark();
  const Arena::Mark lasting_before = arena.lasting().mark();
  auto other = std::make_unique<Arena>();
  const int* record = other->make<int>(42);
  const int* lasting = other->lasting().make<int>(7);
  const size_t taken = other->bytes_reserved();
  arena.adopt(std::move(*other));
  EXPECT_EQ(other->bytes_reserved(), 0u);
  other.reset();
  EXPECT_EQ(*record, 42);
  EXPECT_EQ(*lasting, 7);
  EXPECT_EQ(arena.bytes_reserved(), reserved + taken);
  const int* after = arena.make<int>(3);
  EXPECT_EQ(reinterpret_cast<const std::byte*>(after), reinterpret_cast<const std::byte*>(record) + Arena::kWord);
  arena.release(before);
  arena.lasting().release(lasting_before);
  EXPECT_EQ(arena.bytes_reserved(), reserved);
}

// Sections count in the order they began, adopted ones after the arena's own, the first of an
// adopted arena that began before its first block among them; giving back the whole pages of the
// bytes from one section to a later one leaves every record of the sections before and after it
// as it was, and those within read as zeros.
TEST(ArenaSections, GiveBackTheirPagesOneRangeAtATime) {
  constexpr size_t kRecord = 64 << 10;
  Arena arena;
  std::vector<unsigned char*> records;
  auto fill = [&](Arena& into, int count) {
    for (int i = 0; i < count; ++i) {
      into.start_section();
      auto* record = static_cast<unsigned char*>(into.allocate(kRecord, 8));
      std::memset(record, static_cast<int>(records.size() + 1), kRecord);
      records.push_back(record);
    }
  };
  fill(arena, 40);
  Arena other;
  fill(other, 40);
  arena.adopt(std::move(other));
  ASSERT_EQ(arena.sections(), records.size());

  for (const auto& [first, last] : {std::pair<size_t, size_t>{3, 20}, {20, 45}, {60, 61}}) {
    size_t bytes = 0;
    arena.visit_bytes(arena.section(first), arena.section(last), [&](std::span<std::byte> span) {
      bytes += span.size();
      give_back_whole_pages(span.data(), span.size());
    });
    EXPECT_GE(bytes, (last - first) * kRecord);
    for (size_t i = first; i < last; ++i) EXPECT_EQ(records[i][kRecord / 2], 0) << "record " << i;
  }
  for (size_t i = 0; i < records.size(); ++i) {
    if ((i >= 3 && i < 45) || i == 60) continue;
    const auto mark = static_cast<unsigned char>(i + 1);
    EXPECT_EQ(records[i][0], mark) << "record " << i;
    EXPECT_EQ(records[i][kRecord - 1], mark) << "record " << i;
  }
  // The arena goes on allocating, past the rest of its block given back too, and its blocks go
  // to the pool or the heap as ever.
  arena.give_back_rest();
  fill(arena, 4);
  EXPECT_EQ(records.back()[kRecord - 1], static_cast<unsigned char>(records.size()));
  EXPECT_EQ(records.front()[0], 1);
}

// Allocations of every size and alignment, mixed, in the first block and in many after it: each
// at the alignment it asked for and at least a word's, and none overlapping another, as the marks
// each one is filled with show when read back.
TEST(ArenaLayout, EveryAllocationStartsOnAWordAndAtItsAlignment) {
  struct Request {
    size_t size;
    size_t align;
  };
  constexpr Request kRequests[] = {{1, 1},  {3, 1}, {4, 4},   {8, 8},  {0, 1},     {13, 2},
                                   {24, 8}, {5, 32}, {2, 2}, {64, 64}, {7, 1}, {16, 16}, {1000, 8}};
  struct Made {
    unsigned char* at;
    size_t size;
    unsigned char mark;
  };
  Arena arena;
  std::vector<Made> made;
  for (int round = 0; round < 200; ++round) {
    for (const Request& request : kRequests) {
      auto* at = static_cast<unsigned char*>(arena.allocate(request.size, request.align));
      EXPECT_EQ(reinterpret_cast<uintptr_t>(at) % std::max(request.align, Arena::kWord), 0u)
          << request.size << " bytes at " << request.align;
      const auto mark = static_cast<unsigned char>(made.size() % 251 + 1);
      std::memset(at, mark, request.size);
      made.push_back({at, request.size, mark});
    }
  }
  for (const Made& m : made) {
    EXPECT_EQ(std::count(m.at, m.at + m.size, m.mark), static_cast<std::ptrdiff_t>(m.size));
  }
}

// Each thread marks every page of its blocks and reads the marks back before dropping them: two
// live arenas handed the same block would overwrite each other's.
void make_and_drop_arenas(unsigned char mark) {
  constexpr size_t kPage = 4096;
  const size_t sizes[] = {16 << 10, 3 << 20, 5 << 20, kHugePage};
  for (int round = 0; round < 20; ++round) {
    Arena arena;
    std::vector<std::pair<unsigned char*, size_t>> blocks;
    for (size_t size : sizes) {
      auto* data = static_cast<unsigned char*>(arena.allocate(size, 8));
      for (size_t at = 0; at < size; at += kPage) data[at] = mark;
      blocks.emplace_back(data, size);
    }
    std::this_thread::yield();
    for (auto [data, size] : blocks) {
      for (size_t at = 0; at < size; at += kPage) ASSERT_EQ(data[at], mark);
    }
  }
}

TEST_F(BlockPool, ArenasMadeAndDroppedInManyThreadsAtOnce) {
  std::vector<std::thread> threads;
  for (unsigned char mark = 1; mark <= 8; ++mark) threads.emplace_back(make_and_drop_arenas, mark);
  for (std::thread& thread : threads) thread.join();
  EXPECT_LE(pooled_block_bytes(), kBlockPoolBytes);
}

}  // namespace
}  // namespace kolva_syntax
