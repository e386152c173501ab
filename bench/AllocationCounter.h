#pragma once
// Counts every heap allocation of the program, so a steady frame can show
// that it makes none. Include it in exactly one file of a benchmark program
// (or of the test program): it replaces the global operator new and delete.
#include <atomic>
#include <cstdlib>
#include <new>

namespace benchsupport {
inline std::atomic<long> allocations{0};
inline long Allocations() { return allocations.load(); }
}  // namespace benchsupport

// g++ cannot see that this new and delete are a pair and warns at inlined sites.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    ++benchsupport::allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
