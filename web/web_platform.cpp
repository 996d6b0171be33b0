#include "web/web_platform.h"

#include <emscripten/em_js.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include "raylib.h"
#include "record/player_record.h"

namespace {

// What tells one version of the record file from the next: the game replaces the file whole, and a
// replaced file is a new node with a new number.
struct FileIdentity {
    ino_t node = 0;
    off_t size = 0;
    time_t modified = 0;
    bool exists = false;

    bool operator!=(const FileIdentity& other) const {
        return node != other.node || size != other.size || modified != other.modified ||
               exists != other.exists;
    }
};

FileIdentity identityOf(const char* path) {
    struct stat info {};
    if (stat(path, &info) != 0) {
        return {};
    }
    return FileIdentity{info.st_ino, info.st_size, info.st_mtime, true};
}

FileIdentity storedRecord;  // the version the page last copied into its storage or loaded from it
bool storedRecordKnown = false;

// clang-format off
// What belongs to the page is in its scripts: the fullscreen, the frame schedule and the messages in
// web/page.js, the browser's storage in web/shell.js.
EM_JS(void, handFullscreenToPage, (), { Module.quarnetPage.takeFullscreen(); });
EM_JS(void, storeRecordInBrowser, (), { Module.quarnetPage.storeRecord(); });
EM_JS(void, showRunEnded, (const char* reason), { Module.quarnetPage.runEnded(UTF8ToString(reason)); });

EM_ASYNC_JS(void, waitForDueFrame, (), { await Module.quarnetPage.nextFrame(); });
// clang-format on

}  // namespace

void adaptWindowToPage() {
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE,
                                             nullptr);
    handFullscreenToPage();
    SetExitKey(KEY_NULL);
}

void waitForNextFrame() {
    waitForDueFrame();
}

void persistRecordIfWritten() {
    FileIdentity now = identityOf(kRecordPath);
    if (!storedRecordKnown) {
        // The first call sees the record as the page loaded it from storage.
        storedRecord = now;
        storedRecordKnown = true;
        return;
    }
    if (now != storedRecord && now.exists) {
        storeRecordInBrowser();
        storedRecord = now;
    }
}

void reportRunEnded(const char* reason) {
    showRunEnded(reason);
}
