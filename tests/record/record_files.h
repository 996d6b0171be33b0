#pragma once

#include <optional>
#include <string>
#include <vector>

// Record-file tests run side by side under ctest, so each one works in a fresh directory of its
// own, named after the test, below the test program's working directory. The directory is left
// behind for inspection and emptied when the test runs again.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    // Where the test was before; it returns there at the end.
    const std::string& previousDirectory() const { return previous; }

private:
    std::string previous;
};

void writeFile(const std::string& path, const std::string& content);
// The whole file, or nothing when it cannot be opened.
std::optional<std::string> readFile(const std::string& path);
// The names in a directory, sorted.
std::vector<std::string> directoryEntries(const std::string& path = ".");
