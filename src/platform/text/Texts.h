#pragma once
// The words on screen by key, one table per language ("en", "de"), filled
// from the game's text files at start-up. The game always holds the English
// in its widgets (engine::Text::text): what the console answers, what the bot
// reads and what a transcript shows never depend on the language. Only a
// drawing asks for another language, through Shown.
//
// A key's words may name values in braces ("Reward in {seconds}"); a brace
// whose name has no value stays as written.
#include <functional>
#include <string>
#include <string_view>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/engine/Widgets.h"

namespace platform {

// Looked up by a key's view, with no string made for it (a scene's set-up
// looks up hundreds); the hash is the standard one of the key's characters,
// so a table holds and walks its keys as a plain string-keyed table would.
struct TextKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
using TextTable = std::unordered_map<std::string, std::string, TextKeyHash, std::equal_to<>>;

class Texts {
public:
    // Forgets which missing keys were warned of (the tables stay: they are the data's).
    static void ResetForNewProcess();
    static void Install(const std::string& language, TextTable table);
    // What fills the tables when a look-up finds none installed yet (the game's data, read on first use).
    static void SetLoader(void (*load)());
    // Null when the language has no such key. Valid until the language's table is installed again.
    static const std::string* Find(std::string_view language, std::string_view key);
    // The English words of a key; the key itself when there is none (a fault the data check rules out).
    static const std::string& English(std::string_view key);
    static std::string Fill(std::string_view words, const engine::TextValues& values);
    // The words of `keys` in `language`, filled from `values` and joined by a space (none after a line's
    // end); English for a key the language lacks, with one warning line per key and process.
    static std::string Words(std::string_view language, const std::vector<std::string>& keys,
                             const engine::TextValues& values = {});

    // Gives `text` its keys and values and their English.
    static void Set(engine::Text& text, std::vector<std::string> keys, engine::TextValues values = {});
    static void Set(engine::Text& text, std::string key, engine::TextValues values = {});
    // A text whose English comes from elsewhere in the data (a level's objective, a gun's description):
    // other languages find it under `key`, and show `english` where they have none.
    static void SetWithEnglish(engine::Text& text, const std::string& key, const std::string& english);

    // What a drawing in `language` shows for `text`: its keys' words there, the English of a key the
    // language lacks (one warning line per key and process), or `text` as written when it has no keys or
    // was written since. A text being typed out (a beginning of what its keys gave) shows the same share
    // of the other language's words. The view points into the tables, the widget or `storage`.
    static std::string_view Shown(const engine::Text& text, std::string_view language, std::string& storage);

    // The language the player chose ("en", "de"): the SettingsLanguage preference, else the first of the
    // system's preferred languages that has a table, else English.
    static std::string Chosen();
    // The system's preferred languages, most preferred first, as language codes ("de", "en"). The window
    // gives its own list; without one they are read from LANGUAGE, LC_ALL, LC_MESSAGES and LANG.
    static std::vector<std::string> SystemLanguages();
    // The window's list (locales or language codes); nullopt: the environment's again.
    static void SetSystemLanguages(std::optional<std::vector<std::string>> languages);
    // "de_AT.UTF-8", "de-AT", "de" -> "de"; "C" and "POSIX" -> "".
    static std::string LanguageOf(std::string_view locale);
};

}  // namespace platform
