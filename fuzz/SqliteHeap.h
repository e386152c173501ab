#pragma once
// SQLite's memory in the fuzz targets. SQLite is the system's library, built
// without the sanitizers, so the address sanitizer only ever saw its blocks
// through malloc and free; each of those recorded two call stacks, went
// through the quarantine and libFuzzer's malloc hook, and opening the store
// makes a few hundred of them (a third of a preference input's time).
//
// Here its blocks come from size classes carved out of mapped memory, and the
// sanitizer still guards them by hand: every block's header is poisoned, so a
// read or write past a block's end runs into the next header; a block's unused
// tail is poisoned; a freed block is poisoned whole and waits in its class's
// queue behind every other free block of that size before it is handed out
// again, so a use after free is caught as before. What goes is the allocation
// stacks in a report, and the sanitizer's leak check of SQLite's blocks, which
// LiveSqliteBlocks() replaces: the preference target checks after every input
// that the store gave back all it took. The heap's own functions are built
// without the sanitizers' checks and coverage (they read the poisoned headers,
// and their branches are no part of the game), and serve one thread: the game
// opens its store on its main thread only, and a second thread stops the run.
#include <sqlite3.h>
#include <sys/mman.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZT_FUZZ_HEAP_POISONS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZT_FUZZ_HEAP_POISONS 1
#endif
#ifdef ZT_FUZZ_HEAP_POISONS
#include <sanitizer/asan_interface.h>
#endif

namespace fuzzsupport {
namespace sqliteheap {

#if defined(__clang__)
#define ZT_FUZZ_HEAP_RAW __attribute__((no_sanitize("address", "undefined", "coverage")))
#else
#define ZT_FUZZ_HEAP_RAW __attribute__((no_sanitize_address, no_sanitize_undefined))
#endif

// Classes of 16 << k bytes, 16 B to 1 MiB; a larger block is mapped on its own.
inline constexpr int kClasses = 17;
inline constexpr std::size_t kChunkBytes = std::size_t{4} << 20;

// Sits in front of every block, poisoned for good: only these functions read it.
struct Header {
    std::size_t size;  // what SQLite asked for, rounded up to 8; 0 while free
    std::size_t mapped;  // bytes mapped for a block of its own; 0 in a class
    Header* next;  // the next free block of the class
    int32_t sizeClass;  // -1: mapped on its own
};
inline constexpr std::size_t kHeaderBytes = 32;
static_assert(sizeof(Header) <= kHeaderBytes);

inline void Poison(const void* p, std::size_t n) {
#ifdef ZT_FUZZ_HEAP_POISONS
    if (n) __asan_poison_memory_region(p, n);
#else
    (void)p;
    (void)n;
#endif
}
inline void Unpoison(const void* p, std::size_t n) {
#ifdef ZT_FUZZ_HEAP_POISONS
    if (n) __asan_unpoison_memory_region(p, n);
#else
    (void)p;
    (void)n;
#endif
}

struct State {
    Header* head[kClasses] = {};
    Header* tail[kClasses] = {};
    std::byte* chunk = nullptr;  // where the next new block is carved
    std::size_t chunkLeft = 0;
    std::size_t live = 0;
    std::thread::id owner;
};

ZT_FUZZ_HEAP_RAW inline State& S() {
    static State* state = new State;  // SQLite may free after static destructors
    return *state;
}

ZT_FUZZ_HEAP_RAW inline void CheckThread(State& s) {
    const std::thread::id me = std::this_thread::get_id();
    if (s.owner == std::thread::id()) s.owner = me;
    if (s.owner != me) std::abort();
}

inline constexpr std::size_t ClassBytes(int k) { return std::size_t{16} << k; }
// The smallest class that holds n bytes; -1 when none does.
inline constexpr int ClassOf(std::size_t n) {
    const int k = n <= 16 ? 0 : static_cast<int>(std::bit_width(n - 1)) - 4;
    return k < kClasses ? k : -1;
}
static_assert(ClassOf(16) == 0 && ClassOf(17) == 1 && ClassOf(32) == 1 && ClassOf(std::size_t{1} << 20) == 16 &&
              ClassOf((std::size_t{1} << 20) + 8) == -1);

inline Header* HeaderOf(void* p) { return reinterpret_cast<Header*>(static_cast<std::byte*>(p) - kHeaderBytes); }
inline void* PayloadOf(Header* h) { return reinterpret_cast<std::byte*>(h) + kHeaderBytes; }
inline constexpr std::size_t Roundup(int n) { return (static_cast<std::size_t>(n < 1 ? 1 : n) + 7) & ~std::size_t{7}; }

// A new block of class k, poisoned whole (header and payload).
ZT_FUZZ_HEAP_RAW inline Header* Carve(State& s, int k) {
    const std::size_t bytes = kHeaderBytes + ClassBytes(k);
    if (s.chunkLeft < bytes) {
        void* fresh = ::mmap(nullptr, kChunkBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (fresh == MAP_FAILED) return nullptr;
        Poison(fresh, kChunkBytes);
        s.chunk = static_cast<std::byte*>(fresh);
        s.chunkLeft = kChunkBytes;  // the old chunk's rest stays poisoned, unused
    }
    Header* h = reinterpret_cast<Header*>(s.chunk);
    s.chunk += bytes;
    s.chunkLeft -= bytes;
    return h;
}

// Every payload's bytes past its size stay poisoned, whatever it held before.
ZT_FUZZ_HEAP_RAW inline void* Malloc(int n) {
    const std::size_t size = Roundup(n);
    const int k = ClassOf(size);
    State& s = S();
    CheckThread(s);
    Header* h;
    if (k < 0) {
        const std::size_t mapped = (kHeaderBytes + size + 4095) & ~std::size_t{4095};
        void* fresh = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (fresh == MAP_FAILED) return nullptr;
        h = static_cast<Header*>(fresh);
        Poison(h, mapped);  // the header and the last page's rest
        *h = {size, mapped, nullptr, -1};
        Unpoison(PayloadOf(h), size);
    } else {
        if ((h = s.head[k])) {
            s.head[k] = h->next;
            if (!s.head[k]) s.tail[k] = nullptr;
        } else if (!(h = Carve(s, k))) {
            return nullptr;
        }
        *h = {size, 0, nullptr, k};
        Unpoison(PayloadOf(h), size);
    }
    ++s.live;
    return PayloadOf(h);
}

ZT_FUZZ_HEAP_RAW inline void Free(void* p) {
    if (!p) return;
    Header* h = HeaderOf(p);
    State& s = S();
    CheckThread(s);
    // A block freed twice: stop as the sanitizer would.
    if (h->size == 0) std::abort();
    --s.live;
    if (h->sizeClass < 0) {
        Unpoison(h, h->mapped);  // whatever is mapped here next starts clean
        ::munmap(h, h->mapped);
        return;
    }
    Poison(p, h->size);
    h->size = 0;
    h->next = nullptr;
    // To the back of the queue: the block stays poisoned as long as possible.
    const int k = h->sizeClass;
    if (s.tail[k])
        s.tail[k]->next = h;
    else
        s.head[k] = h;
    s.tail[k] = h;
}

ZT_FUZZ_HEAP_RAW inline int Size(void* p) { return p ? static_cast<int>(HeaderOf(p)->size) : 0; }

ZT_FUZZ_HEAP_RAW inline void* Realloc(void* p, int n) {
    if (!p) return Malloc(n);
    const std::size_t size = Roundup(n);
    Header* h = HeaderOf(p);
    if (h->sizeClass >= 0 && size <= ClassBytes(h->sizeClass)) {
        if (size > h->size)
            Unpoison(p, size);
        else
            Poison(static_cast<std::byte*>(p) + size, h->size - size);
        h->size = size;
        return p;
    }
    void* moved = Malloc(n);
    if (!moved) return nullptr;
    std::memcpy(moved, p, h->size < size ? h->size : size);
    Free(p);
    return moved;
}

inline int RoundupInt(int n) { return static_cast<int>(Roundup(n)); }
inline int Init(void*) { return SQLITE_OK; }
inline void Shutdown(void*) {}

#undef ZT_FUZZ_HEAP_RAW

}  // namespace sqliteheap

// SQLite's blocks in use now.
inline std::size_t LiveSqliteBlocks() { return sqliteheap::S().live; }

// Before SQLite's first use in the process (anything that initialises it,
// even looking up a file system, fixes its memory functions for good).
inline bool UseSqliteHeap() {
    static const sqlite3_mem_methods methods = {
        sqliteheap::Malloc, sqliteheap::Free, sqliteheap::Realloc, sqliteheap::Size,
        sqliteheap::RoundupInt, sqliteheap::Init, sqliteheap::Shutdown, nullptr};
    // Without SQLite's own count of its memory, which takes a lock and asks
    // every block's size at each malloc and free; LiveSqliteBlocks() counts.
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK &&
           sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
}

}  // namespace fuzzsupport
