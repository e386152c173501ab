/*
 * Turns a JSON file into checked values and collects what is wrong as Problem entries instead of
 * throwing. ReadJsonFile loads and parses the text, then a Fields wraps one object of the tree.
 * Its typed getters go through Get, which notes the key as asked for, and then check kind and
 * range. NoOthers compares those notes with the object's keys, so it must run after the last
 * getter. Fields holds references to the value and to the problem list, so both must outlive it.
 */
#include "platform/data/DataCheck.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/data/ModelFile.h"

namespace platform::data {

namespace {

// Stream formatting drops trailing zeros: a limit of 100 shows as "100", where std::to_string
// would give "100.000000".
std::string Shown(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

std::string Problem::Line() const {
    return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
}

std::optional<JsonValue> ReadJsonFile(const std::filesystem::path& folder, const std::string& name,
                                      Problems& problems, const std::string& shownAs) {
    const std::filesystem::path path = folder / name;
    const std::string& shown = shownAs.empty() ? name : shownAs;
    // With an error_code the filesystem calls report failure through `ec` instead of throwing.
    std::error_code ec;
    const bool regular = std::filesystem::is_regular_file(path, ec);
    if (!regular) {
        problems.push_back({shown, 0, std::filesystem::exists(path, ec) ? "is not a file" : "is missing"});
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // `ec` chooses the message, because a failed file_size returns the largest uintmax_t, which
    // would otherwise be reported as too large.
    if (ec || size > kMaxDataFileBytes) {
        problems.push_back({shown, 0, ec ? "cannot be read" : "is larger than 4 MiB"});
        return std::nullopt;
    }
    // Binary mode keeps the byte count equal to file_size; translated line ends would make the
    // read below come up short and fail.
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<size_t>(size), '\0');
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        problems.push_back({shown, 0, "cannot be read"});
        return std::nullopt;
    }
    JsonParse parse = ParseJson(text);
    if (!parse.value) {
        problems.push_back({shown, parse.error.line, "is not JSON: " + parse.error.message});
        return std::nullopt;
    }
    // The move is needed because `parse.value` is a member, not a local variable: without it the
    // whole tree would be copied.
    return std::move(parse.value);
}

Fields::Fields(const JsonValue& value, std::string file, Problems& problems, std::string_view what,
               std::string prefix)
    : value_(value), file_(std::move(file)), problems_(problems), prefix_(std::move(prefix)) {
    // A value of the wrong kind is reported once here. Get then returns null before its own
    // missing check, so the fields add no further lines.
    object_ = value.IsObject();
    if (!object_) FailAt(value.line, std::string(what) + " must be an object, not " + std::string(KindName(value.kind)));
}

std::string Fields::Name(std::string_view key) const { return prefix_ + std::string(key); }

void Fields::FailAt(int line, const std::string& message) { problems_.push_back({file_, line, message}); }

void Fields::Fail(std::string_view key, const std::string& message) {
    const JsonValue* v = value_.Find(key);
    FailAt(v ? v->line : value_.line, message);
}

// Does not count as asking for the key: one tested only with Has is still unknown to NoOthers.
bool Fields::Has(std::string_view key) const { return object_ && value_.Find(key) != nullptr; }

const JsonValue* Fields::Get(std::string_view key, bool required) {
    // Noted before any check, so a field that is absent or of the wrong kind still counts as
    // known.
    asked_.emplace_back(key);
    if (!object_) return nullptr;
    const JsonValue* v = value_.Find(key);
    if (!v && required) FailAt(value_.line, Name(key) + " is missing");
    return v;
}

long long Fields::Integer(std::string_view key, long long min, long long max, std::optional<long long> fallback) {
    const JsonValue* v = Get(key, !fallback);
    // Without a fallback the result after a problem is `min`, so it still lies within the rule: a
    // price of -5 under 0 to 1000000 adds a problem and reads as 0.
    const long long otherwise = fallback.value_or(min);
    if (!v) return otherwise;
    const std::optional<long long> n = v->AsInteger();
    if (!n || *n < min || *n > max) {
        FailAt(v->line, Name(key) + " must be a whole number from " + std::to_string(min) + " to " +
                            std::to_string(max));
        return otherwise;
    }
    return *n;
}

int Fields::Int(std::string_view key, int min, int max, std::optional<int> fallback) {
    const std::optional<long long> wide = fallback ? std::optional<long long>(*fallback) : std::nullopt;
    // The cast loses nothing: Integer returns a number from min to max, the fallback or min, and
    // all of these fit an int.
    return static_cast<int>(Integer(key, min, max, wide));
}

float Fields::Float(std::string_view key, float min, float max, std::optional<float> fallback) {
    const JsonValue* v = Get(key, !fallback);
    const float otherwise = fallback.value_or(min);
    if (!v) return otherwise;
    const std::optional<float> n = v->AsFloat();
    if (!n || *n < min || *n > max) {
        FailAt(v->line, Name(key) + " must be a number from " + Shown(min) + " to " + Shown(max));
        return otherwise;
    }
    return *n;
}

bool Fields::Bool(std::string_view key, std::optional<bool> fallback) {
    const JsonValue* v = Get(key, !fallback);
    if (!v) return fallback.value_or(false);
    if (!v->IsBool()) {
        FailAt(v->line, Name(key) + " must be true or false");
        return fallback.value_or(false);
    }
    return v->flag;
}

std::string Fields::Text(std::string_view key, size_t maxLength, std::optional<std::string> fallback,
                         bool mayBeEmpty) {
    const JsonValue* v = Get(key, !fallback);
    if (!v) return fallback.value_or(std::string());
    if (!v->IsString() || v->text.size() > maxLength || (!mayBeEmpty && v->text.empty()) ||
        v->text.find('\0') != std::string::npos) {
        FailAt(v->line, Name(key) + " must be a" + (mayBeEmpty ? std::string() : std::string(" non-empty")) +
                            " text of at most " + std::to_string(maxLength) + " bytes");
        return fallback.value_or(std::string());
    }
    return v->text;
}

const JsonValue* Fields::List(std::string_view key, bool optional, size_t minItems, size_t maxItems) {
    const JsonValue* v = Get(key, !optional);
    // The pointer returned points into the tree this reader was given, so it is good only as long
    // as that tree.
    if (!v) return nullptr;
    if (!v->IsArray() || v->items.size() < minItems || v->items.size() > maxItems) {
        FailAt(v->line, Name(key) + " must be a list of " +
                            (minItems == maxItems ? std::to_string(minItems)
                                                  : std::to_string(minItems) + " to " + std::to_string(maxItems)) +
                            " items");
        return nullptr;
    }
    return v;
}

const JsonValue* Fields::Object(std::string_view key, bool optional) {
    const JsonValue* v = Get(key, !optional);
    if (!v) return nullptr;
    if (!v->IsObject()) {
        FailAt(v->line, Name(key) + " must be an object");
        return nullptr;
    }
    return v;
}

namespace {

// The numbers of a list of `count` numbers, each from min to max; fewer when it is not one.
std::vector<float> NumbersOf(const JsonValue& v, size_t count, float min, float max) {
    std::vector<float> out;
    if (v.IsArray() && v.items.size() == count) {
        for (const JsonValue& item : v.items) {
            const std::optional<float> n = item.AsFloat();
            // Stopping here leaves `out` shorter than `count`, and that shortfall is how the
            // callers learn of a bad number.
            if (!n || *n < min || *n > max) break;
            out.push_back(*n);
        }
    }
    return out;
}

std::string NumbersRule(size_t count, float min, float max) {
    return "a list of " + std::to_string(count) + " numbers from " + Shown(min) + " to " + Shown(max);
}

}  // namespace

std::vector<float> Fields::Floats(std::string_view key, size_t count, float min, float max,
                                  std::optional<std::vector<float>> fallback) {
    const JsonValue* v = Get(key, !fallback);
    // A required list that fails reads as `count` copies of `min`, for instance {0, 0, 0} for
    // three numbers from 0, so the caller can still index it.
    std::vector<float> otherwise = fallback.value_or(std::vector<float>(count, min));
    if (!v) return otherwise;
    std::vector<float> out = NumbersOf(*v, count, min, max);
    if (out.size() != count) {
        FailAt(v->line, Name(key) + " must be " + NumbersRule(count, min, max));
        return otherwise;
    }
    return out;
}

void Fields::NoOthers() {
    if (!object_) return;
    for (const auto& [key, v] : value_.fields)
        if (std::find(asked_.begin(), asked_.end(), key) == asked_.end())
            FailAt(v.line, "unknown field " + Name(key));
}

ModelLookField ReadModelLook(const JsonValue& value, const std::string& file, const std::filesystem::path& folder,
                             Problems& problems) {
    Fields f(value, file, problems, "look", "look.");
    ModelLookField look;
    const std::string model = f.Text("model", 200);
    look.scale = f.Float("scale", 0.01f, 100, 1.0f);
    f.NoOthers();
    // The model is empty only when a problem has already been added, so nothing more is reported.
    // The scale read above is kept on this and the later early returns.
    if (model.empty()) return look;
    const std::string named = "look.model \"" + model + "\" ";
    // Must come before the join below: joining an absolute path would discard `folder`, and '..'
    // parts could climb out of it.
    if (!IsConfinedPath(model)) {
        f.Fail("model", named + "must be a relative path inside the mod's folder (parts between '/', no '..')");
        return look;
    }
    const std::filesystem::path path = folder / model;
    ModelMesh mesh;
    std::string why;
    // The mesh is loaded only to prove that the file is usable and is then dropped; just the path
    // leaves this function.
    if (!LoadModelFile(path, folder, mesh, why)) {
        f.Fail("model", named + why);
        return look;
    }
    std::error_code ec;
    // Made absolute so that a later change of the working directory does not matter;
    // lexically_normal tidies the text without touching the disk.
    look.model = std::filesystem::absolute(path, ec).lexically_normal().string();
    return look;
}

std::optional<std::string> TextItem(const JsonValue& item, const std::string& file, std::string_view listName,
                                    size_t maxLength, Problems& problems) {
    // An item has no key, so the problem carries the item's own line, which finds the entry in a
    // list written over several lines.
    if (!item.IsString() || item.text.empty() || item.text.size() > maxLength) {
        problems.push_back({file, item.line,
                            "an item of " + std::string(listName) + " must be a non-empty text of at most " +
                                std::to_string(maxLength) + " bytes"});
        return std::nullopt;
    }
    return item.text;
}

std::optional<std::vector<float>> NumbersItem(const JsonValue& item, const std::string& file,
                                              std::string_view listName, size_t count, float min, float max,
                                              Problems& problems) {
    std::vector<float> out = NumbersOf(item, count, min, max);
    if (out.size() == count) return out;
    problems.push_back({file, item.line, "an item of " + std::string(listName) + " must be " + NumbersRule(count, min, max)});
    return std::nullopt;
}

}  // namespace platform::data
