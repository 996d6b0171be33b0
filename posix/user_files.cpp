#include "app/user_files.h"

// The working directory: the launcher makes it the player's own game directory.
std::filesystem::path userFilePath(const char* name) {
    return name;
}
