#pragma once
// Preferences held in memory only: the store for tests, the fallback when the
// database cannot be opened, and the read copy behind the SQLite store.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/prefs/IPreferenceStore.h"

namespace platform {

class MemoryPreferenceStore : public IPreferenceStore {
public:
    using IPreferenceStore::GetInt;
    int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
    void SetInt(std::string_view key, int32_t value) override;
    bool HasKey(std::string_view key) const override;

private:
    // Transparent hashing lets a string_view key look up without building a string.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    std::unordered_map<std::string, int32_t, KeyHash, std::equal_to<>> values_;
};

}  // namespace platform
