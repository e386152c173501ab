// The fuzz targets hand SQLite's memory to a heap of their own (fuzz/SqliteHeap.h):
// it must keep what SQLite wrote through every resize, give back every block,
// hand a freed block out again only after every other free one of its size,
// and, under the address sanitizer, keep a block's end and a freed block
// poisoned, or the fuzz targets would stop seeing SQLite's misuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "SqliteHeap.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZT_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZT_TEST_ASAN 1
#endif

namespace {

namespace heap = fuzzsupport::sqliteheap;

void Fill(void* p, std::size_t n, unsigned char seed) {
    auto* b = static_cast<unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(seed + i);
}

bool Holds(const void* p, std::size_t n, unsigned char seed) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i)
        if (b[i] != static_cast<unsigned char>(seed + i)) return false;
    return true;
}

}  // namespace

TEST(FuzzSqliteHeap, KeepsWhatWasWrittenThroughEveryResizeAndGivesEveryBlockBack) {
    const std::size_t live = fuzzsupport::LiveSqliteBlocks();
    // Within a class, up a class, up to a block mapped on its own, and back down.
    const int sizes[] = {1, 13, 16, 17, 100, 4096, 4097, 70000, (1 << 20) + 1, 3 << 20, 5000, 24};
    void* p = heap::Malloc(sizes[0]);
    Fill(p, 1, 7);
    int kept = 1;
    for (int n : sizes) {
        p = heap::Realloc(p, n);
        ASSERT_NE(p, nullptr) << n;
        EXPECT_GE(heap::Size(p), n);
        EXPECT_EQ(heap::Size(p) % 8, 0);
        EXPECT_TRUE(Holds(p, static_cast<std::size_t>(std::min(kept, n)), 7)) << "after a resize to " << n;
        Fill(p, static_cast<std::size_t>(n), 7);
        kept = n;
    }
    std::vector<void*> many;
    for (int i = 0; i < 300; ++i) many.push_back(heap::Malloc(i * 37 % 9000));
    EXPECT_EQ(fuzzsupport::LiveSqliteBlocks(), live + 301);
    for (void* b : many) heap::Free(b);
    heap::Free(p);
    heap::Free(nullptr);
    EXPECT_EQ(fuzzsupport::LiveSqliteBlocks(), live);
}

TEST(FuzzSqliteHeap, AFreedBlockWaitsBehindEveryOtherFreeBlockOfItsSize) {
    std::vector<void*> blocks;
    for (int i = 0; i < 8; ++i) blocks.push_back(heap::Malloc(200));
    for (void* b : blocks) heap::Free(b);
    // The one freed last is the one a stack of free blocks would give first.
    void* again = heap::Malloc(200);
    EXPECT_NE(again, blocks.back());
    heap::Free(again);
}

#ifdef ZT_TEST_ASAN
bool Poisoned(const void* p) { return __asan_address_is_poisoned(p) != 0; }

TEST(FuzzSqliteHeap, ABlocksEndItsFreedBytesAndAShrunkTailStayPoisoned) {
    auto* small = static_cast<char*>(heap::Malloc(40));
    EXPECT_FALSE(Poisoned(small + 39));
    EXPECT_TRUE(Poisoned(small + 40));
    EXPECT_TRUE(Poisoned(small - 1));
    small = static_cast<char*>(heap::Realloc(small, 24));
    EXPECT_TRUE(Poisoned(small + 24));
    heap::Free(small);
    EXPECT_TRUE(Poisoned(small));

    auto* large = static_cast<char*>(heap::Malloc(2'000'000));
    EXPECT_FALSE(Poisoned(large + 1'999'999));
    EXPECT_TRUE(Poisoned(large + 2'000'000));
    heap::Free(large);
}
#endif
