#pragma once
// Checks a save file the way an outside reader would: exactly the record's
// members in order, the fixed 4-space layout, and a digest that covers the
// values (SHA-256 of the same layout with the digest blanked).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/crypto/Sha256.h"

namespace testsupport {

inline const std::vector<std::string>& SaveRecordMembers() {
    static const std::vector<std::string> members = {"Level", "Level2",         "level3",  "level4", "level5",
                                                     "Coins", "Modes", "hashOfSaveData", "Notified"};
    return members;
}

inline ::testing::AssertionResult IsSealedRecord(const std::string& text) {
    using Json = nlohmann::ordered_json;
    Json doc = Json::parse(text, nullptr, false);
    if (!doc.is_object()) return ::testing::AssertionFailure() << "not a JSON object:\n" << text;
    std::vector<std::string> names;
    for (const auto& item : doc.items()) names.push_back(item.key());
    if (names != SaveRecordMembers()) return ::testing::AssertionFailure() << "members out of order:\n" << text;
    if (text != doc.dump(4)) return ::testing::AssertionFailure() << "not the fixed layout:\n" << text;
    if (!doc["hashOfSaveData"].is_string()) return ::testing::AssertionFailure() << "digest is not a string";
    const std::string hash = doc["hashOfSaveData"].get<std::string>();
    if (hash.size() != 64 || hash.find_first_not_of("0123456789abcdef") != std::string::npos)
        return ::testing::AssertionFailure() << "digest is not 64 lower-case hex digits: " << hash;
    Json blank = doc;
    blank["hashOfSaveData"] = "";
    if (platform::Sha256Hex(blank.dump(4)) != hash)
        return ::testing::AssertionFailure() << "digest does not match the values:\n" << text;
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
