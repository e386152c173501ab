/*
 * Runs console commands against one stream that keeps growing, and hands back slices of it as
 * lines. Each batch is cut out by the stream's length beforehand, and the single-value queries are
 * built on such batches.
 */
#pragma once
// A console run in-process, the way QA and the end-to-end scripts drive the
// game: commands in, the lines they printed out.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Console.h"

namespace testsupport {

inline app::ConsoleOptions RunOptions(const std::string& dataDir, const std::string& scene, uint32_t seed) {
    app::ConsoleOptions options;
    options.dataDir = dataDir;
    options.scene = scene;
    options.seed = seed;
    return options;
}

class Transcript {
public:
    Transcript(const std::string& dataDir, const std::string& scene, uint32_t seed = 3)
        : console_(std::make_unique<app::Console>(RunOptions(dataDir, scene, seed), out_)) {}
    // The lines the commands printed.
    std::vector<std::string> Do(std::initializer_list<std::string> commands) {
        // If 120 characters were already written, the split starts at offset 120, so earlier
        // output stays out.
        const size_t before = out_.str().size();
        for (const std::string& c : commands) console_->Execute(c);
        return Lines(out_.str().substr(before));
    }
    // Every line since the run began.
    std::vector<std::string> All() const { return Lines(out_.str()); }
    std::string Answer(const std::string& query) {
        auto lines = Do({query});
        // Exactly one line starting "= " counts: "= 5" gives "5". Anything else becomes a readable
        // message, on which State()'s JSON parse throws.
        return lines.size() == 1 && lines[0].rfind("= ", 0) == 0 ? lines[0].substr(2) : "(no answer: " + Joined(lines) + ")";
    }
    nlohmann::json State() { return nlohmann::json::parse(Answer("state")); }

    static std::string Joined(const std::vector<std::string>& lines) {
        std::string all;
        for (const auto& l : lines) all += l + " | ";
        return all;
    }

private:
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        // A final newline adds no empty line, but blank lines in between are kept.
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Must stay declared before console_, which is constructed with it and must be destroyed
    // first.
    std::ostringstream out_;
    std::unique_ptr<app::Console> console_;
};

}  // namespace testsupport
