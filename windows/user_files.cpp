#include "app/user_files.h"

#include <windows.h>

#include <string>

// %LOCALAPPDATA%\Quarnet, made on first use: the game's own folder may be one the player cannot
// write (Program Files). Where the folder cannot be made, the files cannot be opened there, and the
// log and the record are lost as in a read-only directory on Linux.
std::filesystem::path userFilePath(const char* name) {
    std::wstring base(MAX_PATH, L'\0');
    DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", base.data(), MAX_PATH);
    if (length > MAX_PATH) {
        base.resize(length);
        length = GetEnvironmentVariableW(L"LOCALAPPDATA", base.data(), length);
    }
    if (length == 0 || length >= base.size()) {
        // No such variable: the working directory, as on Linux.
        return name;
    }
    base.resize(length);
    std::filesystem::path folder = std::filesystem::path(base) / L"Quarnet";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder / name;
}
