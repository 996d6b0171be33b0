/*
 * Gives each record test a directory of its own, plus small file helpers. The ScratchDirectory
 * constructor moves the process into scratch/<suite>.<test> and the destructor moves it back.
 * While the object lives, writeFile, readFile and directoryEntries with relative paths all act
 * inside that directory.
 */
#include "tests/record/record_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory() : previous(fs::current_path().string()) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    // For example Cases/RecordFileSizeTest.OnlyASmallFileIsARecord/Small becomes
    // Cases_RecordFileSizeTest.OnlyASmallFileIsARecord_Small, which is one directory instead of
    // three nested levels.
    std::replace(name.begin(), name.end(), '/', '_');  // parameterised names hold slashes
    fs::path directory = fs::path("scratch") / name;
    // Clears whatever an earlier run of the same test left, so every run starts in an empty
    // directory.
    fs::remove_all(directory);
    fs::create_directories(directory);
    fs::current_path(directory);
}

ScratchDirectory::~ScratchDirectory() {
    fs::current_path(previous);
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    // A path that cannot be opened gives nullopt, while an empty file gives an empty string, so
    // the two cases stay apart.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::string> directoryEntries(const std::string& path) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}
