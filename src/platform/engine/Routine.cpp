#include "platform/engine/Routine.h"

#include <new>

// Under AddressSanitizer every frame goes to the heap and back, so a routine
// used after its end is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define ZT_POOL_ROUTINE_FRAMES 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZT_POOL_ROUTINE_FRAMES 0
#endif
#endif
#ifndef ZT_POOL_ROUTINE_FRAMES
#define ZT_POOL_ROUTINE_FRAMES 1
#endif

namespace engine {

#if ZT_POOL_ROUTINE_FRAMES
namespace {

// Size classes of 64 bytes up to 4 KiB; a larger frame is rare and goes to
// the heap. A free frame holds the link to the next one. An empty list is
// refilled with a block of frames side by side, so routines started together
// sit together and the routine phase walks them in order. The engine runs on
// one thread, so the lists need no lock.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 64;
constexpr std::size_t kBlockBytes = 16 * 1024;

struct FreeFrame {
    FreeFrame* next;
};

FreeFrame* freeFrames[kClasses];

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }

// A block is never given back: the frames it holds are reused for the process.
void Refill(std::size_t c) {
    const std::size_t bytes = c * kGrain;
    const std::size_t count = kBlockBytes / bytes > 0 ? kBlockBytes / bytes : 1;
    auto* block = static_cast<unsigned char*>(::operator new(count * bytes, std::align_val_t{kGrain}));
    for (std::size_t k = count; k-- > 0;) {
        auto* f = reinterpret_cast<FreeFrame*>(block + k * bytes);
        f->next = freeFrames[c];
        freeFrames[c] = f;
    }
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c == 0 || c >= kClasses) return ::operator new(size);
    if (!freeFrames[c]) Refill(c);
    FreeFrame* f = freeFrames[c];
    freeFrames[c] = f->next;
    return f;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (c == 0 || c >= kClasses) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = freeFrames[c];
    freeFrames[c] = f;
}
#else
void* Routine::promise_type::operator new(std::size_t size) { return ::operator new(size); }
void Routine::promise_type::operator delete(void* frame, std::size_t) noexcept { ::operator delete(frame); }
#endif

}  // namespace engine
