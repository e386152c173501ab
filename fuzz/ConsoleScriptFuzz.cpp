// Bytes as a console script run against a loaded GamePlay scene for a few
// frames: every line is answered or refused, and the game keeps running.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "ConsoleScriptInput.h"
#include "FuzzFolder.h"
#include "app/GameSetup.h"

namespace {

bool Registered() {
    if (!fuzzsupport::PrepareSqlite()) std::abort();  // before anything touches SQLite
    app::RegisterGameContent();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = Registered();
    (void)registered;
    // One stream for every input, emptied before each: its buffer is kept.
    static std::ostringstream out;
    out.str({});
    fuzzsupport::RunConsoleScript(std::string_view(reinterpret_cast<const char*>(data), size),
                                  fuzzsupport::FreshFolder(), out);
    return 0;
}
