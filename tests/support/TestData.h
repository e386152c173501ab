#pragma once
// The files of a test-data folder in the repository, sorted. A missing or empty
// folder is a failure of the calling test that names the folder, never an
// exception out of the directory walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace testsupport {

inline std::vector<std::filesystem::path> DataFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file()) files.push_back(it->path());
    if (ec) ADD_FAILURE() << "test data folder " << folder.string() << " cannot be read: " << ec.message();
    else if (files.empty()) ADD_FAILURE() << "test data folder " << folder.string() << " holds no files";
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace testsupport
