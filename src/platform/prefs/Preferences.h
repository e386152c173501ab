#pragma once
// The game's one preference store, reached the way every component reads it:
// Preferences::GetInt("coins"). A fresh process state starts with an empty
// in-memory store; the entry point installs the on-disk one with Use().
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/prefs/IPreferenceStore.h"

namespace platform {

class Preferences {
public:
    static void ResetForNewProcess();  // back to a fresh process's state
    Preferences() = delete;

    static int32_t GetInt(std::string_view key);
    static int32_t GetInt(std::string_view key, int32_t defaultValue);
    static void SetInt(std::string_view key, int32_t value);
    static bool HasKey(std::string_view key);

    // Replaces the current store; a null store means a fresh in-memory one.
    static void Use(std::unique_ptr<IPreferenceStore> store);
    static IPreferenceStore& Store();
};

// One step that stores several keys (a purchase: the gun and the balance) as
// one write of the store, for as long as it lives: a crash in the middle
// leaves all of them or none. The sets keep their order inside it.
class PreferenceBatch {
public:
    PreferenceBatch() : store_(Preferences::Store()) { store_.BeginBatch(); }
    ~PreferenceBatch() { store_.EndBatch(); }
    PreferenceBatch(const PreferenceBatch&) = delete;
    PreferenceBatch& operator=(const PreferenceBatch&) = delete;

private:
    IPreferenceStore& store_;
};

}  // namespace platform
