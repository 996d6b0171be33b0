#pragma once

#include <filesystem>

// Where the game keeps a file it writes (the log, the record), by the file's name. Each platform
// gives its own answer: the working directory on Linux and in the browser (posix/user_files.cpp),
// the player's own folder on Windows (windows/user_files.cpp).
std::filesystem::path userFilePath(const char* name);
