// The data files' JSON reader: what is JSON is read, what is not is refused
// with the line where it stops, every value knows its line, and no text of
// the parser corpus crashes it.
#include <gtest/gtest.h>

#include <string>

#include "platform/data/Json.h"
#include "support/TempFolder.h"
#include "support/TestData.h"

using platform::data::JsonValue;
using platform::data::ParseJson;

// The file name gives the verdict: y_ must be accepted, n_ refused. Other names may go either way,
// but still have to be parsed without a crash and are counted below.
TEST(JsonReader, TheCorpusIsReadAsJsonSaysAndNothingCrashes) {
    const std::vector<std::filesystem::path> files = testsupport::DataFiles(ZT_JSON_SUITE_DIR);
    ASSERT_GT(files.size(), 300u);
    int accepted = 0, refused = 0;
    for (const auto& file : files) {
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        const std::string text = testsupport::ReadText(file.string());
        const platform::data::JsonParse parse = ParseJson(text, true);
        // A data file may not say a thing twice; JSON may.
        if (ParseJson(text).value) {
            // Allowing repeated keys may only widen what is accepted: a text that passes the
            // stricter default must pass here too.
            EXPECT_TRUE(parse.value);
        }
        if (name.rfind("y_", 0) == 0) {
            EXPECT_TRUE(parse.value) << parse.error.line << ": " << parse.error.message;
        }
        if (name.rfind("n_", 0) == 0) {
            EXPECT_FALSE(parse.value);
        }
        if (!parse.value) {
            EXPECT_GE(parse.error.line, 1);
        }
        (parse.value ? accepted : refused)++;
    }
    // These floors keep the test from passing when the parser gives nearly every file the same
    // answer.
    EXPECT_GT(accepted, 90);
    EXPECT_GT(refused, 180);
}

TEST(JsonReader, EveryValueKnowsItsLine) {
    const auto parse = ParseJson("{\n  \"a\": 1,\n  \"b\": [\n    true,\n\n    \"x\"\n  ],\r\n  \"c\": {\"d\": null}\n}");
    ASSERT_TRUE(parse.value);
    const JsonValue& v = *parse.value;
    EXPECT_EQ(v.line, 1);
    EXPECT_EQ(v.Find("a")->line, 2);
    EXPECT_EQ(v.Find("b")->line, 3);
    EXPECT_EQ(v.Find("b")->items[0].line, 4);
    EXPECT_EQ(v.Find("b")->items[1].line, 6);
    EXPECT_EQ(v.Find("c")->Find("d")->line, 8);
    EXPECT_EQ(v.Find("missing"), nullptr);
    EXPECT_EQ(ParseJson("{\"a\": 1, \"a\": 2}", true).value->Find("a")->text, "2") << "JSON lets the last one count";
}

TEST(JsonReader, RefusalsNameTheirLine) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"{\n\"a\": 1\n\"b\": 2}", 3, "expected ',' or '}'"},
        {"[1,\n2,\n]", 3, "expected a value"},
        {"{\"a\": 1,\n \"a\": 2}", 2, "the key \"a\" appears twice in one object"},
        {"\n\n\"open", 3, "a string is not closed"},
        {"[01]", 1, "expected ',' or ']'"},
        {"[1.]", 1, "expected a digit after the decimal point"},
        {"\"\\ud800\"", 1, "a \\u escape holds half a character"},
        {"\"\xC3\"", 1, "a string holds bytes that are not UTF-8"},
        {"{} x", 1, "unexpected text after the end of the document"},
        {"", 1, "unexpected end of the document; expected a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parse = ParseJson(c.text);
        ASSERT_FALSE(parse.value);
        EXPECT_EQ(parse.error.line, c.line);
        EXPECT_EQ(parse.error.message, c.message);
    }
}

TEST(JsonReader, DeepNestingIsRefusedNotRecursedInto) {
    // One call per bracket without a bound could exhaust the stack at this depth. The pair below
    // fixes the edge: 64 levels are read, 65 refused.
    const std::string deep(200000, '[');
    const auto parse = ParseJson(deep);
    ASSERT_FALSE(parse.value);
    EXPECT_EQ(parse.error.message, "nested deeper than 64 levels");
    EXPECT_TRUE(ParseJson(std::string(64, '[') + std::string(64, ']')).value);
    EXPECT_FALSE(ParseJson(std::string(65, '[') + std::string(65, ']')).value);
}

TEST(JsonReader, NumbersKeepTheirWrittenFormAndRoundAsTheCompilerDoes) {
    const auto parse = ParseJson("[0.35, 1.2, 1e3, -7, 12345678901234567890, 1e400]");
    ASSERT_TRUE(parse.value);
    const auto& n = parse.value->items;
    EXPECT_EQ(*n[0].AsFloat(), 0.35f);
    EXPECT_EQ(*n[1].AsFloat(), 1.2f);
    EXPECT_EQ(*n[1].AsDouble(), 1.2);
    // 1e3 equals 1000, but its written form has an exponent, so it does not count as a whole
    // number and gives no integer.
    EXPECT_FALSE(n[2].IsWholeNumber());
    EXPECT_FALSE(n[2].AsInteger());
    EXPECT_EQ(*n[3].AsInteger(), -7);
    // 12345678901234567890 is above 9223372036854775807, the largest signed 64-bit value.
    EXPECT_FALSE(n[4].AsInteger()) << "out of range is no integer";
    EXPECT_FALSE(n[5].AsDouble()) << "out of range is no number";
    // The two escapes d83d and de00 are surrogate halves that join into U+1F600, four bytes in
    // UTF-8; U+00E9 takes two.
    EXPECT_EQ(ParseJson("\"\\u00e9\\ud83d\\ude00\"").value->text, "\xC3\xA9\xF0\x9F\x98\x80");
}
