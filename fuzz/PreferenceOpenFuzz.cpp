// Bytes as "prefs.sqlite3": opening never crashes, the store that comes of it
// keeps what is set in it for the rest of the run, and closing it gives back
// every block SQLite took for it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzFolder.h"
#include "platform/prefs/SqlitePreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool prepared = fuzzsupport::PrepareSqlite();
    if (!prepared) std::abort();
    const std::filesystem::path& folder = fuzzsupport::FreshFolder("prefs.sqlite3");
    fuzzsupport::WriteBytes("prefs.sqlite3", std::string_view(reinterpret_cast<const char*>(data), size));

    const std::size_t before = fuzzsupport::LiveSqliteBlocks();
    {
        platform::SqlitePreferenceStore store(folder);
        (void)store.GetInt("coins", 0);
        (void)store.HasKey("Currentlevel");
        store.SetInt("coins", 1234);
        if (store.GetInt("coins", 0) != 1234) std::abort();
    }
    if (fuzzsupport::LiveSqliteBlocks() > before) std::abort();  // the store left SQLite's memory behind
    return 0;
}
