/*
 * Parses JSON text into a tree of JsonValue in one forward pass by recursive descent. Reader holds
 * the position, the line and the error; Value chooses a rule by the next character, and Object and
 * Array call Value again for what they contain. A rule that fails sets the error and returns
 * false, which its callers pass straight up, so parsing ends at the first error. Numbers stay as
 * text in the tree until AsDouble, AsFloat or AsInteger converts them, so their range is checked
 * only then.
 */
#include "platform/data/Json.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace platform::data {

namespace {

// Value and the rules it calls start with `pos_` on their first character and, on success, leave
// it just past their last. The text is only viewed and must live until Read returns.
class Reader {
public:
    Reader(std::string_view text, bool allowRepeatedKeys) : text_(text), allowRepeatedKeys_(allowRepeatedKeys) {}

    JsonParse Read() {
        JsonParse result;
        // A byte-order mark from an editor is no content.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
        SkipSpace();
        JsonValue value;
        if (!Value(value, 0)) {
            result.error = error_;
            return result;
        }
        SkipSpace();
        // Without this check `{} x` would pass as an empty object. On every failure `result.value`
        // stays empty, which is how callers recognise one.
        if (pos_ != text_.size()) {
            result.error = {line_, "unexpected text after the end of the document"};
            return result;
        }
        result.value = std::move(value);
        return result;
    }

private:
    std::string_view text_;
    bool allowRepeatedKeys_;
    size_t pos_ = 0;
    int line_ = 1;
    JsonError error_;

    // Returns false so that a rule can record its error and leave in one statement.
    bool Fail(std::string message) {
        error_ = {line_, std::move(message)};
        return false;
    }
    bool AtEnd() const { return pos_ >= text_.size(); }
    // The '\0' at the end matches no token, so the rules can test for a character without checking
    // for the end first.
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }

    void SkipSpace() {
        while (!AtEnd()) {
            const char c = text_[pos_];
            // The only place that counts lines. That is enough, because a raw newline inside a
            // string is an error.
            if (c == '\n') ++line_;
            else if (c != ' ' && c != '\t' && c != '\r') return;
            ++pos_;
        }
    }

    bool Literal(std::string_view word) {
        // What follows the word is not checked here: `truex` passes, and the caller then refuses
        // the x where it expects a comma, a bracket or the end.
        if (text_.substr(pos_, word.size()) != word) return Fail("unknown word; expected a value");
        pos_ += word.size();
        return true;
    }

    bool Value(JsonValue& out, int depth) {
        // Set before anything is consumed, so an object or list carries the line it starts on.
        out.line = line_;
        if (AtEnd()) return Fail("unexpected end of the document; expected a value");
        switch (Peek()) {
            case '{': return Object(out, depth);
            case '[': return Array(out, depth);
            case '"': out.kind = JsonValue::Kind::String; return String(out.text);
            case 't': out.kind = JsonValue::Kind::Bool; out.flag = true; return Literal("true");
            case 'f': out.kind = JsonValue::Kind::Bool; out.flag = false; return Literal("false");
            case 'n': out.kind = JsonValue::Kind::Null; return Literal("null");
            // Any other character lands here too, so the list `[1,]` fails in Number with
            // "expected a value".
            default: out.kind = JsonValue::Kind::Number; return Number(out.text);
        }
    }

    bool Object(JsonValue& out, int depth) {
        // Bounds the recursion, which deep nesting could otherwise use to exhaust the stack. The
        // outermost container has depth 0, so exactly kMaxDepth nested containers are accepted.
        if (depth >= kMaxDepth) return Fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
        out.kind = JsonValue::Kind::Object;
        ++pos_;
        SkipSpace();
        // The empty object is handled apart because the loop demands a key after each comma, and
        // that is what refuses a trailing one.
        if (Peek() == '}') {
            ++pos_;
            return true;
        }
        for (;;) {
            SkipSpace();
            if (Peek() != '"') return Fail("expected a key in double quotes");
            const int keyLine = line_;
            std::string key;
            if (!String(key)) return false;
            // This iterator is used again after the value is parsed. It stays valid because the
            // value goes into a local and nothing is added to `out.fields` in between.
            auto repeated = out.fields.end();
            for (auto it = out.fields.begin(); it != out.fields.end(); ++it)
                if (it->first == key) repeated = it;
            if (repeated != out.fields.end() && !allowRepeatedKeys_) {
                error_ = {keyLine, "the key \"" + key + "\" appears twice in one object"};
                return false;
            }
            SkipSpace();
            if (Peek() != ':') return Fail("expected ':' after a key");
            ++pos_;
            SkipSpace();
            JsonValue value;
            if (!Value(value, depth + 1)) return false;
            // The last value wins but keeps the first one's place: {"a":1,"b":2,"a":3} gives a =
            // 3, then b = 2.
            if (repeated != out.fields.end()) repeated->second = std::move(value);
            else out.fields.push_back({std::move(key), std::move(value)});
            SkipSpace();
            if (Peek() == ',') {
                ++pos_;
                continue;
            }
            if (Peek() == '}') {
                ++pos_;
                return true;
            }
            return Fail("expected ',' or '}'");
        }
    }

    bool Array(JsonValue& out, int depth) {
        if (depth >= kMaxDepth) return Fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
        out.kind = JsonValue::Kind::Array;
        ++pos_;
        SkipSpace();
        if (Peek() == ']') {
            ++pos_;
            return true;
        }
        for (;;) {
            SkipSpace();
            JsonValue value;
            if (!Value(value, depth + 1)) return false;
            out.items.push_back(std::move(value));
            SkipSpace();
            if (Peek() == ',') {
                ++pos_;
                continue;
            }
            if (Peek() == ']') {
                ++pos_;
                return true;
            }
            return Fail("expected ',' or ']'");
        }
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    bool Number(std::string& out) {
        const size_t start = pos_;
        if (Peek() == '-') ++pos_;
        // A leading zero stands alone: `01` is read as 0, and the caller then refuses the 1.
        if (Peek() == '0') {
            ++pos_;
        } else if (IsDigit(Peek())) {
            while (IsDigit(Peek())) ++pos_;
        } else {
            return Fail("expected a value");
        }
        if (Peek() == '.') {
            ++pos_;
            if (!IsDigit(Peek())) return Fail("expected a digit after the decimal point");
            while (IsDigit(Peek())) ++pos_;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++pos_;
            if (Peek() == '+' || Peek() == '-') ++pos_;
            if (!IsDigit(Peek())) return Fail("expected a digit in the exponent");
            while (IsDigit(Peek())) ++pos_;
        }
        // Keeping the spelling lets IsWholeNumber tell 1 from 1.0 and spares large integers a
        // rounding through double.
        out.assign(text_.substr(start, pos_ - start));
        return true;
    }

    // Writes one to four bytes: a lead byte that marks the length, then six bits per byte. U+20AC
    // takes the third branch and becomes E2 82 AC.
    static void Utf8(uint32_t code, std::string& out) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    bool Hex4(uint32_t& code) {
        // Checked once for all four digits, since the loop indexes the text directly.
        if (pos_ + 4 > text_.size()) return Fail("a \\u escape needs four hex digits");
        code = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text_[pos_++];
            code <<= 4;
            if (IsDigit(c)) code |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') code |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') code |= static_cast<uint32_t>(c - 'A' + 10);
            else return Fail("a \\u escape needs four hex digits");
        }
        return true;
    }

    bool Escape(std::string& out) {
        if (AtEnd()) return Fail("unexpected end of the document in a string");
        const char c = text_[pos_++];
        switch (c) {
            case '"': out += '"'; return true;
            case '\\': out += '\\'; return true;
            case '/': out += '/'; return true;
            case 'b': out += '\b'; return true;
            case 'f': out += '\f'; return true;
            case 'n': out += '\n'; return true;
            case 'r': out += '\r'; return true;
            case 't': out += '\t'; return true;
            case 'u': break;
            default: return Fail("unknown escape in a string");
        }
        uint32_t code = 0;
        if (!Hex4(code)) return false;
        // The second half of a surrogate pair cannot come first.
        if (code >= 0xDC00 && code <= 0xDFFF) return Fail("a \\u escape holds half a character");
        if (code >= 0xD800 && code <= 0xDBFF) {
            uint32_t low = 0;
            if (text_.substr(pos_, 2) != "\\u") return Fail("a \\u escape holds half a character");
            pos_ += 2;
            if (!Hex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return Fail("a \\u escape holds half a character");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        Utf8(code, out);
        return true;
    }

    // One UTF-8 character of a string, checked: shortest form, no surrogates, at most U+10FFFF.
    bool Character(std::string& out) {
        const auto byte = [this](size_t at) { return static_cast<unsigned char>(text_[at]); };
        const unsigned char lead = byte(pos_);
        int more = 0;
        uint32_t code = 0, least = 0;
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++pos_;
            return true;
        }
        // The gaps in these ranges are deliberate refusals: 80 to BF only continue a character, C0
        // and C1 could only spell ASCII in two bytes, and F5 upward would exceed U+10FFFF.
        if (lead >= 0xC2 && lead <= 0xDF) more = 1, code = lead & 0x1F, least = 0x80;
        else if (lead >= 0xE0 && lead <= 0xEF) more = 2, code = lead & 0x0F, least = 0x800;
        else if (lead >= 0xF0 && lead <= 0xF4) more = 3, code = lead & 0x07, least = 0x10000;
        else return Fail("a string holds bytes that are not UTF-8");
        // The last byte sits at `pos_ + more`, so that index must lie inside the text: a two-byte
        // character at 8 needs a size of at least 10.
        if (pos_ + static_cast<size_t>(more) >= text_.size()) return Fail("a string holds bytes that are not UTF-8");
        for (int k = 1; k <= more; ++k) {
            const unsigned char c = byte(pos_ + static_cast<size_t>(k));
            if ((c & 0xC0) != 0x80) return Fail("a string holds bytes that are not UTF-8");
            code = (code << 6) | (c & 0x3F);
        }
        // `least` catches forms longer than needed: E0 80 AF decodes to 0x2F, below the 0x800 that
        // three bytes must reach.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return Fail("a string holds bytes that are not UTF-8");
        out.append(text_.substr(pos_, static_cast<size_t>(more) + 1));
        pos_ += static_cast<size_t>(more) + 1;
        return true;
    }

    bool String(std::string& out) {
        ++pos_;  // the opening quote
        for (;;) {
            if (AtEnd()) return Fail("a string is not closed");
            const char c = text_[pos_];
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (c == '\\') {
                ++pos_;
                if (!Escape(out)) return false;
                continue;
            }
            // The cast matters where char is signed: bytes from 0x80 up would be negative and be
            // taken for control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                if (c == '\n') return Fail("a string is not closed before the end of its line");
                return Fail("a string holds a control character; write it as an escape");
            }
            if (!Character(out)) return false;
        }
    }
};

template <typename T>
std::optional<T> Convert(const std::string& text) {
    if (text.empty()) return std::nullopt;
    T value{};
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars ignores the locale, so the decimal point is '.' everywhere. Text left over, or a
    // number out of range for T, gives nullopt.
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last) return std::nullopt;
    return value;
}

}  // namespace

bool JsonValue::IsWholeNumber() const {
    // Judged by spelling, not value: 2.0 and 1e3 are not whole numbers here.
    return kind == Kind::Number && text.find_first_of(".eE") == std::string::npos;
}

std::optional<double> JsonValue::AsDouble() const {
    if (kind != Kind::Number) return std::nullopt;
    const std::optional<double> v = Convert<double>(text);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

std::optional<float> JsonValue::AsFloat() const {
    if (kind != Kind::Number) return std::nullopt;
    // Converted straight to float, so the result is rounded once, and 1e39, which fits a double,
    // gives nullopt.
    const std::optional<float> v = Convert<float>(text);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

std::optional<long long> JsonValue::AsInteger() const {
    if (!IsWholeNumber()) return std::nullopt;
    // A whole number can still be too large: 99999999999999999999 overflows long long and gives
    // nullopt.
    return Convert<long long>(text);
}

const JsonValue* JsonValue::Find(std::string_view key) const {
    // Other kinds simply have no fields, so callers may search without checking the kind. The
    // pointer returned points into this value.
    if (kind != Kind::Object) return nullptr;
    for (const auto& field : fields)
        if (field.first == key) return &field.second;
    return nullptr;
}

JsonParse ParseJson(std::string_view text, bool allowRepeatedKeys) { return Reader(text, allowRepeatedKeys).Read(); }

// The names carry their article because they complete sentences such as "must be an object, not a
// list".
std::string_view KindName(JsonValue::Kind kind) {
    switch (kind) {
        case JsonValue::Kind::Null: return "null";
        case JsonValue::Kind::Bool: return "true or false";
        case JsonValue::Kind::Number: return "a number";
        case JsonValue::Kind::String: return "a text";
        case JsonValue::Kind::Array: return "a list";
        case JsonValue::Kind::Object: return "an object";
    }
    return "a value";
}

}  // namespace platform::data
