#include "platform/engine/ComponentPool.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "platform/engine/Component.h"

// Under the address sanitizer a free slot is poisoned, so a component used
// after it was destroyed is still caught as it would be on the heap.
#if defined(__SANITIZE_ADDRESS__)
#define ZT_POOL_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZT_POOL_POISONS 1
#endif
#endif
#ifdef ZT_POOL_POISONS
#include <sanitizer/asan_interface.h>
#define ZT_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ZT_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define ZT_POISON(p, n) ((void)(p), (void)(n))
#define ZT_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

namespace {
// A type's first block is small (most types have a handful of components);
// each next one doubles, up to this many slots.
constexpr std::size_t kFirstBlockSlots = 16;
constexpr std::size_t kMaxBlockSlots = 4096;

// Every pool by its number less one; pools live for the process.
std::vector<ComponentPool*>& Pools() {
    static auto* pools = new std::vector<ComponentPool*>;
    return *pools;
}
}  // namespace

ComponentPool::ComponentPool(std::size_t size, std::size_t align)
    : align_(std::max(align, alignof(void*))) {
    // Every slot keeps its type's alignment and can hold the free list's link.
    stride_ = (std::max(size, sizeof(void*)) + align_ - 1) / align_ * align_;
    Pools().push_back(this);
    if (Pools().size() > UINT16_MAX) std::abort();  // more component types than a number holds
    id_ = static_cast<uint16_t>(Pools().size());
}

ComponentPool& ComponentPool::At(uint16_t id) { return *Pools()[id - 1u]; }

void* ComponentPool::Take() {
    if (free_) {
        void* slot = free_;
        ZT_UNPOISON(slot, stride_);
        free_ = *static_cast<void**>(slot);
        return slot;
    }
    if (used_ == blockSlots_) {
        blockSlots_ = blocks_.empty() ? kFirstBlockSlots : std::min(blockSlots_ * 2, kMaxBlockSlots);
        blocks_.push_back(static_cast<std::byte*>(::operator new(blockSlots_ * stride_, std::align_val_t(align_))));
        ZT_POISON(blocks_.back(), blockSlots_ * stride_);
        used_ = 0;
    }
    void* slot = blocks_.back() + used_++ * stride_;
    ZT_UNPOISON(slot, stride_);
    return slot;
}

void ComponentPool::Give(void* slot) {
    *static_cast<void**>(slot) = free_;
    free_ = slot;
    ZT_POISON(slot, stride_);
}

void ComponentRelease::operator()(Component* c) const {
    const uint16_t pool = c->pool_;
    // The slot starts where the whole object does, whatever base Component is.
    void* slot = dynamic_cast<void*>(c);
    c->~Component();
    if (pool)
        ComponentPool::At(pool).Give(slot);
    else
        ::operator delete(slot);
}

}  // namespace engine
