#pragma once
// Reading a data file and checking it against what its reader expects, with
// every problem as one line that names the file, the line and the field:
// "guns.json:14: price must be a whole number from 0 to 1000000". A reader
// asks for each field with its rule and gets a usable value back whatever
// the file holds (the rule's fallback on a problem), so one pass over a file
// finds all of its problems, and a file with any is not used.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Json.h"

namespace platform::data {

struct Problem {
    std::string file;  // as the player names it: "guns.json", "levels/07.json"
    int line = 0;      // 0 when the problem is the file as a whole
    std::string message;
    std::string Line() const;  // "file:line: message" (or "file: message")
};

using Problems = std::vector<Problem>;

// Larger files are refused unread: no data file of the game comes near it.
inline constexpr std::uintmax_t kMaxDataFileBytes = 4u << 20;

// Reads and parses `folder / name`. A missing, unreadable, oversized or
// malformed file adds one problem (naming the file as `shownAs`, else as
// `name`) and gives nullopt.
std::optional<JsonValue> ReadJsonFile(const std::filesystem::path& folder, const std::string& name,
                                      Problems& problems, const std::string& shownAs = {});

// The fields of one object of a file, each read with its rule. Names in the
// messages carry `prefix` ("shop." for a gun's shop listing).
class Fields {
public:
    // `value` must outlive this reader. A value that is no object is one
    // problem (`what` names it: "a gun") and every field reads as its fallback.
    Fields(const JsonValue& value, std::string file, Problems& problems, std::string_view what,
           std::string prefix = {});

    // A required field has no fallback: its absence is a problem.
    long long Integer(std::string_view key, long long min, long long max, std::optional<long long> fallback = {});
    int Int(std::string_view key, int min, int max, std::optional<int> fallback = {});
    float Float(std::string_view key, float min, float max, std::optional<float> fallback = {});
    bool Bool(std::string_view key, std::optional<bool> fallback = {});
    std::string Text(std::string_view key, size_t maxLength, std::optional<std::string> fallback = {},
                     bool mayBeEmpty = false);
    // A list or object field; null when absent (a problem unless optional) or of another kind.
    const JsonValue* List(std::string_view key, bool optional = false, size_t minItems = 0,
                          size_t maxItems = 100000);
    const JsonValue* Object(std::string_view key, bool optional = false);
    // A list of `count` numbers, each from min to max ("[0.35, 0.5, 0.25]").
    std::vector<float> Floats(std::string_view key, size_t count, float min, float max,
                              std::optional<std::vector<float>> fallback = {});
    bool Has(std::string_view key) const;

    // Every field the reader did not ask for is a problem: a misspelt key
    // would otherwise be ignored without a word.
    void NoOthers();

    // Adds a problem at the line of `key`'s value (of the object when absent).
    void Fail(std::string_view key, const std::string& message);
    void FailAt(int line, const std::string& message);
    const std::string& file() const { return file_; }
    int line() const { return value_.line; }
    std::string Name(std::string_view key) const;  // as messages name it: with the prefix

private:
    const JsonValue* Get(std::string_view key, bool required);

    const JsonValue& value_;
    std::string file_;
    Problems& problems_;
    std::string prefix_;
    std::vector<std::string> asked_;
    bool object_ = false;
};

// A row's look drawn from a model file instead of the generated one:
// {"model": "models/rifle.glb", "scale": 1}. The model is named by a path
// inside `folder` (the folder the row's file came from: the mod's own, or
// the base data's) and must load (platform/data/ModelFile), else a problem
// at the model field's line names it: 'look.model "models/rifle.glb" is
// missing'. `scale` (optional, 1) is from 0.01 to 100.
struct ModelLookField {
    std::string model;  // the file, absolute; empty without a usable look
    float scale = 1;
};
ModelLookField ReadModelLook(const JsonValue& value, const std::string& file, const std::filesystem::path& folder,
                             Problems& problems);

// Checks a list item with the same file and problems: "an item of kinds must be a text".
std::optional<std::string> TextItem(const JsonValue& item, const std::string& file, std::string_view listName,
                                    size_t maxLength, Problems& problems);

// Checks a list item that is `count` numbers, each from min to max: "an item of spawns must be a list of 2
// numbers from -40 to 40".
std::optional<std::vector<float>> NumbersItem(const JsonValue& item, const std::string& file,
                                              std::string_view listName, size_t count, float min, float max,
                                              Problems& problems);

}  // namespace platform::data
