#pragma once
// Where components live: every component type has one pool of blocks, and a
// component takes a slot in its type's pool. A type's components thus sit
// side by side in a few large blocks instead of each on its own among the
// scene objects, and the update pass, which walks one type's components
// after another, reads memory nearly in order. A slot never moves while its
// component lives (pointers and handles stay valid); a freed slot is the
// next one taken. Blocks are kept for the process's life and reused.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Component;
struct UpdateBatch;

class ComponentPool {
public:
    ComponentPool(std::size_t size, std::size_t align);
    ComponentPool(const ComponentPool&) = delete;
    ComponentPool& operator=(const ComponentPool&) = delete;

    void* Take();            // room for one component, uninitialised
    void Give(void* slot);   // its component already destroyed

    // Its number among all pools (from 1), which a component keeps instead
    // of a pointer, and the pool of that number.
    uint16_t id() const { return id_; }
    static ComponentPool& At(uint16_t id);

    // The update batch of the pool's type; null when the type has no Update.
    UpdateBatch* batch() const { return batch_; }
    void SetBatch(UpdateBatch* batch) { batch_ = batch; }

    // The pool of T's components; never destroyed, so components that
    // outlive everything else still have somewhere to go back to.
    template <class T>
    static ComponentPool& Of() {
        static ComponentPool* pool = new ComponentPool(sizeof(T), alignof(T));
        return *pool;
    }

private:
    uint16_t id_ = 0;
    UpdateBatch* batch_ = nullptr;
    std::size_t stride_;
    std::size_t align_;
    std::vector<std::byte*> blocks_;
    std::size_t blockSlots_ = 0;  // slots in the last block
    std::size_t used_ = 0;        // of them handed out at least once
    void* free_ = nullptr;        // freed slots, each holding the next one's address
};

// Destroys a component and gives its slot back to its pool.
struct ComponentRelease {
    void operator()(Component* c) const;
};
using ComponentPtr = std::unique_ptr<Component, ComponentRelease>;

}  // namespace engine
