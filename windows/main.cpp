// The game on Windows: the desktop's game, started in the folder that holds quarnet.exe and data/,
// wherever the player unpacked it and however it was started (a shortcut, another folder's command
// line).
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

#include "app/run_game.h"

namespace {

void enterGameFolder() {
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = 0;
    // A longer path is cut short with the buffer full: grow it until the whole path fits.
    while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) ==
               path.size() &&
           path.size() < 32768) {
        path.resize(path.size() * 2);
    }
    path.resize(length);
    std::size_t separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos) {
        return;
    }
    path.resize(separator + 1);  // with its separator, so that a drive's root stays the root
    SetCurrentDirectoryW(path.c_str());
}

}  // namespace

int main() {
    // The log lines on standard output end with LF alone, as on Linux. A program started without a
    // console may have no standard output at all.
    if (_fileno(stdout) >= 0) {
        _setmode(_fileno(stdout), _O_BINARY);
    }
    enterGameFolder();
    runGame();
    return 0;
}
