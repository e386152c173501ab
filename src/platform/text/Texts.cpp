/*
 * Turns keys into words through one table per language, and keeps a widget's keys, values and
 * English together. Set stores all three; Shown later builds another language's words from the
 * stored keys and values, so a change of language needs no rewrite of the widgets. Look-ups go
 * through Find, which runs the loader if no table is installed yet. The tables, the loader and the
 * given language list are function-local statics, made on first use.
 */
#include "platform/text/Texts.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include "platform/engine/Debug.h"
#include "platform/settings/Settings.h"

namespace platform {
namespace {

std::map<std::string, TextTable, std::less<>>& Tables() {
    static std::map<std::string, TextTable, std::less<>> tables;
    return tables;
}

std::set<std::string>& Warned() {
    static std::set<std::string> warned;
    return warned;
}

std::optional<std::vector<std::string>>& GivenSystemLanguages() {
    static std::optional<std::vector<std::string>> given;
    return given;
}

// The SettingsLanguage values after 0 (the system's), in order.
constexpr const char* kChoosable[] = {"en", "de"};

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "é" is C3 A9, and only C3
// counts.
size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// The first `count` code points of `s`.
std::string_view FirstCodePoints(std::string_view s, size_t count) {
    size_t at = 0, seen = 0;
    while (at < s.size()) {
        // Stops at the lead byte after the wanted code points, so a cut never splits one: for "éa"
        // and a count of 1 it stops at byte 2.
        if ((static_cast<unsigned char>(s[at]) & 0xC0) != 0x80 && seen++ == count) break;
        ++at;
    }
    return s.substr(0, at);
}

using Load = void (*)();
Load& Loader() {
    static Load load = nullptr;
    return load;
}

}  // namespace

void Texts::ResetForNewProcess() { Warned().clear(); }

void Texts::Install(const std::string& language, TextTable table) { Tables()[language] = std::move(table); }

void Texts::SetLoader(void (*load)()) { Loader() = load; }

const std::string* Texts::Find(std::string_view language, std::string_view key) {
    // Only a wholly empty set of tables starts the load; a language missing beside installed ones
    // is simply not found.
    if (Tables().empty() && Loader()) {
        const Load load = Loader();
        Loader() = nullptr;  // once, and never again from inside the load
        load();
    }
    const auto table = Tables().find(language);
    if (table == Tables().end()) return nullptr;
    const auto it = table->second.find(key);
    return it == table->second.end() ? nullptr : &it->second;
}

const std::string& Texts::English(std::string_view key) {
    if (const std::string* words = Find("en", key)) return *words;
    // Kept so the reference stays valid: the key stands on screen, where a tester sees it.
    static std::set<std::string, std::less<>> unknown;
    // Set nodes stay put as others are added, so references given out earlier hold, and a repeated
    // key gets its first entry back.
    return *unknown.emplace(key).first;
}

std::string Texts::Fill(std::string_view words, const engine::TextValues& values) {
    std::string out;
    out.reserve(words.size());
    size_t at = 0;
    while (at < words.size()) {
        const size_t open = words.find('{', at);
        // A missing opening brace makes both positions npos, so the one test below covers either
        // brace missing and copies the rest unchanged.
        const size_t close = open == std::string_view::npos ? open : words.find('}', open);
        if (close == std::string_view::npos) {
            out += words.substr(at);
            break;
        }
        out += words.substr(at, open - at);
        const std::string_view name = words.substr(open + 1, close - open - 1);
        bool known = false;
        for (const auto& [valueName, value] : values) {
            if (valueName != name) continue;
            // The value goes straight to the output and is not scanned again, so braces inside it
            // stay as written.
            out += value;
            known = true;
            break;
        }
        if (!known) out += words.substr(open, close - open + 1);
        at = close + 1;
    }
    return out;
}

std::string Texts::Words(std::string_view language, const std::vector<std::string>& keys,
                         const engine::TextValues& values) {
    // A text whose English is the data's own carries it as its one nameless value.
    const bool ownEnglish = values.size() == 1 && values[0].first.empty();
    std::string out;
    for (const std::string& key : keys) {
        const std::string* words = Find(language, key);
        if (!words && language != "en") {
            if (Warned().insert(std::string(language) + " " + key).second)
                engine::Debug::LogWarning("text/" + std::string(language) + ".json has no " + key +
                                          ": shown in English");
        }
        // The data's own English stands in for a missing translation without a look-up in the "en"
        // table.
        if (!words) words = ownEnglish ? &values[0].second : &English(key);
        if (!out.empty() && out.back() != '\n') out += ' ';
        // Own English and its translations skip Fill: their single value is the whole text and has
        // no name a brace could use.
        out += ownEnglish ? *words : Fill(*words, values);
    }
    return out;
}

void Texts::Set(engine::Text& text, std::vector<std::string> keys, engine::TextValues values) {
    // Unchanged keys and values leave the widget alone: a display refreshed every frame allocates nothing.
    if (!keys.empty() && text.keys == keys && text.values == values && text.text == text.keyedText) return;
    // Must come before the moves below, which take the contents of keys and values.
    std::string english = Words("en", keys, values);
    text.keys = std::move(keys);
    text.values = std::move(values);
    text.keyedText = english;
    text.text = std::move(english);
}

void Texts::Set(engine::Text& text, std::string key, engine::TextValues values) {
    // Tested here as well, because building the one-element vector for the other Set would already
    // allocate.
    if (text.keys.size() == 1 && text.keys[0] == key && text.values == values && text.text == text.keyedText) return;
    Set(text, std::vector<std::string>{std::move(key)}, std::move(values));
}

void Texts::SetWithEnglish(engine::Text& text, const std::string& key, const std::string& english) {
    // Unchanged, as a display refreshed every frame mostly is: nothing is copied.
    if (text.keys.size() == 1 && text.keys[0] == key && text.text == english && text.keyedText == english) return;
    text.keys = {key};
    // The empty name is the mark by which Words knows the English is the data's own.
    text.values = {{"", english}};
    text.keyedText = english;
    text.text = english;
}

std::string_view Texts::Shown(const engine::Text& text, std::string_view language, std::string& storage) {
    if (text.keys.empty() || language == "en" || text.text.empty()) return text.text;
    const bool whole = text.text == text.keyedText;
    if (!whole && !text.keyedText.starts_with(text.text)) return text.text;  // written since without its keys
    storage = Words(language, text.keys, text.values);
    if (whole) return storage;
    // Typed out so far: as large a share of the words.
    const size_t typed = CodePoints(text.text), all = CodePoints(text.keyedText);
    // With 5 of 10 English code points typed, a translation of 15 shows 15 * 5 / 10 = 7.
    // Multiplying first matters: 5 / 10 alone would be 0.
    return FirstCodePoints(storage, all ? CodePoints(storage) * typed / all : 0);
}

std::string Texts::LanguageOf(std::string_view locale) {
    const size_t end = locale.find_first_of("_-.@");
    std::string code(locale.substr(0, end));
    // Lowers ASCII letters only, whatever the C locale, so "DE" matches the table "de" and the
    // next test needs just one spelling.
    for (char& c : code) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (code == "c" || code == "posix") return {};
    return code;
}

namespace {

// LANGUAGE lists several, most preferred first; the locale variables name one each, LC_ALL first.
std::vector<std::string> EnvironmentLanguages() {
    std::vector<std::string> out;
    auto add = [&](std::string_view locale) {
        std::string code = Texts::LanguageOf(locale);
        if (code.empty()) return;
        // A repeat keeps its first, more preferred place: de_AT:de:en gives de, en.
        for (const std::string& have : out)
            if (have == code) return;
        out.push_back(std::move(code));
    };
    if (const char* list = std::getenv("LANGUAGE")) {
        std::string_view rest(list);
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            add(rest.substr(0, colon));
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    // The first variable that is set and not empty ends the search, even when it adds nothing:
    // LC_ALL=C hides LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) {
            add(value);
            break;
        }
    return out;
}

}  // namespace

std::vector<std::string> Texts::SystemLanguages() {
    return GivenSystemLanguages() ? *GivenSystemLanguages() : EnvironmentLanguages();
}

void Texts::SetSystemLanguages(std::optional<std::vector<std::string>> languages) {
    if (languages) {
        for (std::string& l : *languages) l = LanguageOf(l);
        std::erase(*languages, std::string());
    }
    // An empty list still counts as given: it hides the environment's, and Chosen then ends at
    // "en" unless the preference names a language.
    GivenSystemLanguages() = std::move(languages);
}

std::string Texts::Chosen() {
    const int chosen = Settings::Get(Settings::Language);
    // The array starts at the preference's value 1: 1 gives "en", 2 gives "de".
    if (chosen > 0) return kChoosable[chosen - 1];
    // The environment is read once: the system's list does not change under a running game.
    static const std::vector<std::string> fromEnvironment = EnvironmentLanguages();
    const std::vector<std::string>& system = GivenSystemLanguages() ? *GivenSystemLanguages() : fromEnvironment;
    for (const std::string& language : system)
        if (Tables().contains(language)) return language;
    return "en";
}

}  // namespace platform
