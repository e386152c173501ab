// Bytes as "prefs.sqlite3": opening never crashes, and the store that comes of
// it keeps what is set in it for the rest of the run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzFolder.h"
#include "platform/prefs/SqlitePreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool exclusive = fuzzsupport::UseExclusiveDatabaseFiles();
    (void)exclusive;
    const std::filesystem::path& folder = fuzzsupport::FreshFolder();
    fuzzsupport::WriteBytes(folder / "prefs.sqlite3", std::string_view(reinterpret_cast<const char*>(data), size));

    platform::SqlitePreferenceStore store(folder);
    (void)store.GetInt("coins", 0);
    (void)store.HasKey("Currentlevel");
    store.SetInt("coins", 1234);
    if (store.GetInt("coins", 0) != 1234) std::abort();
    return 0;
}
