/*
 * Forwards every read and set to one process-wide store, held through a pointer separate from the
 * one behind Preferences, so installing a store here leaves that one as it was.
 */
#include "platform/prefs/PlayerPrefs.h"

#include "platform/prefs/MemoryPreferenceStore.h"

namespace platform {
namespace {
std::unique_ptr<IPreferenceStore>& Current() {
    // Built on first use so no static initialisation order can see it empty.
    static std::unique_ptr<IPreferenceStore> store = std::make_unique<MemoryPreferenceStore>();
    return store;
}
}  // namespace

void PlayerPrefs::ResetForNewProcess() { PlayerPrefs::Use(nullptr); }

int32_t PlayerPrefs::GetInt(std::string_view key) { return Current()->GetInt(key, 0); }
int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) { return Current()->GetInt(key, defaultValue); }
void PlayerPrefs::SetInt(std::string_view key, int32_t value) { Current()->SetInt(key, value); }
bool PlayerPrefs::HasKey(std::string_view key) { return Current()->HasKey(key); }

void PlayerPrefs::Use(std::unique_ptr<IPreferenceStore> store) {
    // The pointer must never stay null, as the calls above dereference it unchecked. The
    // assignment destroys the previous store, ending references got from Store().
    Current() = store ? std::move(store) : std::make_unique<MemoryPreferenceStore>();
}

IPreferenceStore& PlayerPrefs::Store() { return *Current(); }

}  // namespace platform
