/*
 * Keeps the integers in a hash map; reading an absent key gives the caller's default and adds
 * nothing to the map.
 */
#include "platform/prefs/MemoryPreferenceStore.h"

namespace platform {

int32_t MemoryPreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void MemoryPreferenceStore::SetInt(std::string_view key, int32_t value) {
    auto it = values_.find(key);
    // Only a new key costs a string; a known one is overwritten in place.
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else
        it->second = value;
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

}  // namespace platform
