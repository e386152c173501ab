#pragma once
// Listeners called in the order they were added. Calling them allocates
// nothing, and a listener may add or remove listeners while it is called: the
// entries live in a deque (its elements never move on push_back) and removed
// ones are swept once no call is running.
#include <deque>
#include <utility>

namespace engine {

template <class Fn>
class ListenerList {
public:
    int Add(Fn fn) {
        int id = nextId_++;
        entries_.push_back({id, std::move(fn)});
        return id;
    }

    void Remove(int id) {
        for (Entry& e : entries_)
            if (e.id == id) e.fn = nullptr;
        Sweep();
    }

    void Clear() {
        for (Entry& e : entries_) e.fn = nullptr;
        Sweep();
    }

    template <class... Args>
    void Call(const Args&... args) {
        ++calling_;
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].fn) entries_[i].fn(args...);
        --calling_;
        Sweep();
    }

private:
    struct Entry {
        int id;
        Fn fn;
    };
    void Sweep() {
        if (calling_ > 0) return;
        std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
    }
    std::deque<Entry> entries_;
    int nextId_ = 1;
    int calling_ = 0;
};

}  // namespace engine
