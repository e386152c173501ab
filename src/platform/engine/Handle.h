#pragma once
// Weak handles. Every scene object and component is an `Object` with a slot in
// one process-wide table; a `Ref<T>` is an index plus a generation and reads
// as null once its target has been destroyed, so a stale reference can never
// be used after free.
#include <cstdint>
#include <vector>

namespace engine {

class Object;

struct HandleId {
    uint32_t index = 0;  // 0 is never a live slot
    uint32_t generation = 0;
    bool operator==(const HandleId&) const = default;
};

class HandleTable {
public:
    static HandleId Register(Object* object);
    static void Unregister(HandleId id);
    static Object* Resolve(HandleId id) {
        auto& slots = Slots();
        if (id.index == 0 || id.index >= slots.size()) return nullptr;
        const Slot& s = slots[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static std::vector<Slot>& Slots();
    static std::vector<uint32_t>& FreeList();
};

class Object {
public:
    Object() : handle_(HandleTable::Register(this)) {}
    virtual ~Object() { HandleTable::Unregister(handle_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    HandleId Handle() const { return handle_; }

private:
    HandleId handle_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? target->Handle() : HandleId{}) {}
    template <class U>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return static_cast<T*>(HandleTable::Resolve(id_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // The same target: equal even once it is gone, never equal to another gone one.
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    HandleId Id() const { return id_; }

private:
    HandleId id_{};
};

}  // namespace engine
