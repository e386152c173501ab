#pragma once
// A small JSON reader for the game's data files that remembers the line of
// every value, so a check can say "guns.json:14: price must be ...". It reads
// RFC 8259 text (UTF-8, no comments), refuses what is not JSON with the line
// where it stops, and never recurses deeper than kMaxDepth, so a hostile file
// ends in an error line, never in a crash.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::data {

struct JsonField;  // a key and its value, below

struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    int line = 1;         // where the value begins, counted from 1
    bool flag = false;    // Bool
    std::string text;     // String: the decoded text; Number: the number as written
    std::vector<JsonValue> items;                            // Array
    std::vector<JsonField> fields;  // Object, in file order

    bool IsNumber() const { return kind == Kind::Number; }
    bool IsString() const { return kind == Kind::String; }
    bool IsArray() const { return kind == Kind::Array; }
    bool IsObject() const { return kind == Kind::Object; }
    bool IsBool() const { return kind == Kind::Bool; }
    // A number written without fraction or exponent.
    bool IsWholeNumber() const;
    // The number, correctly rounded from its written form; nullopt when it is
    // no number or out of the type's range.
    std::optional<double> AsDouble() const;
    std::optional<float> AsFloat() const;
    std::optional<long long> AsInteger() const;  // whole numbers only
    // The field of an object, or null when there is none (or this is no object).
    const JsonValue* Find(std::string_view key) const;
};

struct JsonField {
    std::string first;  // the key
    JsonValue second;
};

struct JsonError {
    int line = 1;
    std::string message;  // "expected ',' or '}'"
};

struct JsonParse {
    std::optional<JsonValue> value;  // set when the text was JSON
    JsonError error;                 // otherwise where and why it is not
};

inline constexpr int kMaxDepth = 64;

// Reads one JSON text (whitespace around it allowed). A key repeated in one
// object is an error unless allowed: a data file that says a thing twice
// says nothing clear (JSON itself allows it; the last one counts).
JsonParse ParseJson(std::string_view text, bool allowRepeatedKeys = false);

// A value's kind as a check names it: "a number", "an object", ...
std::string_view KindName(JsonValue::Kind kind);

}  // namespace platform::data
