/*
 * Sends every read and set to the single store that Current() owns, in memory until Use() installs
 * another.
 */
#include "platform/prefs/Preferences.h"

#include "platform/prefs/MemoryPreferenceStore.h"

namespace platform {
namespace {
std::unique_ptr<IPreferenceStore>& Current() {
    // Built on first use so no static initialisation order can see it empty.
    static std::unique_ptr<IPreferenceStore> store = std::make_unique<MemoryPreferenceStore>();
    return store;
}
}  // namespace

// Passing null destroys the current store, so values held only in memory are gone and reads fall
// back to their defaults.
void Preferences::ResetForNewProcess() { Preferences::Use(nullptr); }

int32_t Preferences::GetInt(std::string_view key) { return Current()->GetInt(key, 0); }
int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) { return Current()->GetInt(key, defaultValue); }
void Preferences::SetInt(std::string_view key, int32_t value) { Current()->SetInt(key, value); }
bool Preferences::HasKey(std::string_view key) { return Current()->HasKey(key); }

void Preferences::Use(std::unique_ptr<IPreferenceStore> store) {
    Current() = store ? std::move(store) : std::make_unique<MemoryPreferenceStore>();
}

// PreferenceBatch keeps this reference until its destructor calls EndBatch, so Use() must not run
// while a batch lives.
IPreferenceStore& Preferences::Store() { return *Current(); }

}  // namespace platform
