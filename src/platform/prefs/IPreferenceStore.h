#pragma once
// The persistent key -> 32-bit integer store the game keeps its economy and
// unlock state in. Keys are case-sensitive; an absent key is not an error.
#include <cstdint>
#include <string_view>

namespace platform {

class IPreferenceStore {
public:
    virtual ~IPreferenceStore() = default;

    int32_t GetInt(std::string_view key) const { return GetInt(key, 0); }
    virtual int32_t GetInt(std::string_view key, int32_t defaultValue) const = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;

    // The sets between BeginBatch and the matching EndBatch reach the disk
    // together or not at all (batches nest: only the outermost counts). A
    // store in memory has nothing to tie together.
    virtual void BeginBatch() {}
    virtual void EndBatch() {}
};

}  // namespace platform
